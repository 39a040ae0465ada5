#include "platform/Kernel.h"

#include <csignal>

namespace Platform {

void keepFileSizeLimitFromEndingTheProcess()
{
    // Ignored, the signal leaves the write that met the limit to fail with
    // EFBIG; every writer already checks each write.
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace Platform
