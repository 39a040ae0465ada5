#include "common/streams/ProgramFileWriting.h"

#include "common/streams/NamedFile.h"
#include "platform/Kernel.h"

#include <cerrno>
#include <fcntl.h>

namespace {

// Times a free name may be taken by another writer between the look and
// the making before the open is given up: each time, the file that writer
// made is the one opened next.
constexpr int MadeElsewhereLimit = 100;

} // namespace

namespace Common {

int openProgramFileForWriting(const std::string& path, Writing writing, int& error, mode_t mode)
{
    error = 0;
    const int flags = (writing == Writing::FromStartReadBack ? O_RDWR : O_WRONLY) |
                      (writing == Writing::Appended ? O_APPEND : O_TRUNC) | O_CLOEXEC;
    for (int tries = 0; tries < MadeElsewhereLimit; ++tries) {
        const NamedFile named(path, NamedFile::Links::Refused);
        if (named.found() == NamedFile::Found::Refused) {
            error = named.error();
            return -1;
        }
        const int fd = named.found() == NamedFile::Found::File
                           ? named.open(flags)
                           : Platform::current().open(path, flags | O_CREAT | O_EXCL | O_NOFOLLOW, mode);
        if (fd >= 0)
            return fd;
        if (named.found() == NamedFile::Found::File || errno != EEXIST) {
            error = errno != 0 ? errno : EIO;
            return -1;
        }
        // Made by another writer just now: look again.
    }
    error = EAGAIN;
    return -1;
}

} // namespace Common
