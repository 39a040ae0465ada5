#include "transport/passthrough/OpenDeviceNode.h"

#include "common/text/Conversion.h"
#include "platform/Kernel.h"
#include "transport/TransportLog.h"

#include <cerrno>
#include <fcntl.h>

namespace Core {
namespace SysMod {

namespace {
const std::string CsmiMarker = ":CSMIDEVID:";
}

OpenDeviceNode::OpenDeviceNode(std::string (&table)[HandleFieldCount], bool readOnly)
{
    key = table[HandleField::UniqueKey];
    open(table[HandleField::NodePath], readOnly);
}

OpenDeviceNode::OpenDeviceNode(const std::string& nodePath, bool readOnly) { open(nodePath, readOnly); }

void OpenDeviceNode::open(const std::string& nodePath, bool readOnly)
{
    // Only a CSMI node path carries a marker: every other path is opened as
    // it stands, without a copy.
    std::string unmarked;
    const std::string::size_type marker = nodePath.find(CsmiMarker);
    if (marker != std::string::npos) {
        csmiController = Conversion::toNumber<int>(nodePath.substr(marker + CsmiMarker.size()));
        unmarked.assign(nodePath, 0, marker);
    }
    const std::string& path = marker != std::string::npos ? unmarked : nodePath;
    bsg = path.find("/dev/bsg") != std::string::npos;
    // A handle without a node names nothing: never the root folder, which
    // a read-only open would otherwise take.
    fd = path.empty() ? -1 : Platform::current().open(Platform::path(path), readOnly ? O_RDONLY : O_RDWR);
    if (fd < 0) {
        error = path.empty() ? static_cast<uint32_t>(ENOENT) : static_cast<uint32_t>(errno);
        transportLog(LogMask::OpenNode, "Error opening node (%s). Code: 0x%08X", path.c_str(), error);
    }
}

OpenDeviceNode::~OpenDeviceNode()
{
    if (fd >= 0)
        Platform::current().close(fd);
}

bool SendIOCTL(int fd, int request, void* arg, unsigned int& error)
{
    // Request numbers above 0x7FFFFFFF arrive as negative ints: widen them
    // without sign extension.
    const unsigned long number = static_cast<unsigned int>(request);
    if (Platform::current().ioctl(fd, number, arg) < 0) {
        error = static_cast<unsigned int>(errno);
        return false;
    }
    return true;
}

} // namespace SysMod
} // namespace Core
