/*
 * Hands kernel operations to Linux. The file calls pass arguments, results and errno through
 * untouched, and the empty root makes path() return names unchanged. Physical memory reads, the
 * library probe, sleeping and the monotonic clock add steps of their own around the system calls.
 */
#include "platform/LinuxKernel.h"

#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/select.h>
#include <sys/sysmacros.h>
#include <time.h>
#include <unistd.h>

namespace Platform {

const std::string& LinuxKernel::root() const
{
    // Static because the caller receives a reference that must outlive the call.
    static const std::string empty;
    return empty;
}

int LinuxKernel::open(const std::string& path, int flags, mode_t mode)
{
    return ::open(path.c_str(), flags, mode);
}

int LinuxKernel::close(int fd) { return ::close(fd); }

int LinuxKernel::ioctl(int fd, unsigned long request, void* argument)
{
    return ::ioctl(fd, request, argument);
}

ssize_t LinuxKernel::read(int fd, void* buffer, size_t length) { return ::read(fd, buffer, length); }

ssize_t LinuxKernel::write(int fd, const void* buffer, size_t length)
{
    return ::write(fd, buffer, length);
}

ssize_t LinuxKernel::pread(int fd, void* buffer, size_t length, off_t offset)
{
    return ::pread(fd, buffer, length, offset);
}

ssize_t LinuxKernel::pwrite(int fd, const void* buffer, size_t length, off_t offset)
{
    return ::pwrite(fd, buffer, length, offset);
}

int LinuxKernel::mknod(const std::string& path, mode_t mode, dev_t device)
{
    return ::mknod(path.c_str(), mode, device);
}

int LinuxKernel::unlink(const std::string& path) { return ::unlink(path.c_str()); }

int LinuxKernel::stat(const std::string& path, struct stat& info) { return ::stat(path.c_str(), &info); }

int LinuxKernel::lstat(const std::string& path, struct stat& info) { return ::lstat(path.c_str(), &info); }

bool LinuxKernel::readPhysicalMemory(uint64_t address, void* buffer, size_t length)
{
    if (buffer == nullptr || length == 0)
        return false;
    const int fd = ::open("/dev/mem", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    // mmap() takes only page-aligned offsets, so the mapping starts at the page holding `address`.
    // With 4096-byte pages, address 0xF0010 and length 32 give base 0xF0000, lead 16 and 48 bytes
    // to map.
    const uint64_t base = address - (address % static_cast<uint64_t>(pageSize));
    const size_t lead = static_cast<size_t>(address - base);
    const size_t mapped = lead + length;
    // The mapping stays valid after the descriptor is closed, so the close can come before the
    // result is checked.
    void* map = ::mmap(nullptr, mapped, PROT_READ, MAP_SHARED, fd, static_cast<off_t>(base));
    ::close(fd);
    if (map == MAP_FAILED)
        return false;
    std::memcpy(buffer, static_cast<const unsigned char*>(map) + lead, length);
    ::munmap(map, mapped);
    return true;
}

bool LinuxKernel::sharedLibraryPresent(const std::string& path)
{
    // The probe really loads the library, running its initialisers, so a missing dependency also
    // counts as absent. Lazy binding lets unresolved functions pass here that loadSharedLibrary()
    // would refuse.
    void* handle = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (handle == nullptr)
        return false;
    ::dlclose(handle);
    return true;
}

void LinuxKernel::sleepMicroseconds(uint64_t microseconds)
{
    struct timespec left;
    left.tv_sec = static_cast<time_t>(microseconds / 1000000);
    // nanosleep() requires fewer than 1000000000 nanoseconds, hence the split: 2500000
    // microseconds become 2 seconds and 500000000 nanoseconds.
    left.tv_nsec = static_cast<long>((microseconds % 1000000) * 1000);
    // A signal cuts the sleep short and the remaining time is written back to `left`, so the next
    // round sleeps only the rest.
    while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

uint64_t LinuxKernel::monotonicMicroseconds()
{
    struct timespec now;
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    // Widened to 64 bits before multiplying; partial microseconds are dropped, so 5 s and 1999 ns
    // give 5000001.
    return static_cast<uint64_t>(now.tv_sec) * 1000000u + static_cast<uint64_t>(now.tv_nsec) / 1000u;
}

std::time_t LinuxKernel::wallClock() { return ::time(nullptr); }

// Processor time used by the process, in CLOCKS_PER_SEC units, not elapsed time.
std::clock_t LinuxKernel::processorClock() { return ::clock(); }

} // namespace Platform
