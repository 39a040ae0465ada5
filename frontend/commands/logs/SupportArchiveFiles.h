// The file-system work of the support archive: folders made with their
// parents (mode 0775), none of the archive's own taken through a link; an
// old archive folder removed without following links or leaving its file
// system; copies that keep their source's permissions or narrower; written
// files that never follow a link planted where they go and take their
// names only once written whole; and the names of a folder's entries.
// Paths are full paths as the process sees them.
#pragma once

#include "common/streams/ReplacedFile.h"

#include <cstddef>
#include <string>
#include <vector>

namespace SupportArchive {

// The paths the archive builds fit in this many characters, the zero
// included; a longer one is not used.
constexpr std::size_t PathLimit = 528;

// The archive's files have the program's own names in a tree it makes: a
// symbolic link found at one is nobody's choice of where the file goes,
// and is refused rather than followed.
constexpr Common::NamedFile::Links ArchiveNames = Common::NamedFile::Links::Refused;

// Makes the archive's folders `below` ("Support", "Support/Firmware") in
// the target folder `target`, and the target with any missing parent, each
// with mode 0775; an existing folder is used as it is. The target is the
// user's path, its links the kernel's to follow; a folder of the
// archive's own is never a link: a symbolic link in its place is refused
// (ELOOP in `error`), not taken for the folder, and something else that is
// no folder gives ENOTDIR. True when every folder is there afterwards.
bool makeFolders(const std::string& target, const std::string& below, int& error);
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

// Copies the regular file `from` to `to` (mode no wider than the
// source's), put in place only once all of it was written; a write
// failure's errno goes to `error`.
Copied copyFile(const std::string& from, const std::string& to, int& error);
// Appends the regular file `from` to `to`; false when it cannot be read
// or (then `to` is spoilt) written. A missing source appends nothing.
bool appendFile(const std::string& from, Common::ReplacedFile& to);
// Writes `length` bytes as the file `path`, put in place only once all of
// them were written; false (errno in `error`) otherwise.
bool writeFile(const std::string& path, const void* data, std::size_t length, int& error);

// The names of the entries of the folder `path` (without "." and ".."),
// in the order the folder lists them; false when it cannot be opened.
bool folderEntries(const std::string& path, std::vector<std::string>& names);

} // namespace SupportArchive
