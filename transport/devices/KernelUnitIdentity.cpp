#include "transport/devices/KernelUnitIdentity.h"

#include "platform/Kernel.h"
#include "transport/handles/DeviceHandle.h"
#include "transport/handles/DeviceHandleFields.h"
#include "transport/devices/VolumeAttributes.h"
#include "transport/scsi/DeviceIdentificationPages.h"
#include "transport/scsi/VpdInquiry.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace Interface {
namespace SysMod {
namespace Discovery {

namespace {

// A VPD page is at most its 4-byte header and 65535 bytes.
constexpr std::size_t LargestPage = 4 + 0xFFFF;

std::vector<uint8_t> pageFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::vector<uint8_t> bytes;
    if (!file)
        return bytes;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (bytes.size() > LargestPage)
        bytes.resize(LargestPage);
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
