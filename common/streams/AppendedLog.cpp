#include "common/streams/AppendedLog.h"

#include "common/streams/LogLock.h"
#include "common/streams/NamedFileWriting.h"
#include "common/streams/UnwrittenLogs.h"
#include "platform/Kernel.h"

#include <cstdarg>
#include <fcntl.h>
#include <cstdio>
#include <sys/stat.h>

namespace Common {

bool AppendedLog::open(const std::string& path)
{
    return openAs(path, path, 0666, NamedFile::Links::Followed);
}

bool AppendedLog::open(const std::string& path, NamedFile::Links links)
{
    return openAs(path, path, 0666, links);
}

bool AppendedLog::openProgramLog(const std::string& path, const std::string& shown)
{
    return openAs(path, shown, 0600, NamedFile::Links::Refused);
}

bool AppendedLog::openAs(const std::string& path, const std::string& shown, mode_t mode, NamedFile::Links links)
{
    close();
    path_ = path;
    shown_ = shown;
    fd_ = openNamedFileForWriting(path, Writing::Appended, error_, mode, nullptr, links);
    return fd_ >= 0;
}

int AppendedLog::reopenForReading() const
{
    if (fd_ < 0) {
        errno = EBADF;
        return -1;
    }
    return Platform::current().reopen(fd_, O_RDONLY | O_CLOEXEC);
}

bool AppendedLog::add(const std::string& line)
{
    if (fd_ < 0)
        return false;
    if (line.empty())
        return true;
    // Locked from the look at the end to the cut, so that another run
    // appending meanwhile loses nothing to the cut (a file system that
    // keeps no locks is written unlocked, and so is a log another process
    // holds past the run's wait).
    if (!lock_.take(fd_, path_)) {
        // Written as a program that takes no lock writes it.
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
    lock_.release();
    if (failure == 0) {
        noteLogWritten(shown_);
        return true;
    }
    sayLogUnwritten(shown_, failure);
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
    lock_.forget();
    if (fd_ >= 0)
        Platform::current().close(fd_);
    fd_ = -1;
}

} // namespace Common
