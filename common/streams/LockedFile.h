// A regular file held under an exclusive lock for a read-modify-write
// that other runs of the program may do at the same time. The lock is the
// log's lock (see LogLock.h: a lock file of the runs' own beside it, one
// that a user who may only read the file cannot take), and it is held on
// the file the name still names once it is granted: a holder that puts a
// new file in the name (a Common::ReplacedFile committed while the lock is
// held) hands the name over whole, and a writer that was waiting meanwhile
// opens the new one.
//
//     Common::LockedFile log(path, 0666, Common::LockedFile::MadeWhenMissing);
//     std::string was;
//     if (!log.isOpen() || !log.read(was, limit)) report(log.error());
//     Common::ReplacedFile next(log); // the very file locked; committed before `log` goes
//
// A file whose folder takes no new file can be rewritten in place
// instead, under the same lock (rewrite()).
#pragma once

#include "common/streams/LogLock.h"

#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace Common {

class LockedFile {
public:
    enum Opening {
        MadeWhenMissing, // a missing file is made empty
        Existing,        // a missing file is an error (ENOENT)
    };
    // Opens the file `path` names for reading, and for writing as well
    // when the process may, then waits for its lock (see LogLock.h: past
    // the run's wait the file is held unlocked). The kernel resolves
    // the name (see NamedFile): a link it refuses, or one that names no
    // file (ENOLINK), is refused, and anything but a regular file is
    // refused unopened (EISDIR for a folder, EINVAL otherwise). A missing
    // plain name is made exclusively, with `mode` before the umask. The
    // folder of `path` is found once and held: the name is looked up,
    // made and checked again in that folder, whatever becomes of the names
    // that led to it.
    LockedFile(const std::string& path, mode_t mode, Opening opening);
    // Gives the lock up; a file made here that is still empty and still
    // has the name is removed first, so that a failed first write leaves
    // no file behind.
    ~LockedFile();
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    // The name as given.
    const std::string& path() const { return path_; }
    // Opened for writing too: rewrite() may change it.
    bool writable() const { return writable_; }
    // The open file, for a look of its own (its attributes); read and
    // written only through this object.
    int descriptor() const { return fd_; }
    // The file as it was opened (its owner, mode and size).
    const struct stat& info() const { return info_; }
    // The errno of the last failure, 0 without one.
    int error() const { return error_; }
    // The full path of the file locked in its own folder, the links that
    // lead to it resolved: the name a file put in its place takes.
    const std::string& resolvedPath() const { return resolved_; }
    // The folder of path() as given, held (a descriptor of it, owned
    // here), and the last name of path() in it.
    int folder() const { return folder_; }
    const std::string& name() const { return name_; }
    // The name in that folder is not the file itself (a symbolic link
    // that leads to it): a file put in the file's place would go in the
    // link's target's folder.
    bool linked() const { return linked_; }
    // Held locked (or on a file system that keeps no locks): false past
    // the run's waits, when the file is written unlocked.
    bool locked() const { return locked_; }

    // The whole file when it holds at most `limit` bytes; false (error()
    // set) when it could not be read, EFBIG when it holds more: a file
    // whose size is over the limit is not read at all, and no more than
    // `limit` + 1 bytes are read of one that grows meanwhile.
    bool read(std::string& contents, std::size_t limit);
    // At most `length` bytes from `offset` on, fewer at the file's end
    // (none past it): a piece of a file too large to be read whole. False
    // (error() set) when it could not be read.
    bool readPart(std::string& part, off_t offset, std::size_t length);

    enum class Rewrite {
        Done,      // the file holds `next`
        Unchanged, // it could not take `next` and holds `was`, as before
        Damaged,   // it was cut or changed midway: neither `was` nor `next`
    };
    // Makes the file hold `next` in place of `was` (what read() gave).
    // The bytes past the old end are written first and the file is cut
    // back when they do not fit, so that a full disk or a size limit
    // leaves it as it was; only then are the bytes that differ within the
    // old length overwritten (those normally fit, the disk holding them
    // already), and a file that shrinks is cut last.
    Rewrite rewrite(const std::string& was, const std::string& next);

private:
    bool open(mode_t mode, Opening opening);
    // Writes all of `bytes` at `offset`; the bytes written before a failure
    // are counted in `wrote`.
    bool writeAt(const char* bytes, std::size_t length, off_t offset, std::size_t& wrote);
    bool cutAt(off_t length);

    std::string path_;
    int folder_ = -1;  // the folder of path_, held
    std::string name_; // the last name of path_ in it
    std::string resolved_;
    struct stat info_ {};
    int fd_ = -1;
    int error_ = 0;
    bool writable_ = false;
    bool made_ = false;
    bool linked_ = false;
    bool locked_ = false;
    LogLock lock_;
};

} // namespace Common
