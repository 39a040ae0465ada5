#include "common/streams/AppendedLog.h"

#include "common/streams/NamedFileWriting.h"
#include "common/streams/UnwrittenLogs.h"
#include "platform/Kernel.h"

#include <cstdarg>
#include <cstdio>
#include <sys/file.h>
#include <sys/stat.h>

namespace Common {

bool AppendedLog::open(const std::string& path)
{
    close();
    path_ = path;
    fd_ = openNamedFileForWriting(path, Writing::Appended, error_);
    return fd_ >= 0;
}

bool AppendedLog::add(const std::string& line)
{
    if (fd_ < 0)
        return false;
    if (line.empty())
        return true;
    // Locked from the look at the end to the cut, so that another run
    // appending meanwhile loses nothing to the cut (a file system that
    // keeps no locks is written unlocked).
    while (Platform::current().lockFile(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
    struct stat before {};
    int failure = Platform::current().fstat(fd_, before) == 0 ? 0 : (errno != 0 ? errno : EIO);
    std::size_t done = 0;
    while (failure == 0 && done < line.size()) {
        const ssize_t wrote = Platform::current().write(fd_, line.data() + done, line.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            failure = wrote < 0 && errno != 0 ? errno : ENOSPC;
        else
            done += static_cast<std::size_t>(wrote);
    }
    // The part of the line the file took is taken back: it ends where it
    // ended before.
    if (failure != 0 && done > 0)
        while (Platform::current().truncate(fd_, before.st_size) != 0 && errno == EINTR) {
        }
    Platform::current().lockFile(fd_, LOCK_UN);
    if (failure == 0)
        return true;
    sayLogUnwritten(path_, failure);
    return false;
}

bool AppendedLog::addFormatted(const char* form, ...)
{
    va_list values;
    va_start(values, form);
    va_list again;
    va_copy(again, values);
    const int length = std::vsnprintf(nullptr, 0, form, values);
    va_end(values);
    std::string line(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    if (length > 0)
        std::vsnprintf(&line[0], line.size() + 1, form, again);
    va_end(again);
    return add(line);
}

void AppendedLog::close()
{
    if (fd_ >= 0)
        Platform::current().close(fd_);
    fd_ = -1;
}

} // namespace Common
