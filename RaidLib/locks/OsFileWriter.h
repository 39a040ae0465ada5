// A buffered file writer with an advisory whole-file lock, and a scope
// guard that holds such a lock. The library's debug files and the back
// ends' monitor logs are written through them. Nothing here throws; every
// operation does nothing (or returns 0/false) while the writer is closed.
#pragma once

#include "common/streams/LogLock.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

class osFileWriter {
public:
    // Permissions of a file that an Open creates: owner read and write only.
    static constexpr unsigned CreateMode = 0600;

    osFileWriter() = default;
    osFileWriter(const char* path, const char* mode) { Open(path, mode); }
    ~osFileWriter() { Close(); }
    osFileWriter(const osFileWriter&) = delete;
    osFileWriter& operator=(const osFileWriter&) = delete;

    // Opens `path` (a full path) with a stdio mode text ("r", "r+", "w",
    // "w+", "a", "a+", each optionally with "b"). A file that is created
    // gets CreateMode whatever the umask. Without `followLinks` (a name of
    // the program's own) the name goes through the one opener of such names
    // (Common::openProgramFileForWriting, Common::openExistingProgramFile):
    // only a regular file of that very name is opened, a symbolic link at
    // `path` is not (nor a file created through it), and a FIFO, a device
    // node or a folder there is refused unopened, never waited on; "a" and
    // "a+" then open for appending only. True when a stream is open
    // afterwards; called on closed writers only.
    bool Open(const char* path, const char* mode, bool followLinks = true);
    // Opens like Open but makes no stream (stream stays null), for files
    // written in whole entries: each Write goes straight to the descriptor
    // as one write and Flush has nothing to do. As with a stream, the
    // close of the descriptor gives up a lock taken with Lock.
    bool OpenUnbuffered(const char* path, const char* mode, bool followLinks = true);
    // Opens a file that is there already (none is made) for appending
    // only, unbuffered as OpenUnbuffered opens: each Write lands whole at
    // the end the file has when it is made, whatever other writers added
    // since, with no seek between.
    bool OpenToAppend(const char* path, bool followLinks = true);
    // Closes the writer (nothing to do when closed). False when the close,
    // or the flush of what the stream held, failed: the file then lacks
    // bytes its writes had accepted.
    bool Close();
    bool IsOpen() const { return fd != -1; }

    // Writes `len` bytes as one block; the number of bytes accepted.
    unsigned Write(const void* data, unsigned len);
    // Appends `len` bytes of an unbuffered writer as one whole, or none of
    // them: what the file took of bytes it could not take all of (a full
    // disk, a file-size limit) is taken back, the file cut to the size it
    // had. No write is tried once the file has reached the process's
    // file-size limit, the first one included, since a write there would
    // stop a process that does not ignore the limit's signal (EFBIG).
    // Holding the file's lock keeps other writers out meanwhile. 0, or the
    // errno of the failure.
    int AppendWhole(const void* data, unsigned len);
    // Writes `text` as data (never expanded); the number of bytes accepted.
    unsigned WriteText(const char* text);
    int Printf(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    int VPrintf(const char* fmt, va_list args);
    void Flush();
    // Moves to the end of the file so the next write appends, also in "r+".
    // A stream opened to append ("a", "a+") writes at the end of the file
    // anyway, so nothing moves and the file is not read.
    void SeekEnd();
    // Size of the open file; 0 when closed or when the query fails.
    uint64_t Size() const;
    // Whether the name opened still stands for the open file itself (not a
    // link to it): false when closed, or once the file was removed, moved
    // or replaced, when a writer kept open for a run opens the name anew.
    bool StillNamed() const;

    // Size of the named file, links followed; 0 when it cannot be queried.
    static uint64_t Size(const char* path);
    // True when the named file can be queried; its size then goes to `size`.
    static bool Exists(const char* path, uint64_t* size);
    static bool Exists(const char* path) { return Exists(path, nullptr); }

    // The file's lock among the runs of the program (Common::LogLock: a
    // lock file of theirs beside it, which a user who may only read the
    // file cannot take, or else the file itself), waited for a bounded
    // time: false when the writer is closed or another process held the
    // lock through the whole wait (then nothing is to be written).
    bool Lock();
    void UnLock();

    FILE* stream = nullptr;
    int fd = -1;

private:
    // The stream's buffer, kept from one open to the next; handing it over
    // saves the size query of the file that the stream's own allocation makes.
    static constexpr std::size_t BufferSize = 4096;
    std::unique_ptr<char[]> buffer_;
    // Opens `path` with the open(2) `flags` of a mode.
    bool openWith(const char* path, int flags, bool followLinks);

    bool appending_ = false;
    std::string path_; // the name opened, for the lock's wait
    Common::LogLock lock_;
};

// Holds the exclusive advisory lock of a file from construction to
// destruction. It does not own the descriptor; -1 means no file.
class osFileLockGrabber {
public:
    explicit osFileLockGrabber(int descriptor) : fd(descriptor) { Lock(); }
    explicit osFileLockGrabber(osFileWriter& writer) : fd(writer.fd) { Lock(); }
    explicit osFileLockGrabber(osFileWriter* writer) : fd(writer ? writer->fd : -1) { Lock(); }
    explicit osFileLockGrabber(FILE* stream);
    ~osFileLockGrabber() { UnLock(); }
    osFileLockGrabber(const osFileLockGrabber&) = delete;
    osFileLockGrabber& operator=(const osFileLockGrabber&) = delete;

    void Lock();
    void UnLock();

    int fd;
};
