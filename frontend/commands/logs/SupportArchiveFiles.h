// The file-system work of the support archive: folders made with their
// parents (mode 0775), an old archive folder removed without following
// links or leaving its file system, copies that keep their source's
// permissions or narrower, written files that never follow a link planted
// where they go, and the names of a folder's entries. Paths are full paths
// as the process sees them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace SupportArchive {

// The paths the archive builds fit in this many characters, the zero
// included; a longer one is not used.
constexpr std::size_t PathLimit = 528;

// Makes `path` and any missing parent (mode 0775); true when it is a
// folder afterwards.
bool makeFolders(const std::string& path);
// Removes `path` and everything below it: links are removed, not followed,
// and folders on another file system are left alone. True when `path` is
// gone (or was never there).
bool removeTree(const std::string& path);
// True when `path` could hold the archive: an existing writable folder, or
// a path whose nearest existing ancestor is a writable folder.
bool writableTarget(const std::string& path);

// Copies the regular file `from` to `to` (created or emptied, mode no wider
// than the source's); a source that is missing, unreadable or not a regular
// file, or a target that cannot be opened, copies nothing. True when copied.
bool copyFile(const std::string& from, const std::string& to);
// Appends the regular file `from` to the open descriptor `fd`.
bool appendFile(const std::string& from, int fd);
// Opens `path` for writing (created or emptied, mode 0664 before the
// umask), not through a link; -1 when it cannot be opened.
int openForWriting(const std::string& path);
// Writes `length` bytes to `path`; false when it cannot be opened.
bool writeFile(const std::string& path, const void* data, std::size_t length);
bool writeAll(int fd, const void* data, std::size_t length);

// The names of the entries of the folder `path` (without "." and ".."),
// in the order the folder lists them; false when it cannot be opened.
bool folderEntries(const std::string& path, std::vector<std::string>& names);

} // namespace SupportArchive
