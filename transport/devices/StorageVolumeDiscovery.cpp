#include "transport/devices/StorageVolumeDiscovery.h"

#include "platform/DiskUse.h"
#include "platform/Kernel.h"
#include "transport/handles/DeviceHandle.h"
#include "transport/passthrough/OpenDeviceNode.h"
#include "transport/handles/StorageAdapterType.h"
#include "transport/cache/UnansweredDevices.h"
#include "transport/devices/VolumeAttributes.h"
#include "transport/scsi/VpdInquiry.h"
#include "transport/records/ata/AtaIdentifyLayout.h"
#include "common/bytes/WireBytes.h"

#include <cstdio>
#include <linux/cciss_ioctl.h>
#include <linux/hdreg.h>

namespace Interface {
namespace SysMod {
namespace Discovery {

using namespace Core::SysMod;
using Common::WireBytes;
namespace Attribute = VolumeAttribute;

namespace {

constexpr std::size_t AtaIdentifyLength = StructureLayouts::AtaIdentifyLayout::RecordSize;
constexpr uint8_t SerialNumberPage = 0x80;
constexpr const StructureLayout::Member& Serial = StructureLayouts::AtaIdentifyLayout::field("SerialNumber");

using Record = std::string[HandleFieldCount];

// "/dev/" and the block device's name with its first "!" as "/".
std::string nodeOf(const std::string& name)
{
    std::string node = name;
    const std::string::size_type bang = node.find('!');
    if (bang != std::string::npos)
        node[bang] = '/';
    return "/dev/" + node;
}

// True when `path` is `folder` or lies below it.
bool isBelow(const std::string& path, const std::string& folder)
{
    if (folder.empty() || path.compare(0, folder.size(), folder) != 0)
        return false;
    return path.size() == folder.size() || path[folder.size()] == '/' || folder.back() == '/';
}

bool isEmptyOrRemovable(const std::string& folder, bool keepRemovable)
{
    if (Attribute::exists(folder, "size") && Attribute::read(folder, "size") == "0")
        return true;
    return !keepRemovable && Attribute::exists(folder, "removable") && Attribute::read(folder, "removable") == "1";
}

std::string padded(const std::string& text, std::size_t width)
{
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// Whether the kernel uses the disk (a file system on it or a partition
// mounted under any name, a device holding it, swap on it, or a swap area
// /etc/fstab lists there, active or not), which needs no open node; where
// the kernel's answers cannot be read its use is unknown.
std::string kernelUse(const std::string& nodePath)
{
    switch (Platform::diskUse(nodePath, true).state) {
    case Platform::DiskUse::State::InUse:
        return "YES";
    case Platform::DiskUse::State::Unused:
        return "NO";
    case Platform::DiskUse::State::Unknown:
        break;
    }
    return "UNKNOWN";
}

// The cciss driver counts the opens of a logical unit (the asker's among
// them); where it answers, that count decides. A node that will not open
// (a unit set offline) or a driver that does not answer leaves the
// kernel's tables to judge.
std::string inUse(OpenDeviceNode& node, const Record& adapter, const std::string& nodePath)
{
    if (node.isOpen() && adapter[HandleField::DeviceType] == "ARRAY_CONTROLLER" &&
        adapter[HandleField::DriverName] == "cciss") {
        LogvolInfo_struct info = {};
        unsigned int error = 0;
        if (SendIOCTL(node.fd, static_cast<int>(CCISS_GETLUNINFO), &info, error))
            return info.num_opens < 2 ? "NO" : "YES";
    }
    return kernelUse(nodePath);
}

// The world-wide name of the IDENTIFY data: its four words in order, each
// high byte first.
std::string worldWideName(const WireBytes& identify)
{
    const StructureLayout::Member& name = StructureLayouts::AtaIdentifyLayout::field("WorldWideName");
    std::string text;
    for (std::size_t at = name.offset; at < name.end(); at += 2) {
        char digits[8];
        std::snprintf(digits, sizeof digits, "%02X%02X", identify.u8(at + 1), identify.u8(at));
        text += digits;
    }
    return text;
}

struct Identity {
    bool scsiAnswered = false;
    bool ata = false;
};

// An NVMe namespace takes its serial and model from its controller's sysfs
// folder: current kernels refuse SCSI commands on NVMe block nodes.
void identifyNvme(const std::string& controllerFolder, Record& volume)
{
    const std::string serial = Attribute::read(controllerFolder, "serial");
    if (!serial.empty())
        volume[HandleField::SerialNumber] = serial;
    const std::string model = Attribute::read(controllerFolder, "model");
    if (!model.empty())
        volume[HandleField::Model] = model;
    if (volume[HandleField::VolumeIdentifier].empty())
        volume[HandleField::VolumeIdentifier] = volume[HandleField::NodePath];
}

Identity identify(OpenDeviceNode& node, const Record& adapter, Record& volume)
{
    Identity identity;
    const std::string& nodePath = volume[HandleField::NodePath];
    const std::string& address = volume[HandleField::Address];
    if (timedOutInThisPass(nodePath, address))
        return identity;
    InquiryTarget target;
    target.kind = StorageAdapterGeneric;
    target.deviceKind = "STORAGE_VOLUME";
    std::vector<uint8_t> pages;
    uint32_t error = 0;
    const bool listed = inquireVpdPage(node, target, 0x00, pages, error);
    noteCommandError(nodePath, address, error);
    if (timedOutInThisPass(nodePath, address))
        return identity;
    if (listed) {
        identity.scsiAnswered = true;
        for (uint8_t page : supportedVpdPages(pages)) {
            std::vector<uint8_t> serial;
            if (page != SerialNumberPage)
                continue;
            const bool read = inquireVpdPage(node, target, SerialNumberPage, serial, error);
            noteCommandError(nodePath, address, error);
            if (read) {
                const std::string text = serialNumberOf(serial);
                if (!text.empty())
                    volume[HandleField::SerialNumber] = text;
                break;
            }
        }
        if (!volume[HandleField::VolumeIdentifier].empty())
            return identity;
    }
    const std::string& classCode = adapter[HandleField::ClassCode];
    const std::string subclass = classCode.size() >= 4 ? classCode.substr(2, 2) : "";
    if (subclass == "01" || subclass == "05" || subclass == "06") {
        unsigned char data[AtaIdentifyLength] = {};
        unsigned int ioctlError = 0;
        if (SendIOCTL(node.fd, HDIO_GET_IDENTITY, data, ioctlError)) {
            identity.ata = true;
            const Common::WireBytes words(data, sizeof data);
            if (volume[HandleField::SerialNumber].empty())
                volume[HandleField::SerialNumber] = Common::Trim(
                    std::string(reinterpret_cast<char*>(data + Serial.offset), Serial.size));
            const std::string wwn = worldWideName(words);
            if (volume[HandleField::VolumeIdentifier].empty() && wwn != "0000000000000000")
                volume[HandleField::VolumeIdentifier] = wwn;
        }
    }
    return identity;
}

std::string interfaceText(const Record& adapter, Record& volume, const Identity& identity)
{
    const std::string& type = adapter[HandleField::DeviceType];
    if (type == "ARRAY_CONTROLLER")
        return "RAID";
    if (type == "CSMI_HBA")
        return "SCSI";
    if (adapter[HandleField::DriverName] == "nvme") {
        volume[HandleField::AdapterKind] = adapterKindText(StorageAdapterGeneric);
        return "NVME";
    }
    if (identity.scsiAnswered)
        return "SCSIPT";
    return identity.ata ? "ATA" : "OTHER";
}

} // namespace

unsigned DiscoverStorageVolumes(const std::string& adapterInfo, Common::list<std::string>& volumes)
{
    RefreshPartitionMountMap();
    Record adapter;
    toPropertyTable(adapterInfo, adapter);
    const std::string& driver = adapter[HandleField::DriverName];
    const std::string pattern = driver == "cciss" ? "cciss*" : driver == "nvme" ? "nvme*" : "*";
    FMDirectory blocks(Platform::path("/sys/block"));
    Common::list<FMItem> entries;
    blocks.FindChildren(pattern, entries, false, false);

    unsigned count = 0;
    for (FMItem& entry : entries) {
        if (!entry.UpdateStatInfo(true))
            continue;
        std::string path = entry.canonicalName();
        const bool keepRemovable = driver == "aacraid";
        const bool olderLayout = entry.isDirectory();
        if (entry.isSymbolicLink() || olderLayout) {
            if (isEmptyOrRemovable(entry.path, keepRemovable))
                continue;
            if (olderLayout) {
                FMDirectory folder(entry.path);
                const std::string device = folder.FindFirstChild("device", false);
                if (!device.empty())
                    path = FMItem(device).canonicalName();
            }
        }
        if (path.empty() || !isBelow(path, adapter[HandleField::UniqueKey]))
            continue;

        Record volume;
        volume[HandleField::UniqueKey] = path;
        volume[HandleField::DriverName] = driver;
        volume[HandleField::NodePath] = nodeOf(entry.baseName());
        volume[HandleField::AccessName] = volume[HandleField::NodePath];
        const std::string deviceFolder = olderLayout ? path : FMItem(path + "/device").canonicalName();
        FMItem deviceItem(deviceFolder);
        if (deviceFolder.empty() || !deviceItem.UpdateStatInfo(true))
            continue;

        std::string uniqueId = Attribute::read(deviceFolder, "unique_id");
        if (driver == "aacraid" && uniqueId == std::string(32, '0'))
            uniqueId.clear();
        volume[HandleField::VolumeIdentifier] = uniqueId;
        const std::string vendor = Attribute::read(deviceFolder, "vendor");
        const std::string model = Attribute::read(deviceFolder, "model");
        volume[HandleField::Model] = !vendor.empty() && !model.empty() ? padded(vendor, 8) + model
                                                                : volume[HandleField::NodePath];

        Identity identity;
        {
            OpenDeviceNode node(volume, true); // reads only
            // A unit the kernel lists but will not open (one its error
            // handling set offline) cannot be reached: noted as one that did
            // not answer, so that its volume and drive are judged so.
            if (!node.isOpen())
                noteCommandError(volume[HandleField::NodePath], volume[HandleField::Address], node.error);
            volume[HandleField::InUse] = inUse(node, adapter, volume[HandleField::NodePath]);
            if (node.isOpen() && driver != "nvme")
                identity = identify(node, adapter, volume);
        }
        if (driver == "nvme")
            identifyNvme(deviceFolder, volume);
        volume[HandleField::InterfaceType] = interfaceText(adapter, volume, identity);
        // A disk behind a plain adapter is reached as its adapter is (SG_IO):
        // its handle names that kind rather than none.
        if (volume[HandleField::AdapterKind].empty() && adapter[HandleField::DeviceType] == "DUMB_HBA")
            volume[HandleField::AdapterKind] = adapter[HandleField::AdapterKind];
        volumes.push_back(toDeviceInfo(volume));
        ++count;
    }
    return count;
}

} // namespace Discovery
} // namespace SysMod
} // namespace Interface
