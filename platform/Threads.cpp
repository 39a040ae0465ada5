/*
 * Thread start returns pthread_create()'s error number directly, not -1 with errno.
 */
#include "platform/Kernel.h"

#include <unistd.h>

namespace Platform {

int Kernel::startThread(pthread_t& thread, void* (*entry)(void*), void* argument)
{
    return ::pthread_create(&thread, nullptr, entry, argument);
}

uid_t Kernel::effectiveUserId()
{
    return ::geteuid();
}

} // namespace Platform
