#include "fsaapi/core/FsaTraceFile.h"

#include "fsaapi/os/FaosServices.h"
#include "platform/Kernel.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool FsaTraceFileUsable(const char* absolute)
{
    return ::access(Platform::path(absolute).c_str(), R_OK | W_OK) == 0;
}

bool FsaAppendToTraceFile(const char* absolute, const std::string& text)
{
    if (!FsaTraceFileUsable(absolute))
        return false;
    const std::string path = Platform::path(absolute);
    const mode_t previous = ::umask(077);
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    ::umask(previous);
    if (fd < 0)
        return false;
    struct stat info;
    bool written = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (written)
        written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return written;
}

std::string FsaTraceTimeText()
{
    FAOS_TIME_INFO now{};
    faos_GetTime(0, &now);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", now.hour, now.minute, now.second, now.millisecond);
    return text;
}
