#include "platform/Kernel.h"

#include <cerrno>
#include <cstring>
#include <sys/random.h>

namespace Platform {

// The kernel's random pool, drawn until the buffer is full: a draw may
// deliver fewer bytes than asked, or be interrupted by a signal.
bool Kernel::secureRandom(void* buffer, std::size_t length)
{
    if (buffer == nullptr)
        return length == 0;
    unsigned char* out = static_cast<unsigned char*>(buffer);
    std::size_t filled = 0;
    while (filled < length) {
        const ssize_t got = ::getrandom(out + filled, length - filled, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            std::memset(out, 0, length);
            return false;
        }
        filled += static_cast<std::size_t>(got);
    }
    return true;
}

} // namespace Platform
