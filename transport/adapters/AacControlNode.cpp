#include "transport/adapters/AacControlNode.h"

#include "common/streams/UnansweredDeviceList.h"
#include "common/text/Conversion.h"
#include "platform/Kernel.h"
#include "transport/records/aacraid/AacAdapterInfoLayout.h"
#include "common/records/aacraid/AacFibLayout.h"
#include "common/records/aacraid/AacIoctlNumbers.h"
#include "common/records/aacraid/AacRevisionLayout.h"
#include "transport/passthrough/AacPassthrough.h"
#include "transport/files/FMRegularFile.h"
#include "transport/passthrough/OpenDeviceNode.h"
#include "transport/TransportLog.h"
#include "common/bytes/WireBytes.h"

#include <cstdio>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <vector>

namespace Core {
namespace SysMod {

namespace {

constexpr int Mask = LogMask::Discovery;

bool isAacraidHost(unsigned host)
{
    FMRegularFile procName(Platform::path("/sys/class/scsi_host/host" + std::to_string(host) + "/proc_name"));
    return Common::Trim(procName.ReadLine()) == "aacraid";
}

// The leading number of the first line of /proc/devices naming "aac";
// `unreadable` when there is no /proc/devices to read (no /proc mounted).
bool aacMajor(unsigned& major, bool& unreadable)
{
    FMRegularFile devices(Platform::path("/proc/devices"));
    unreadable = !devices.FindOpen() || devices.file == nullptr;
    if (unreadable)
        return false;
    std::string line;
    while (devices.NextLine(line)) {
        if (line.find("aac") != std::string::npos) {
            major = Conversion::toNumber<unsigned>(line);
            return true;
        }
    }
    return false;
}

enum class NodeState { Missing, Ours, Stale, Foreign };

NodeState stateOf(const std::string& path, unsigned major, unsigned minor)
{
    struct stat info;
    if (Platform::current().lstat(path, info) != 0)
        return NodeState::Missing;
    if (!S_ISCHR(info.st_mode))
        return NodeState::Foreign; // a file, link or folder of someone else's
    if (::major(info.st_rdev) == major && ::minor(info.st_rdev) == minor)
        return NodeState::Ours;
    return NodeState::Stale;
}

} // namespace

bool GetAACNodeName(FMDirectory& directory, std::string& node)
{
    const std::string host = directory.FindFirstChild("host*", false);
    if (host.empty()) {
        transportLog(Mask, "GetAACNodeName SCSI hostXX file not found under base dir: %s", directory.path.c_str());
        return false;
    }
    const unsigned hostNumber = Conversion::toNumber<unsigned>(FMItem::baseName(host).substr(4));
    unsigned minor = 0;
    for (unsigned i = 0; i < hostNumber; ++i)
        if (isAacraidHost(i))
            ++minor;
    node = "/dev/aac" + std::to_string(minor);

    unsigned major = 0;
    bool unreadable = false;
    if (!aacMajor(major, unreadable)) {
        transportLog(Mask, "GetAACNodeName device major number not found for aac driver");
        // Only /proc/devices tells the driver's number, which the node is
        // checked against (or made with): without /proc the controller
        // cannot be reached, and the listing made without it says so.
        if (unreadable)
            Common::noteUnansweredDevice(node + " (no /proc/devices)");
        return false;
    }
    Platform::Kernel& kernel = Platform::current();
    const std::string path = Platform::path(node);
    NodeState state = stateOf(path, major, minor);
    if (state == NodeState::Stale) {
        kernel.unlink(path);
        state = NodeState::Missing;
    }
    if (state == NodeState::Missing) {
        const bool made = kernel.mknod(path, S_IFCHR, makedev(major, minor)) == 0;
        state = stateOf(path, major, minor);
        transportLog(Mask, "GetAACNodeName Created Node:%s, Major/Minor:%d/%d, Result: %s", node.c_str(),
                     static_cast<int>(major), static_cast<int>(minor),
                     made && state == NodeState::Ours ? "succeeded" : "failed");
    }
    if (state != NodeState::Ours) {
        transportLog(Mask, "GetAACNodeName Bad Node:%s, Major/Minor:%d/%d, cannot be used", node.c_str(),
                     static_cast<int>(major), static_cast<int>(minor));
        return false;
    }
    return true;
}

constexpr auto FibData = StructureLayouts::AacLayout::Fib::at("Data");
constexpr auto FibDataWidth = StructureLayouts::AacLayout::Fib::field("Data").size;
constexpr auto AdapterInfoOptions = StructureLayouts::AacLayout::AdapterInfo::at("Options");
constexpr auto SupplementAdapterInfoVirtualDeviceBus = StructureLayouts::AacLayout::SupplementAdapterInfo::at("VirtualDeviceBus");
constexpr auto SupplementAdapterInfoVirtualDeviceTarget = StructureLayouts::AacLayout::SupplementAdapterInfo::at("VirtualDeviceTarget");
constexpr auto SupplementAdapterInfoVirtualDeviceLun = StructureLayouts::AacLayout::SupplementAdapterInfo::at("VirtualDeviceLun");
constexpr auto RevisionMajor = StructureLayouts::AacLayout::Revision::at("Major");
constexpr auto RevisionDash = StructureLayouts::AacLayout::Revision::at("Dash");
constexpr auto RevisionMinor = StructureLayouts::AacLayout::Revision::at("Minor");
constexpr auto RevisionBuild = StructureLayouts::AacLayout::Revision::at("Build");

bool GetSISAdapterInfo(std::string (&table)[HandleFieldCount])
{
    OpenDeviceNode node(table, true); // reads only
    if (!node.isOpen()) {
        transportLog(Mask, "Could not open device node");
        return false;
    }
    std::vector<unsigned char> fib(StructureLayouts::AacLayout::Fib::LargeRecordSize, 0);
    const Common::WireBytes data(fib.data() + FibData, FibDataWidth);
    unsigned int error = 0;
    prepareFib2(fib.data(), StructureLayouts::AacLayout::FibCommand::RequestAdapterInfo);
    if (!SendFIB2(node, fib.data(), error)) {
        transportLog(Mask, "SendFIB Failed");
        return false;
    }
    if ((data.le32(AdapterInfoOptions) & StructureLayouts::AacLayout::AdapterInfo::SupplementalInfoFlag) == 0) {
        transportLog(Mask, "Supplemental adapter info flag not found");
        return false;
    }
    prepareFib2(fib.data(), StructureLayouts::AacLayout::FibCommand::RequestSupplementAdapterInfo);
    if (!SendFIB2(node, fib.data(), error)) {
        transportLog(Mask, "Error in supplemental adapter info FIB");
        return false;
    }
    const uint16_t bus = data.le16(SupplementAdapterInfoVirtualDeviceBus);
    const uint16_t target = data.le16(SupplementAdapterInfoVirtualDeviceTarget);
    const uint16_t lun = data.le16(SupplementAdapterInfoVirtualDeviceLun);
    const std::string address = "SCSI:" + std::to_string(bus) + ":" + std::to_string(target) + ":" + std::to_string(lun);
    table[HandleField::Address] = address;
    table[HandleField::ParentAddress] = address;

    unsigned char revision[StructureLayouts::AacLayout::Revision::RecordSize] = {};
    if (SendIOCTL(node.fd, StructureLayouts::AacLayout::MiniportRevCheck, revision, error)) {
        const Common::WireBytes record(revision, sizeof revision);
        char text[64];
        std::snprintf(text, sizeof text, "%d.%d.%d.%d\n", record.u8(RevisionMajor),
                      record.u8(RevisionMinor), record.u8(RevisionDash),
                      static_cast<int>(record.le32(RevisionBuild)));
        table[HandleField::DriverVersion] = text;
    } else {
        transportLog(Mask, "Error calling Rev. Check IOCTL");
    }
    return bus != 0 || target != 0 || lun != 0;
}

} // namespace SysMod
} // namespace Core
