#include "common/streams/RegularFileReading.h"

#include "common/streams/NamedFile.h"
#include "platform/Kernel.h"
#include "platform/KernelStreams.h"
#include "platform/SameNode.h"
#include "platform/ShownPath.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace Common {

int openRegularFile(const std::string& path, int& error)
{
    error = 0;
    const NamedFile named(path);
    if (named.found() != NamedFile::Found::File) {
        error = named.found() == NamedFile::Found::Nothing || named.error() == ENOLINK ? ENOENT : named.error();
        return -1;
    }
    // The regular file found is opened by its name, without waiting
    // (O_NONBLOCK: whatever stands at the name by then must not hold the
    // run; a regular file reads the same either way), and kept only when
    // the descriptor opened is that very file.
    Platform::Kernel& kernel = Platform::current();
    const int fd = kernel.open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = errno != 0 ? errno : EIO;
        return -1;
    }
    struct stat opened {};
    if (kernel.fstat(fd, opened) != 0)
        error = errno != 0 ? errno : EIO;
    else if (!S_ISREG(opened.st_mode))
        error = S_ISDIR(opened.st_mode) ? EISDIR : EINVAL;
    else if (!Platform::sameNode(opened, named.info()))
        error = ESTALE;
    if (error != 0) {
        kernel.close(fd);
        return -1;
    }
    return fd;
}

std::FILE* openRegularStream(const std::string& path, int& error)
{
    const int fd = openRegularFile(path, error);
    if (fd < 0)
        return nullptr;
    std::FILE* stream = Platform::descriptorStream(fd, "rb");
    if (stream == nullptr) {
        error = errno != 0 ? errno : EIO;
        Platform::current().close(fd);
    }
    return stream;
}

bool noRegularFile(int error)
{
    return error == EISDIR || error == EINVAL;
}

std::string unreadFileText(const std::string& path, int error)
{
    return "The file " + Platform::shownPath(path) + " is not read: " + writtenFileErrorText(error) + ".";
}

} // namespace Common
