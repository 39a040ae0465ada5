/*
 * Requests a system-wide flush; sync() returns nothing, so failures go unreported.
 */
#include "platform/Kernel.h"

#include <unistd.h>

namespace Platform {

void Kernel::sync()
{
    ::sync();
}

} // namespace Platform
