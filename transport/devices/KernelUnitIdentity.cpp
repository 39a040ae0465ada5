#include "transport/devices/KernelUnitIdentity.h"

#include "platform/Kernel.h"
#include "transport/handles/DeviceHandle.h"
#include "transport/handles/DeviceHandleFields.h"
#include "transport/devices/VolumeAttributes.h"
#include "transport/scsi/DeviceIdentificationPages.h"
#include "transport/scsi/VpdInquiry.h"

#include <cerrno>
#include <fcntl.h>
#include <vector>

namespace Interface {
namespace SysMod {
namespace Discovery {

namespace {

// A VPD page is at most its 4-byte header and 65535 bytes.
constexpr std::size_t LargestPage = 4 + 0xFFFF;

// The page's bytes, at most LargestPage of them; none when the file
// cannot be read.
std::vector<uint8_t> pageFile(const std::string& path)
{
    Platform::Kernel& kernel = Platform::current();
    std::vector<uint8_t> bytes;
    const int fd = kernel.open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return bytes;
    bytes.resize(LargestPage);
    std::size_t got = 0;
    while (got < LargestPage) {
        const ssize_t read = kernel.read(fd, bytes.data() + got, LargestPage - got);
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0)
            break;
        got += static_cast<std::size_t>(read);
    }
    kernel.close(fd);
    bytes.resize(got);
    return bytes;
}

// The sysfs folder a handle's field UniqueKey names; "" for one that
// names none.
std::string sysfsFolderOf(const std::string& handle)
{
    const std::string folder = Core::SysMod::handleField(handle, Core::SysMod::HandleField::UniqueKey);
    const std::string sysfs = Platform::path("/sys/");
    if (folder.compare(0, sysfs.size(), sysfs) != 0 || folder.find("/../") != std::string::npos)
        return std::string();
    return folder;
}

} // namespace

bool sameKernelFolder(const std::string& handle, const std::string& other)
{
    const std::string folder = sysfsFolderOf(handle), otherFolder = sysfsFolderOf(other);
    return folder.empty() || otherFolder.empty() || folder == otherFolder;
}

KernelUnitIdentity kernelUnitIdentityOf(const std::string& handle)
{
    KernelUnitIdentity identity;
    const std::string folder = sysfsFolderOf(handle);
    if (folder.empty())
        return identity;
    // An NVMe namespace keeps no SCSI pages: the driver names it and its
    // controller in their attributes.
    if (Core::SysMod::handleField(handle, Core::SysMod::HandleField::DriverName) == "nvme") {
        identity.serialNumber = VolumeAttribute::read(folder + "/device", "serial");
        identity.namespaceName = VolumeAttribute::read(folder, "wwid");
        return identity;
    }
    const std::string unit = folder + "/device/";
    identity.serialNumber = Core::SysMod::serialNumberOf(pageFile(unit + "vpd_pg80"));
    const std::vector<uint8_t> identification = pageFile(unit + "vpd_pg83");
    identity.designator = unitIdentifierAmong(identificationDescriptorsOf(identification.data(), identification.size()));
    return identity;
}

} // namespace Discovery
} // namespace SysMod
} // namespace Interface
