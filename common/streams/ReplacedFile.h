// A file written beside its final name, under a name of its own, and
// moved over it only when every byte reached the disk: a full file system,
// a failed write, flush or close leaves the final name as it was and the
// partial file removed. Every write is checked; the first failure is kept
// (its errno) and makes commit() fail. The writes go through the kernel
// seam.
//
// Any number of writers, in one process or in several, may write one
// path at once: each makes its own file exclusively ("<name>.new-<process
// id>-<number>"), removes no file but its own, and its commit() is true
// only when its own whole file took the name (the last one to commit is
// the one left there).
//
//     Common::ReplacedFile file(path);
//     file.write(text);                    // or std::fputs(text, file.stream())
//     if (!file.commit()) report(path, file.error());
#pragma once

#include "common/streams/AccessList.h"
#include "common/streams/LockedFile.h"
#include "common/streams/NamedFile.h"

#include <cstddef>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace Common {

// True when the file at `path` (its full path) is the unfinished file of
// a writer at work: a reader that gathers a folder's files leaves such a
// file out, since it may be half written. It is one when its name has a
// writer's mark (see below) and either this process made it or a writer
// holds its lock, which every writer does until its file has its name or
// is gone; a file of such a name that no writer holds (a user's own, or
// one a killed run left) is a file like any other.
bool isUnfinishedReplacedFile(const std::string& path);

class ReplacedFile {
public:
    // Makes the new file. The kernel resolves `path` (see NamedFile): when
    // it names a regular file, through symbolic links or not, the new file
    // is made beside that file, in that file's own folder, and takes its
    // place there, so that the links stay; it takes that file's owner,
    // group, permissions (its set-id bits dropped) and access list as far
    // as the process may give them (the owner only as the administrator). A free plain
    // name gets a new file of the writer's own, with `mode` before the
    // umask. Anything else is refused before a file is made (error() says
    // why: a link the kernel refuses, ENOLINK for a link to no file, EISDIR
    // for a folder, EINVAL for a device, pipe or socket).
    // `links`: NamedFile::Links::Refused for a name of the program's own
    // in a tree it makes, where a link is no user's and is refused.
    //
    // The folder the file is found in is held from the look-up to the
    // move, and the new file is made and moved there by name within it, so
    // that a folder on the way turned into a link (or moved away) meanwhile
    // makes nothing elsewhere. At commit() the name must still stand for
    // the file found, or for another whole file put there since (another
    // writer's); anything else there is left alone and commit() fails
    // (ESTALE).
    explicit ReplacedFile(const std::string& path, mode_t mode = 0644,
                          NamedFile::Links links = NamedFile::Links::Followed);
    // Replaces the very file `locked` holds, in the folder it was found
    // in (its name resolved when it was locked), and only while that name
    // still stands for it: commit() fails (ESTALE) once another file has
    // the name. `locked` stays locked until this one is committed or given
    // up.
    explicit ReplacedFile(const LockedFile& locked, mode_t mode = 0644);
    // A file that stands for the file `locked` holds (a log started
    // afresh in its place, say), named `name` (no folder in it) in the
    // folder `locked` was named in (beside a link at its name, never where
    // the link leads): whatever has the name there, a regular file or a
    // symbolic link, is replaced as a name of that folder (a link itself,
    // never where it leads; a folder, device, pipe or socket is refused),
    // and the new file has `locked`'s owner, group, permissions and access
    // list from its making on (as far as the process may give them), as
    // the file itself would.
    ReplacedFile(const LockedFile& locked, const std::string& name, mode_t mode = 0644);
    // A file of the program's own named `name` (no folder in it) in the
    // folder held open as `folder` (a descriptor of it, O_PATH is enough;
    // the caller keeps it): looked up, made and moved there by name,
    // whatever becomes of the names that led to that folder, so that the
    // folder checked is the folder written. A link at the name is refused
    // (as NamedFile::Links::Refused). `shown`: the path messages name the
    // file by (path()).
    ReplacedFile(int folder, const std::string& name, const std::string& shown, mode_t mode = 0644);
    // Removes the unfinished file unless commit() put it in place.
    ~ReplacedFile();
    ReplacedFile(const ReplacedFile&) = delete;
    ReplacedFile& operator=(const ReplacedFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    // The new file's descriptor (-1 when it did not open), for a change of
    // its own (its permissions); written only through this object.
    int descriptor() const { return fd_; }
    // The name as given, for messages.
    const std::string& path() const { return target_; }

    // Appends `length` bytes; false (and the file spoilt) when they could
    // not all be written.
    bool write(const void* data, std::size_t length);
    bool write(const std::string& text) { return write(text.data(), text.size()); }
    // A stdio stream whose writes are this file's writes, for printers that
    // write to a FILE*; null when the file did not open. Owned here.
    std::FILE* stream();

    // Flushes and closes the file: true when every byte reached it. No
    // write follows. commit() does this first; called before, it lets the
    // caller finish what must wait for a whole file before the name moves.
    bool finish();
    // True when the whole file was written and now has its final name.
    bool commit();
    // The errno of the first failure (opening included), 0 without one.
    int error() const { return error_; }

private:
    // Takes the folder held as `folder` (closed here when not kept) and
    // looks `name` up in it; false with error_ set when refused.
    bool findIn(int folder, const std::string& name, NamedFile::Links links);
    // Makes the unfinished file in the folder found.
    void make(mode_t mode);
    // Whether the name in the folder may take the new file now.
    bool stillTheFileFound();
    // Whether the name given now leads to `file` (one in the folder held),
    // or to a free name in the folder held.
    bool leadsTo(const struct stat& file) const;
    bool leadsToFolder() const;
    static ssize_t streamWrite(void* cookie, const char* data, std::size_t length);
    void fail(int error);
    void discard();
    // Gives the new file the owner and group of `replaced`, then `list`
    // and its permissions.
    void keepAccess(const struct stat& replaced, const AccessList& list);
    // The access list of the file replaced, asked through a descriptor of
    // its own in the folder held.
    AccessList replacedAccessList() const;
    void releaseLock();

    std::string target_; // the name as given
    int folder_ = -1;    // the folder of the file it names, held
    std::string name_;   // that file's name in it
    std::string temporary_; // the unfinished file's name in it
    NamedFile::Links links_ = NamedFile::Links::Followed;
    struct stat replaced_ {}; // the file found, when replaces_
    bool replaces_ = false;
    bool lockedFile_ = false; // replaces a locked file: that one only
    bool heldFolder_ = false; // the name is in a folder the caller held, not found from a path
    bool standing_ = false;   // a copy that stands for another file: its access, not the replaced one's
    struct stat standsFor_ {};
    AccessList standsForList_;
    dev_t device_ = 0; // the made file, so that only it is ever removed
    ino_t inode_ = 0;
    int fd_ = -1;
    int lockFd_ = -1; // holds the unfinished file's lock
    int error_ = 0;
    std::FILE* stream_ = nullptr;
    bool opened_ = false;
    bool finished_ = false;
    bool committed_ = false;
};

} // namespace Common
