/*
 * Copies a range of physical memory into the caller's buffer by one of two routes. A range wholly
 * inside the BIOS area is read through a descriptor opened and closed within the call; one that
 * starts or ends outside it goes to the platform's own reader.
 */
#include "transport/boot/PhysicalMemory.h"

#include "platform/Kernel.h"

#include <fcntl.h>

namespace Core {
namespace SysMod {
namespace System {

namespace {

constexpr unsigned long long BiosAreaStart = 0xE0000;
constexpr unsigned long long BiosAreaEnd = 0xFFFFF; // last byte

bool insideBiosArea(unsigned long long address, unsigned long long length)
{
    // Comparing length - 1 with the distance to the last byte avoids an overflowing address +
    // length. At 0xFFFF0 a length of 16 fits (15 <= 15) and 17 does not. A zero length would wrap,
    // so Read refuses it first.
    return address >= BiosAreaStart && address <= BiosAreaEnd && length - 1 <= BiosAreaEnd - address;
}

} // namespace

bool Memory::Read(const unsigned long long& address, unsigned char* buffer, const unsigned long long& length)
{
    if (buffer == nullptr || length == 0)
        return false;
    if (!insideBiosArea(address, length))
        return Platform::current().readPhysicalMemory(address, buffer, static_cast<size_t>(length));
    const int fd = Platform::current().open(Platform::path("/dev/mem"), O_RDONLY);
    if (fd < 0)
        return false;
    const ssize_t got =
        Platform::current().pread(fd, buffer, static_cast<size_t>(length), static_cast<off_t>(address));
    Platform::current().close(fd);
    // A short read counts as failure, though the buffer may already hold some bytes.
    return got >= 0 && static_cast<unsigned long long>(got) == length;
}

} // namespace System
} // namespace SysMod
} // namespace Core
