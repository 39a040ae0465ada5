// The full path of a folder held open, found without /proc: by climbing
// its ".." entries to the process's root, each step named by the entry of
// the folder above that is the folder below (as getcwd was once made).
#pragma once

#include <string>

namespace Platform {

// The folder's full path ("/" for the root); empty with errno when `fd` is
// no folder (ENOTDIR), a folder on the way cannot be listed (EACCES, ...),
// or the folder has no name any more (ENOENT).
std::string folderNameByParents(int fd);

} // namespace Platform
