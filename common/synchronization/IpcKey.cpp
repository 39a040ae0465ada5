/*
 * Turns a lock file's name into a key in three nested steps: the environment's directory is
 * fetched, it is checked and joined to the name, and the full path goes to the kernel seam.
 * Failures found on the way pass through refuse(), which sets errno and yields -1.
 */
#include "common/synchronization/IpcKey.h"

#include "platform/Kernel.h"

#include <cerrno>
#include <cstdlib>
#include <sys/ipc.h>
#include <sys/stat.h>

namespace Common {
namespace Synchronization {

namespace {

key_t refuse(int error)
{
    errno = error;
    return static_cast<key_t>(-1);
}

const std::string& lockFilesDirectory()
{
    static const std::string directory = [] {
        const char* value = std::getenv("TBXXE_LOCK_FILES_DIR");
        return std::string(value != nullptr ? value : "");
    }();
    return directory;
}

} // namespace

key_t ipcNameToUnixKeyInDirectory(const std::string& directory, const char* name)
{
    if (name == nullptr)
        return refuse(EINVAL);
    std::string path;
    if (!directory.empty()) {
        if (directory[0] != '/')
            return refuse(EINVAL);
        struct stat info;
        if (Platform::current().stat(directory, info) != 0)
            return refuse(errno);
        if (!S_ISDIR(info.st_mode))
            return refuse(ENOTDIR);
        path = directory;
        // "/run/x" and "/run/x/" both give "/run/x/a" for the name "a".
        if (path.back() != '/')
            path += '/';
    }
    path += name;
    // Measured on the joined path, without its terminating null: 263 bytes pass, 264 are refused.
    if (path.size() > MaxLockFilePath)
        return refuse(ENAMETOOLONG);
    return ipcNameToUnixKeyFullPath(path.c_str());
}

key_t ipcNameToUnixKey(const char* name)
{
    return ipcNameToUnixKeyInDirectory(lockFilesDirectory(), name);
}

key_t ipcNameToUnixKeyFullPath(const char* path)
{
    if (path == nullptr)
        return refuse(EINVAL);
    return Platform::current().ipcKey(path, 0);
}

} // namespace Synchronization
} // namespace Common
