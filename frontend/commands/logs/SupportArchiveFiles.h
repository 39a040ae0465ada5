// The file-system work of the support archive: folders made with their
// parents (mode 0775) and held, none of the archive's own taken through a
// link; an old archive folder removed without following links or leaving
// its file system; copies that keep their source's permissions or
// narrower; written files, made in the folders held, that never follow a
// link planted where they go and take their names only once written
// whole; and the names of a folder's entries. Paths are full paths as the
// process sees them; every call goes through the kernel seam.
#pragma once

#include "common/streams/ReplacedFile.h"

#include <cerrno>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace SupportArchive {

// The paths the archive builds fit in this many characters, the zero
// included; a longer one is not used.
constexpr std::size_t PathLimit = 528;

// The archive's files have the program's own names in a tree it makes: a
// symbolic link found at one is nobody's choice of where the file goes,
// and is refused rather than followed.
constexpr Common::NamedFile::Links ArchiveNames = Common::NamedFile::Links::Refused;

// The archive's folders, held from their check to the last file written
// in them: "Support" in the target folder, and the part folders in it
// ("Firmware", "Nexlor", ...), each made with mode 0775 when missing (an
// existing folder is used as it is) and made, looked up and written by
// name within the folder held above it. A folder whose name is given to
// another (a link to a folder elsewhere, say) after its check is still the
// folder written: nothing goes where the new name leads. Let go when
// destroyed or released.
class ArchiveFolders {
public:
    ArchiveFolders() = default;
    ~ArchiveFolders() { release(); }
    ArchiveFolders(const ArchiveFolders&) = delete;
    ArchiveFolders& operator=(const ArchiveFolders&) = delete;

    // Makes the target folder `target` (a full path) with any missing
    // parent, and "Support" in it, and holds "Support". The target is the
    // user's path, its links the kernel's to follow; "Support" is the
    // archive's own and never a link: a symbolic link in its place is
    // refused (ELOOP in `error`), something else that is no folder gives
    // ENOTDIR. Whatever was held before is let go first. False when
    // "Support" is not held.
    bool hold(const std::string& target, int& error);
    // The part folder `part` ("Firmware") in the "Support" held, made when
    // missing and held from then on: its descriptor (O_PATH; the holder's,
    // not to be closed), or -1 with the reason in `error` (ELOOP and
    // ENOTDIR as above; the reason "Support" was not held).
    int part(const std::string& part, int& error);
    // Lets every folder go.
    void release();

private:
    int support_ = -1;
    int supportError_ = ENOENT;
    std::vector<std::pair<std::string, int>> parts_;
};

// Removes `path` and everything below it: links are removed, not followed,
// and folders on another file system are left alone. True when `path` is
// gone (or was never there).
bool removeTree(const std::string& path);
// True when `path` could hold the archive: an existing writable folder, or
// a path whose nearest existing ancestor is a writable folder.
bool writableTarget(const std::string& path);

// What a copy into the archive came to.
enum class Copied {
    Whole,      // the file is in place, all of it
    NoSource,   // the source is missing, unreadable or no regular file
    NotWritten, // the target could not be written whole (see `error`)
};

// A file of the archive: its name in the part folder held as `folder`
// (-1: a folder that could not be had, for the reason `error`), and the
// path messages name it by.
struct ArchiveFile {
    int folder = -1;
    std::string name;
    std::string path;
    int error = 0;
};

// The archive's sources have the program's own names too: only a regular
// file of that very name is read (a link at it is not followed, a pipe,
// device node or folder there is refused unopened, never waited on).

// True when `from` is such a file and can be opened for reading; else
// false with the reason in `error` (ENOENT for a missing one).
bool readableSource(const std::string& from, int& error);
// Copies the source `from` to `to` (mode no wider than the
// source's), put in place only once all of it was written; a write
// failure's errno goes to `error`.
Copied copyFile(const std::string& from, const ArchiveFile& to, int& error);
// Appends the source `from` to `to`; false when it cannot be read (the
// reason in `error`, 0 for a failed write) or (then `to` is spoilt)
// written. A missing source appends nothing.
bool appendFile(const std::string& from, Common::ReplacedFile& to, int& error);
// Whether `error`, of a source that could not be read, means that
// something stands at its name that is not taken: a link, a folder, a
// device node, a pipe or a socket (as opposed to nothing at all, or a
// file the process may not read).
bool leftOut(int error);
// Writes `length` bytes as the file `to`, put in place only once all of
// them were written; false (errno in `error`) otherwise.
bool writeFile(const ArchiveFile& to, const void* data, std::size_t length, int& error);

// The names of the entries of the folder `path` (without "." and ".."),
// in the order the folder lists them; false when it cannot be opened.
bool folderEntries(const std::string& path, std::vector<std::string>& names);

} // namespace SupportArchive
