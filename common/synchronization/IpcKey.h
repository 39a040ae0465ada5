// System V IPC keys for named locks, made from lock-file paths.
#pragma once

#include <string>
#include <sys/types.h>

namespace Common {
namespace Synchronization {

// The longest lock-file path a key is made from.
constexpr size_t MaxLockFilePath = 263;

// ftok(path, 0) of the lock file `name` in `directory`. An empty directory
// takes `name` as it stands; otherwise the directory must be an absolute
// path of an existing directory, and a "/" is put between it and the name
// when it does not end in one. -1 (errno set) for a null name, a relative,
// missing or non-directory directory, a path longer than MaxLockFilePath,
// or when ftok fails.
key_t ipcNameToUnixKeyInDirectory(const std::string& directory, const char* name);

// The key of the lock file `name` in the directory named by the environment
// variable "TBXXE_LOCK_FILES_DIR", read once at the first call; unset means
// the empty text.
key_t ipcNameToUnixKey(const char* name);

// ftok(path, 0); -1 for a null path or when ftok fails.
key_t ipcNameToUnixKeyFullPath(const char* path);

} // namespace Synchronization
} // namespace Common
