// A replaced file made by name in a folder its caller holds.
#include "common/streams/ReplacedFile.h"

#include "platform/Kernel.h"

#include <cerrno>
#include <fcntl.h>

namespace Common {

ReplacedFile::ReplacedFile(int folder, const std::string& name, const std::string& shown, mode_t mode)
    : target_(shown), links_(NamedFile::Links::Refused), heldFolder_(true)
{
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") {
        error_ = EINVAL;
        return;
    }
    // A descriptor of its own of the very folder held (no name looked up
    // on the way), kept until the file has its name or is gone.
    const int own = folder < 0 ? -1 : Platform::current().openAt(folder, ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (own < 0) {
        error_ = folder < 0 || errno == 0 ? EBADF : errno;
        return;
    }
    if (findIn(own, name, links_))
        make(mode);
}

} // namespace Common
