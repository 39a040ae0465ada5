// The one file of a fuzz target that hands its input to a reader taking a
// path: made in the system's temporary folder once per process and
// unlinked at once, so that nothing is left behind however the process
// ends. Each input replaces its contents; readers open it again through the
// process's own descriptor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

class ScratchFile {
public:
    // The file holding `data` (and nothing more): its path.
    static std::string holding(const uint8_t* data, size_t size)
    {
        const int fd = descriptor();
        size_t written = 0;
        if (::ftruncate(fd, 0) != 0)
            std::abort();
        while (written < size) {
            const ssize_t count = ::pwrite(fd, data + written, size - written, static_cast<off_t>(written));
            if (count <= 0)
                std::abort();
            written += static_cast<size_t>(count);
        }
        return "/proc/self/fd/" + std::to_string(fd);
    }

private:
    static int descriptor()
    {
        static const int fd = [] {
            const char* folder = std::getenv("TMPDIR");
            std::string name = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") +
                               "/veldran-fuzz-XXXXXX";
            const int made = ::mkstemp(&name[0]);
            if (made < 0)
                std::abort();
            ::unlink(name.c_str());
            return made;
        }();
        return fd;
    }
};
