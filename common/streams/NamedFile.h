// The file a name the program is about to write stands for, found the way
// the kernel finds it: the kernel follows the symbolic links on the way
// (so that its own protection of links in sticky world-writable folders
// applies where it is on), never the program. The name is looked up
// without opening what it names (O_PATH), so that a device node is not
// opened (a tape's rewinding node rewinds when closed) nor a pipe read;
// only a regular file is then opened, through the descriptor that was
// checked, so that the check and the write name one file.
//
//     Common::NamedFile named(path);
//     if (named.found() == Common::NamedFile::Found::Refused) report(path, named.error());
//     const int fd = named.open(O_RDWR | O_CLOEXEC);
#pragma once

#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace Common {

class NamedFile {
public:
    enum class Found {
        File,    // a regular file (through links or not)
        Nothing, // neither a file nor a link there: a plain name to make
        Refused, // anything else; error() says why
    };
    enum class Links {
        Followed, // the kernel follows a link at the name (a name a user gave)
        Refused,  // a link at the name is refused (ELOOP): a name of the program's own in a tree it makes
    };
    explicit NamedFile(const std::string& path, Links links = Links::Followed);
    // The same for `name` in the folder held open as `folder` (a
    // descriptor of it): the name is looked up there, whatever becomes of
    // the names that led to that folder.
    NamedFile(int folder, const std::string& name, Links links = Links::Followed);
    ~NamedFile();
    NamedFile(const NamedFile&) = delete;
    NamedFile& operator=(const NamedFile&) = delete;

    Found found() const { return found_; }
    // Why the name was refused, as an errno: the kernel's own refusal
    // (EACCES for a link it will not follow, ELOOP for too many links or a
    // link refused, ENOTDIR, ...), ENOLINK
    // for a symbolic link that names no file, EISDIR for a folder, EINVAL
    // for a device node, a pipe or a socket. 0 unless Refused.
    int error() const { return error_; }
    // The regular file found (its owner, mode, size and inode).
    const struct stat& info() const { return info_; }

    // Opens the file found, with `flags` (no O_CREAT); -1 with errno, EBADF
    // when no file was found. A file taken away since is reached as it is
    // (but without /proc, see reopenFound).
    int open(int flags) const;
    // The full path of the file found in its own folder, as the kernel
    // names it; empty (errno set) when it cannot tell or the file left that
    // name since (without /proc, see foundPath).
    std::string resolvedPath() const;

private:
    // What the look-up found: the O_PATH descriptor (or -1 and errno), and
    // the name's own entry without following a link, asked only when the
    // name named nothing.
    void take(int pathFd, int failure, const std::function<int(struct stat&)>& entry);

    // The look-up, for a kernel without /proc: the folder held (AT_FDCWD
    // for a path; the caller's, held while this lives) and the name in it.
    int folder_ = AT_FDCWD;
    std::string name_;
    bool linksRefused_ = false;
    int pathFd_ = -1;
    int error_ = 0;
    Found found_ = Found::Refused;
    struct stat info_ {};
};

// The folder of `path` as the kernel finds it, held open (O_PATH), and
// the last name of `path` in it, for a look-up and a making there that
// name the one folder: -1 with errno when the folder cannot be reached,
// EISDIR for a path that ends in a folder ("/", "." or "..").
int openFolderOf(const std::string& path, std::string& name);

// Opens anew, with `flags`, the file of the open descriptor `fd`, which
// was found as `name` in the folder held as `folder` (AT_FDCWD: `name` is
// a path; O_NOFOLLOW in `flags`: a link at the name was refused): through
// the descriptor itself, so that a file taken away since is reached as it
// is; or, on a kernel that cannot open a descriptor again (no /proc
// mounted: ENOENT), through the name once more, kept only when it leads to
// that very regular file (ESTALE otherwise). -1 with errno.
int reopenFound(int fd, int folder, const std::string& name, int flags);

// The full path of the file of the open descriptor `fd` in its own folder,
// the links on the way resolved: the kernel's name for the descriptor, or,
// on a kernel that cannot tell (no /proc), the kernel's resolution of the
// path `path` it was found by, kept only when that names the very file
// (ENOENT otherwise). Empty with errno when neither can say.
std::string foundPath(int fd, const std::string& path);

// A folder descriptor closed when it goes (-1: none).
struct HeldFolder {
    explicit HeldFolder(int descriptor) : fd(descriptor) {}
    ~HeldFolder();
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;
    const int fd;
};

// The reason of a failure to write a named file, for a message: the
// refusals of NamedFile in words of their own, strerror otherwise.
std::string writtenFileErrorText(int error);

// Whether `error` is a refusal of the rule itself, of a name a plain open
// would have written through: a link to no file (ENOLINK), a device node,
// a pipe or a socket (EINVAL). Any other failure is the kernel's own (a
// folder, a missing folder, a name it may not open), met by a plain open
// alike. Where the name refuses links (Links::Refused), a link at it
// (ELOOP) is the rule's refusal too.
bool refusedUnopened(int error, NamedFile::Links links = NamedFile::Links::Followed);

} // namespace Common
