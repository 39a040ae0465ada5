#include "platform/Kernel.h"

namespace Platform {

int Kernel::startThread(pthread_t& thread, void* (*entry)(void*), void* argument)
{
    return ::pthread_create(&thread, nullptr, entry, argument);
}

} // namespace Platform
