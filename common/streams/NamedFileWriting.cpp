#include "common/streams/NamedFileWriting.h"

#include "common/streams/NamedFile.h"
#include "platform/Kernel.h"
#include "platform/KernelStreams.h"
#include "platform/ShownPath.h"

#include <cerrno>
#include <fcntl.h>

namespace {

// Times a free name may be taken by another writer between the look and
// the making before the open is given up: each time, the file that writer
// made is the one opened next.
constexpr int MadeElsewhereLimit = 100;

int openFlags(Common::Writing writing)
{
    switch (writing) {
    case Common::Writing::Appended:
        return O_WRONLY | O_APPEND;
    case Common::Writing::FromStart:
        return O_WRONLY | O_TRUNC;
    case Common::Writing::FromStartReadBack:
        return O_RDWR | O_TRUNC;
    }
    return O_WRONLY | O_APPEND;
}

const char* streamMode(Common::Writing writing)
{
    switch (writing) {
    case Common::Writing::Appended:
        return "ab";
    case Common::Writing::FromStart:
        return "wb";
    case Common::Writing::FromStartReadBack:
        return "w+b";
    }
    return "ab";
}

int failure()
{
    return errno != 0 ? errno : EIO;
}

} // namespace

namespace Common {

int openNamedFileForWriting(const std::string& path, Writing writing, int& error, mode_t mode, bool* made,
                            NamedFile::Links links)
{
    error = 0;
    if (made != nullptr)
        *made = false;
    if (path.empty()) {
        error = ENOENT;
        return -1;
    }
    const int flags = openFlags(writing) | O_CLOEXEC;
    // The folder is found once and held: the name is looked up, and a
    // free one made, in that very folder.
    std::string name;
    const HeldFolder folder(openFolderOf(path, name));
    if (folder.fd < 0) {
        error = failure();
        return -1;
    }
    for (int tries = 0; tries < MadeElsewhereLimit; ++tries) {
        const NamedFile named(folder.fd, name, links);
        switch (named.found()) {
        case NamedFile::Found::Refused:
            error = named.error();
            return -1;
        case NamedFile::Found::File: {
            const int fd = named.open(flags);
            if (fd < 0)
                error = failure();
            return fd;
        }
        case NamedFile::Found::Nothing: {
            // Exclusive and not through a link: a link planted at the name
            // since the look is never followed to make a file.
            const int fd = Platform::current().openAt(folder.fd, name, flags | O_CREAT | O_EXCL | O_NOFOLLOW, mode);
            if (fd >= 0) {
                if (made != nullptr)
                    *made = true;
                return fd;
            }
            if (errno != EEXIST) {
                error = failure();
                return -1;
            }
            break; // made by another writer just now: look again
        }
        }
    }
    error = EAGAIN;
    return -1;
}

std::FILE* openNamedStreamForWriting(const std::string& path, Writing writing, int& error, mode_t mode)
{
    const int fd = openNamedFileForWriting(path, writing, error, mode);
    if (fd < 0)
        return nullptr;
    std::FILE* stream = Platform::descriptorStream(fd, streamMode(writing));
    if (stream == nullptr) {
        error = failure();
        Platform::current().close(fd);
    }
    return stream;
}

std::string unopenedFileText(const std::string& path, int error)
{
    return "The file " + Platform::shownPath(path) + " could not be opened for writing: " + writtenFileErrorText(error) +
           ".";
}

} // namespace Common
