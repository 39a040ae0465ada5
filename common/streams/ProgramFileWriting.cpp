/*
 * Opens files with a link at the name refused; one function may make the file, the other opens
 * only one that exists.
 */
#include "common/streams/ProgramFileWriting.h"

#include <cerrno>
#include <fcntl.h>

namespace Common {

int openProgramFileForWriting(const std::string& path, Writing writing, int& error, mode_t mode)
{
    return openNamedFileForWriting(path, writing, error, mode, nullptr, NamedFile::Links::Refused);
}

int openExistingProgramFile(const std::string& path, int flags, int& error)
{
    error = 0;
    const NamedFile named(path, NamedFile::Links::Refused);
    switch (named.found()) {
    case NamedFile::Found::File: {
        // O_CREAT is masked out so that a name freed since the look-up is not made anew.
        const int fd = named.open((flags & ~O_CREAT) | O_CLOEXEC);
        if (fd < 0)
            error = errno != 0 ? errno : EIO;
        return fd;
    }
    case NamedFile::Found::Nothing:
        error = ENOENT;
        return -1;
    case NamedFile::Found::Refused:
        break;
    }
    error = named.error();
    return -1;
}

} // namespace Common
