// A simulated device node: the test-side stand-in for a piece of hardware
// behind a device file. Each simulated controller, drive or adapter derives
// from it and answers the requests of its kind of hardware.
#pragma once

#include <cerrno>
#include <cstddef>
#include <sys/types.h>

namespace Sim {

class Device {
public:
    virtual ~Device() = default;

    // Returns what the ioctl system call would: 0 (or a positive value) on
    // success, -1 with `error` set on failure.
    virtual int ioctl(unsigned long request, void* argument, int& error)
    {
        (void)request;
        (void)argument;
        error = ENOTTY;
        return -1;
    }

    // Reads and writes at `offset` of the node; the kernel's file position
    // is kept by the simulated kernel.
    virtual ssize_t read(void* buffer, size_t length, off_t offset, int& error)
    {
        (void)buffer;
        (void)length;
        (void)offset;
        error = EINVAL;
        return -1;
    }
    virtual ssize_t write(const void* buffer, size_t length, off_t offset, int& error)
    {
        (void)buffer;
        (void)length;
        (void)offset;
        error = EINVAL;
        return -1;
    }

    // Called when a descriptor to the node is opened or closed.
    virtual void opened(int flags) { (void)flags; }
    virtual void closed() {}
};

} // namespace Sim
