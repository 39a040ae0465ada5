/*
 * Gives minizip callbacks that carry out its file operations on a descriptor of the current
 * Platform::Kernel. Opening allocates an OpenArchive, minizip passes that pointer back as the
 * stream of the later calls, and closing frees it. A failed read, write, tell or seek sets a flag
 * that stays set until the close and is what the error callback reports.
 */
#include "common/compression/KernelZipFile.h"

#include "platform/Kernel.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>

namespace Common {
namespace Compression {

namespace {

// The stream minizip hands back to every call: the descriptor and whether
// a call on it has failed (the error call's answer).
struct OpenArchive {
    int fd = -1;
    bool failed = false;
};

OpenArchive* archiveOf(voidpf stream) { return static_cast<OpenArchive*>(stream); }

int openFlags(int mode)
{
    // This test comes first because minizip's read mode also carries the EXISTING bit, which would
    // otherwise select O_RDWR. O_NONBLOCK lets the open of a FIFO return without a writer, so that
    // the file type can be checked afterwards.
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) == ZLIB_FILEFUNC_MODE_READ)
        return O_RDONLY | O_NONBLOCK;
    if (mode & ZLIB_FILEFUNC_MODE_EXISTING)
        return O_RDWR;
    return O_WRONLY | O_CREAT | O_TRUNC;
}

voidpf openFile(voidpf, const void* name, int mode)
{
    if (name == nullptr)
        return nullptr;
    Platform::Kernel& kernel = Platform::current();
    const int flags = openFlags(mode);
    const int fd = kernel.open(static_cast<const char*>(name), flags | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    struct stat info {};
    // No OpenArchive owns the descriptor yet, so a refused file has to be closed here.
    if ((flags & O_CREAT) == 0 && (kernel.fstat(fd, info) != 0 || !S_ISREG(info.st_mode))) {
        kernel.close(fd);
        return nullptr;
    }
    return new OpenArchive{fd, false};
}

uLong readFile(voidpf, voidpf stream, void* buffer, uLong size)
{
    OpenArchive* archive = archiveOf(stream);
    uLong done = 0;
    // The kernel may return fewer bytes than asked for, so reading goes on until the request is
    // filled. End of file stops it without setting the flag; only the short count shows it.
    while (done < size) {
        const ssize_t got = Platform::current().read(archive->fd, static_cast<char*>(buffer) + done, size - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            archive->failed = true;
        if (got <= 0)
            break;
        done += static_cast<uLong>(got);
    }
    return done;
}

uLong writeFile(voidpf, voidpf stream, const void* buffer, uLong size)
{
    OpenArchive* archive = archiveOf(stream);
    uLong done = 0;
    while (done < size) {
        const ssize_t wrote =
            Platform::current().write(archive->fd, static_cast<const char*>(buffer) + done, size - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        // Unlike in reading, a count of 0 is a failure: repeating the call might never advance the
        // loop.
        if (wrote <= 0) {
            archive->failed = true;
            break;
        }
        done += static_cast<uLong>(wrote);
    }
    return done;
}

ZPOS64_T tellFile(voidpf, voidpf stream)
{
    OpenArchive* archive = archiveOf(stream);
    const off_t at = Platform::current().seek(archive->fd, 0, SEEK_CUR);
    if (at < 0) {
        archive->failed = true;
        return static_cast<ZPOS64_T>(-1);
    }
    return static_cast<ZPOS64_T>(at);
}

long seekFile(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    OpenArchive* archive = archiveOf(stream);
    // An origin outside the three known ones is refused before the kernel is called and leaves the
    // flag as it was.
    int whence = SEEK_SET;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        whence = SEEK_CUR;
    else if (origin == ZLIB_FILEFUNC_SEEK_END)
        whence = SEEK_END;
    else if (origin != ZLIB_FILEFUNC_SEEK_SET)
        return -1;
    if (Platform::current().seek(archive->fd, static_cast<off_t>(offset), whence) < 0) {
        archive->failed = true;
        return -1;
    }
    return 0;
}

int closeFile(voidpf, voidpf stream)
{
    OpenArchive* archive = archiveOf(stream);
    const int closed = Platform::current().close(archive->fd);
    // The record goes even when the kernel's close fails, so the stream must not be used again
    // after this call.
    delete archive;
    return closed == 0 ? 0 : EOF;
}

int errorFile(voidpf, voidpf stream) { return archiveOf(stream)->failed ? 1 : 0; }

} // namespace

zlib_filefunc64_def* kernelZipFile()
{
    // One table serves every archive: the state lives in the stream, so the opaque pointer stays
    // null.
    static zlib_filefunc64_def table = {openFile, readFile, writeFile, tellFile, seekFile, closeFile, errorFile,
                                        nullptr};
    return &table;
}

} // namespace Compression
} // namespace Common
