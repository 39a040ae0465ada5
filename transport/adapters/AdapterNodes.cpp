#include "transport/adapters/AdapterNodes.h"

#include "common/text/Conversion.h"
#include "transport/adapters/AacControlNode.h"
#include "transport/handles/DeviceHandle.h"
#include "transport/files/FMRegularFile.h"
#include "transport/files/FMSymLink.h"
#include "transport/passthrough/OpenDeviceNode.h"
#include "transport/scsi/VpdInquiry.h"
#include "transport/TransportLog.h"

#include <cstdio>
#include <linux/cciss_ioctl.h>

namespace Interface {
namespace SysMod {
namespace Discovery {

using namespace Core::SysMod;

namespace {

constexpr std::size_t BlockPrefixLength = 12; // "block:cciss!"

std::string childName(FMDirectory& directory, const std::string& pattern)
{
    const std::string found = directory.FindFirstChild(pattern, false);
    return found.empty() ? found : FMItem::baseName(found);
}

// A cciss logical drive's node: disk0/block:cciss!cNd0 or ccissN/cNd0.
bool ccissNode(FMDirectory& directory, std::string& node)
{
    const std::string disk = directory.FindFirstChild("disk0", false);
    if (!disk.empty()) {
        FMDirectory diskDirectory(disk);
        const std::string block = childName(diskDirectory, "block:cciss!c*d0");
        if (block.size() > BlockPrefixLength) {
            node = "/dev/cciss/" + block.substr(BlockPrefixLength);
            return true;
        }
        return false;
    }
    const std::string cciss = directory.FindFirstChild("cciss*", false);
    if (cciss.empty())
        return false;
    FMDirectory ccissDirectory(cciss);
    const std::string drive = childName(ccissDirectory, "c*d0");
    if (drive.empty())
        return false;
    node = "/dev/cciss/" + drive;
    return true;
}

// The first of the entries whose SCSI device (the folder holding it) is a
// storage-array controller.
bool isArrayControllerDevice(const FMItem& entry)
{
    FMRegularFile type(entry.dirName() + "/type");
    return type.ReadLine().compare(0, 2, "12") == 0;
}

bool genericNode(FMDirectory& directory, std::string& node)
{
    Common::list<FMItem> entries;
    directory.FindChildren("scsi_generic", entries, true, false);
    if (!entries.empty()) {
        for (const FMItem& entry : entries) {
            if (!isArrayControllerDevice(entry))
                continue;
            FMDirectory generic(entry.path);
            const std::string sg = childName(generic, "sg*");
            if (sg.empty())
                return false;
            node = "/dev/" + sg;
            return true;
        }
        return false;
    }
    directory.FindChildren("generic", entries, true, false);
    for (const FMItem& entry : entries) {
        if (!isArrayControllerDevice(entry))
            continue;
        FMSymLink link(entry.path);
        const std::string target = FMItem::baseName(link.ReadLink());
        if (target.compare(0, 2, "sg") != 0)
            return false;
        node = "/dev/" + target;
        return true;
    }
    return false;
}

// Current kernels: the PCI function holds nvme/nvmeN, the controller's
// character device /dev/nvmeN.
bool nvmeClassNode(FMDirectory& directory, std::string& node)
{
    const std::string nvme = directory.FindFirstChild("nvme", false);
    if (nvme.empty())
        return false;
    FMDirectory nvmeDirectory(nvme);
    const std::string name = childName(nvmeDirectory, "nvme*");
    if (name.empty())
        return false;
    node = "/dev/" + name;
    return true;
}

// Older kernels: the PCI function holds block/nvmeNnM.
bool nvmeNode(FMDirectory& directory, std::string& node)
{
    const std::string block = directory.FindFirstChild("block", false);
    if (block.empty())
        return nvmeClassNode(directory, node);
    FMDirectory blockDirectory(block);
    const std::string name = childName(blockDirectory, "nvme*");
    if (name.empty())
        return false;
    // nvme0n1 is namespace 1 of controller nvme0.
    const std::string::size_type last = name.rfind('n');
    node = "/dev/" + (last != std::string::npos && last > 3 ? name.substr(0, last) : name);
    return true;
}

void readDriverVersion(OpenDeviceNode& node, std::string (&record)[HandleFieldCount])
{
    unsigned int error = 0;
    uint32_t version = 0;
    if (SendIOCTL(node.fd, static_cast<int>(CCISS_GETDRIVVER), &version, error)) {
        char text[32];
        std::snprintf(text, sizeof text, "%d.%d.%d", static_cast<int>(version >> 16),
                      static_cast<int>((version >> 8) & 0xFF), static_cast<int>(version & 0xFF));
        record[HandleField::DriverVersion] = text;
    }
    cciss_pci_info_struct pci = {};
    if (SendIOCTL(node.fd, static_cast<int>(CCISS_GETPCIINFO), &pci, error)) {
        char text[16];
        std::snprintf(text, sizeof text, "%04X%02X%02X%02X", pci.domain, pci.bus, pci.dev_fn >> 3, pci.dev_fn & 7);
        record[HandleField::PciLocation] = text;
    }
}

void readSerialNumber(OpenDeviceNode& node, std::string (&record)[HandleFieldCount])
{
    InquiryTarget target;
    target.kind = StorageAdapterBmic;
    target.address = record[HandleField::Address];
    target.parentAddress = record[HandleField::ParentAddress];
    target.deviceKind = "ARRAY_CONTROLLER";
    std::vector<uint8_t> page;
    uint32_t error = 0;
    if (!inquireVpdPage(node, target, 0x80, page, error)) {
        transportLog(LogMask::Discovery, "SCSI Inquiry command failed. Code: %d. BaseID: %s. Node: %s",
                     static_cast<int>(error), record[HandleField::UniqueKey].c_str(),
                     record[HandleField::NodePath].c_str());
        return;
    }
    const std::string serial = serialNumberOf(page);
    if (!serial.empty())
        record[HandleField::SerialNumber] = serial;
}

} // namespace

bool GetDeviceNodeName(FMDirectory& directory, const std::string& driver, std::string (&record)[HandleFieldCount])
{
    std::string node;
    if (driver == "nvme") {
        if (!nvmeNode(directory, node))
            return false;
        record[HandleField::NodePath] = node;
        return true;
    }
    bool found = false;
    if (driver == "cciss" && ccissNode(directory, node)) {
        record[HandleField::NodePath] = node;
        found = true;
    }
    if (genericNode(directory, node)) {
        record[HandleField::NodePath] = node;
        found = true;
    }
    return found;
}

bool ProcessCandidateBrisnel(std::string (&record)[HandleFieldCount], Common::list<std::string>& controllers,
                             EnStorageAdapterType kind)
{
    record[HandleField::Status] = "OK";
    if (kind == StorageAdapterAac) {
        FMDirectory directory(record[HandleField::UniqueKey]);
        std::string node;
        if (!GetAACNodeName(directory, node))
            return false;
        record[HandleField::NodePath] = node;
        if (!GetSISAdapterInfo(record))
            return false;
    } else if (kind == StorageAdapterBmic) {
        OpenDeviceNode node(record, true); // reads only
        if (!node.isOpen()) {
            transportLog(LogMask::Discovery, "Unable to open node for Brisnel. BaseID: %s. Node: %s",
                         record[HandleField::UniqueKey].c_str(), record[HandleField::NodePath].c_str());
            return false;
        }
        readDriverVersion(node, record);
        readSerialNumber(node, record);
    } else {
        return false;
    }
    record[HandleField::Slot] = "UNKNOWN";
    transportLog(LogMask::Discovery, "Discovered Brisnel Controller. BaseID: %s. Node: %s. Driver ID: %s",
                 record[HandleField::UniqueKey].c_str(), record[HandleField::NodePath].c_str(),
                 record[HandleField::DriverName].c_str());
    controllers.push_back(toDeviceInfo(record));
    return true;
}

} // namespace Discovery
} // namespace SysMod
} // namespace Interface
