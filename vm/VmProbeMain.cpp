// veldran-vm-probe: run inside a virtual machine on a real Linux kernel, it
// walks the host's storage adapters and volumes through the transport layer
// over the shipped Linux platform, then builds the device tree by the
// framework's discovery and prints its drives and volumes; one line per
// finding, which scripts/vm-test compares against the disks it gave the
// machine and against the guest's sysfs.
//
// Lines: "<what> <key>=<value> ..." with values that hold no spaces (spaces
// inside a value are printed as '_').
#include "RaidModel/Implementation/Qor/objects/physical/QorDiskProbe.h"
#include "core/devicemodel/Device.h"
#include "core/entry/ModuleInitialization.h"
#include "core/devicemodel/ModRoot.h"
#include "operations/discovery/module/StorageModule.h"
#include "platform/Kernel.h"
#include "schema/drives/NonBrisnelPhysicalDrive.h"
#include "transport/passthrough/CommandEntryPoints.h"
#include "transport/handles/DeviceHandle.h"
#include "transport/devices/DeviceIterators.h"
#include "transport/devices/NvmeNamespaceId.h"
#include "transport/devices/StorageAdapterIterator.h"
#include "transport/devices/StorageVolumeDiscovery.h"
#include "transport/records/ata/AtaIdentifyLayout.h"
#include "common/records/InquiryCdbLayout.h"
#include "common/records/NormalisedSense.h"
#include "common/bytes/WireBytes.h"
#include "common/streams/UnansweredDeviceList.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

using namespace Interface::SysMod::Command;
using namespace Interface::SysMod::Discovery;
using Core::SysMod::handleField;
using Common::WireBytes;
namespace Field = Core::SysMod::HandleField;

namespace {

std::string word(std::string text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0'))
        text.pop_back();
    std::size_t first = text.find_first_not_of(' ');
    text = first == std::string::npos ? std::string() : text.substr(first);
    for (char& c : text)
        if (c == ' ' || c == '\t' || c == '\n' || static_cast<unsigned char>(c) < 0x20)
            c = '_';
    return text.empty() ? "-" : text;
}

std::string bytesText(const Common::WireBytes& bytes, std::size_t at, std::size_t length)
{
    if (!bytes.has(at, length))
        return "-";
    return word(std::string(reinterpret_cast<const char*>(bytes.data() + at), length));
}

// ATA strings hold two characters per word, the first in the high byte.
std::string ataText(const unsigned char* identify, const StructureLayout::Member& field)
{
    std::string text;
    for (std::size_t at = field.offset; at < field.end(); at += 2) {
        text += static_cast<char>(identify[at + 1]);
        text += static_cast<char>(identify[at]);
    }
    return word(text);
}

std::string hex(const unsigned char* data, std::size_t length)
{
    std::string text;
    char digits[4];
    for (std::size_t i = 0; i < length; ++i) {
        std::snprintf(digits, sizeof digits, "%02x", data[i]);
        text += digits;
    }
    return text;
}

bool scsiIn(const std::string& handle, std::vector<unsigned char> cdb, std::vector<unsigned char>& data)
{
    SCSIRequest request;
    unsigned char sense[32] = {};
    request.transfer = TransferIn;
    request.cdb = cdb.data();
    request.cdbLength = static_cast<uint8_t>(cdb.size());
    request.data = data.data();
    request.dataLength = static_cast<uint32_t>(data.size());
    request.sense = sense;
    request.senseLength = sizeof sense;
    const bool sent = SendSCSICommand(handle, request);
    return sent && request.scsiStatus == 0;
}

// INQUIRY of the standard data (page 0 without `vpd`) or of a vital
// product data page, as long as `data` is.
bool inquiryIn(const std::string& handle, bool vpd, uint8_t page, std::vector<unsigned char>& data)
{
    const StructureLayouts::InquiryCdbLayout::Cdb cdb =
        StructureLayouts::InquiryCdbLayout::build(vpd, page, static_cast<uint16_t>(data.size()));
    return scsiIn(handle, std::vector<unsigned char>(cdb.begin(), cdb.end()), data);
}

void probeScsi(const std::string& node, const std::string& handle)
{
    std::vector<unsigned char> inquiry(96, 0);
    if (inquiryIn(handle, false, 0, inquiry)) {
        const Common::WireBytes page(inquiry.data(), inquiry.size());
        std::printf("inquiry node=%s vendor=%s product=%s\n", node.c_str(), bytesText(page, 8, 8).c_str(),
                    bytesText(page, 16, 16).c_str());
    } else {
        std::printf("inquiry node=%s failed\n", node.c_str());
    }
    std::vector<unsigned char> serial(255, 0);
    if (inquiryIn(handle, true, 0x80, serial)) {
        const Common::WireBytes page(serial.data(), serial.size());
        std::printf("vpd80 node=%s serial=%s\n", node.c_str(), bytesText(page, 4, page.u8(3)).c_str());
    }
    std::vector<unsigned char> identification(255, 0);
    if (inquiryIn(handle, true, 0x83, identification)) {
        const Common::WireBytes page(identification.data(), identification.size());
        std::size_t at = 4;
        const std::size_t end = std::min<std::size_t>(4 + page.be16(2), page.size());
        std::string naa = "-";
        while (at + 4 <= end) {
            const std::size_t length = page.u8(at + 3);
            if (at + 4 + length > end)
                break;
            if ((page.u8(at + 1) & 0x0F) == 3 && (page.u8(at + 1) & 0x30) == 0 && length >= 8)
                naa = hex(page.data() + at + 4, length);
            at += 4 + length;
        }
        std::printf("vpd83 node=%s naa=%s\n", node.c_str(), naa.c_str());
    }
    std::vector<unsigned char> capacity(32, 0);
    if (scsiIn(handle, {0x9E, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 32, 0, 0}, capacity)) {
        const Common::WireBytes answer(capacity.data(), capacity.size());
        const unsigned long long blocks = ((static_cast<unsigned long long>(answer.be32(0)) << 32) | answer.be32(4)) + 1;
        std::printf("capacity16 node=%s blocks=%llu blocksize=%u\n", node.c_str(), blocks, answer.be32(8));
    }
}

static constexpr const auto& AtaIdentifyModelNumber = StructureLayouts::AtaIdentifyLayout::field("ModelNumber");
static constexpr const auto& AtaIdentifySerialNumber = StructureLayouts::AtaIdentifyLayout::field("SerialNumber");

void probeAta(const std::string& node, const std::string& handle)
{
    unsigned char identify[StructureLayouts::AtaIdentifyLayout::RecordSize] = {};
    unsigned char sense[64] = {};
    ATARequest request;
    request.transfer = TransferIn;
    request.registers[14] = 0xEC; // IDENTIFY DEVICE
    request.data = identify;
    request.dataLength = sizeof identify;
    request.sense = sense;
    request.senseLength = sizeof sense;
    if (SendATACommand(handle, request))
        std::printf("ata node=%s result=ok serial=%s model=%s\n", node.c_str(),
                    ataText(identify, AtaIdentifySerialNumber).c_str(),
                    ataText(identify, AtaIdentifyModelNumber).c_str());
    else {
        const StructureLayouts::Sense::NormalisedSense decoded = StructureLayouts::Sense::normalise(sense, sizeof sense);
        std::printf("ata node=%s result=refused sensekey=%u asc=%02x\n", node.c_str(), static_cast<unsigned>(decoded.key),
                    decoded.asc);
    }
}

// Identify (opcode 06h) of structure `cns` for namespace `namespaceId`,
// through the controller's node, into a 4096-byte buffer.
bool identify(const std::string& handle, uint32_t cns, uint32_t namespaceId, std::vector<unsigned char>& data)
{
    data.assign(4096, 0);
    NVMERequest request;
    request.command.opcode = 0x06;
    request.command.nsid = namespaceId;
    request.command.cdw10 = cns;
    request.command.addr = reinterpret_cast<uintptr_t>(data.data());
    request.command.data_len = static_cast<uint32_t>(data.size());
    request.data = data.data();
    request.dataLength = static_cast<uint32_t>(data.size());
    return SendNVMECommand(handle, request);
}

// Identify Namespace of the namespace behind each of the controller's
// block nodes, by the identifier the driver gives for that node.
void probeNamespaces(const std::string& handle)
{
    StorageVolumeIterator volumes(handle);
    for (const std::string& volume : volumes.volumes) {
        const std::string node = handleField(volume, Field::NodePath);
        uint32_t namespaceId = 0;
        std::vector<unsigned char> space;
        if (!GetNvmeNamespaceId(volume, namespaceId)) {
            std::printf("nvme-namespace node=%s nsid=failed\n", node.c_str());
        } else if (!identify(handle, 0, namespaceId, space)) {
            std::printf("nvme-namespace node=%s nsid=%u failed\n", node.c_str(), namespaceId);
        } else {
            const Common::WireBytes id(space.data(), space.size());
            const unsigned long long size = (static_cast<unsigned long long>(id.le32(4)) << 32) | id.le32(0);
            const unsigned format = id.u8(26) & 0x0F;
            const unsigned lbads = id.u8(128 + 4 * format + 2);
            std::printf("nvme-namespace node=%s nsid=%u blocks=%llu blocksize=%u\n", node.c_str(), namespaceId,
                        size, lbads < 32 ? 1u << lbads : 0u);
        }
    }
}

void probeNvme(const std::string& handle)
{
    const std::string node = handleField(handle, Field::NodePath);
    std::vector<unsigned char> controller;
    if (!identify(handle, 1, 0, controller)) {
        std::printf("nvme-controller node=%s failed\n", node.c_str());
        return;
    }
    const Common::WireBytes ctrl(controller.data(), controller.size());
    std::printf("nvme-controller node=%s serial=%s model=%s\n", node.c_str(), bytesText(ctrl, 4, 20).c_str(),
                bytesText(ctrl, 24, 40).c_str());
    probeNamespaces(handle);
}

void probeVolumes(const std::string& adapter)
{
    StorageVolumeIterator volumes(adapter);
    for (const std::string& volume : volumes.volumes) {
        const std::string node = handleField(volume, Field::NodePath);
        StorageVolumeInformation info;
        GetStorageVolumeInformation(volume, info);
        using Info = StorageVolumeInformation;
        std::printf("volume node=%s adapter=%s interface=%s kind=%s serial=%s description=%s size=%llu "
                    "logical=%llu physical=%llu\n",
                    node.c_str(), word(handleField(adapter, Field::DriverName)).c_str(),
                    word(handleField(volume, Field::InterfaceType)).c_str(),
                    word(handleField(volume, Field::AdapterKind)).c_str(),
                    word(handleField(volume, Field::SerialNumber)).c_str(),
                    word(handleField(volume, Field::Model)).c_str(),
                    (info.mask & Info::Size) ? static_cast<unsigned long long>(info.size) : 0ull,
                    (info.mask & Info::LogicalSectorSize) ? static_cast<unsigned long long>(info.logicalSectorSize)
                                                          : 0ull,
                    (info.mask & Info::PhysicalSectorSize) ? static_cast<unsigned long long>(info.physicalSectorSize)
                                                           : 0ull);
        const std::string interfaceType = handleField(volume, Field::InterfaceType);
        if (interfaceType == "SCSIPT" || interfaceType == "SCSI") {
            probeScsi(node, volume);
            probeAta(node, volume);
        }
    }
}

std::string value(const Core::Device& device, const char* name) { return word(device.getValueFor(name)); }

constexpr const char* DriveType = "ATTR_VALUE_TYPE_NON_BRISNEL_PHYSICAL_DRIVE";
constexpr const char* VolumeType = "ATTR_VALUE_TYPE_STORAGE_VOLUME";

// Every adapter, drive and volume below `device`, depth first.
void printTree(const Common::shared_ptr<Core::Device>& device)
{
    for (auto child = device->beginChild(); child != device->endChild(); ++child) {
        const Core::Device& found = **child;
        const std::string type = found.getValueFor("ATTR_NAME_TYPE");
        if (type == DriveType) {
            const auto& drive = dynamic_cast<const Schema::NonBrisnelPhysicalDrive&>(found);
            std::printf("tree-drive node=%s id=%s interface=%s serial=%s model=%s firmware=%s blocks=%s wwid=%s\n",
                        word(handleField(drive.ConcreteSCSIDevice::handle(), Field::NodePath)).c_str(),
                        word(drive.UniqueID()).c_str(),
                        value(found, "ATTR_NAME_INTERFACE").c_str(), value(found, "ATTR_NAME_SERIAL_NUMBER").c_str(),
                        value(found, "ATTR_NAME_DRIVE_MODEL").c_str(),
                        value(found, "ATTR_NAME_FIRMWARE_REVISION").c_str(),
                        value(found, "ATTR_NAME_TOTAL_BLOCKS").c_str(), value(found, "ATTR_NAME_WWID").c_str());
        } else if (type == "ATTR_VALUE_TYPE_HBA") {
            std::printf("tree-adapter id=%s bus=%s deviceid=%s\n", word(found.toString()).c_str(),
                        value(found, "ATTR_NAME_BUS_TYPE").c_str(), value(found, "ATTR_NAME_DEVICE_ID_HEX").c_str());
        } else if (type == VolumeType) {
            std::printf("tree-volume node=%s blocksize=%s native=%s blocks=%s\n",
                        value(found, "ATTR_NAME_DRIVE_ACCESS_NAME").c_str(), value(found, "ATTR_NAME_BLOCK_SIZE").c_str(),
                        value(found, "ATTR_NAME_NATIVE_BLOCK_SIZE").c_str(),
                        value(found, "ATTR_NAME_USEABLE_BLOCKS").c_str());
        }
        printTree(*child);
    }
}

// Every device of type `type` below `device`, depth first.
void collect(const Common::shared_ptr<Core::Device>& device, const char* type,
             std::vector<Common::shared_ptr<Core::Device>>& found)
{
    for (auto child = device->beginChild(); child != device->endChild(); ++child) {
        if ((*child)->getValueFor("ATTR_NAME_TYPE") == type)
            found.push_back(*child);
        collect(*child, type, found);
    }
}

bool among(const std::vector<Common::shared_ptr<Core::Device>>& devices, const Core::Device* device)
{
    for (const auto& earlier : devices)
        if (earlier.get() == device)
            return true;
    return false;
}

// The same tree again once `fstabLine` is added to /etc/fstab: each drive
// with its id and whether it is the object of the first pass, and each
// volume with whether it is in use now.
void probeAgain(const Common::shared_ptr<Core::Device>& root, const std::string& fstabLine)
{
    std::vector<Common::shared_ptr<Core::Device>> before;
    collect(root, DriveType, before);
    {
        std::ofstream fstab(Platform::path("/etc/fstab"), std::ios::app);
        fstab << fstabLine << "\n";
        if (!fstab) {
            std::printf("again-fstab status=failed\n");
            return;
        }
    }
    root->Reenumerate(Core::Device::ReenumeratePredicate());
    std::vector<Common::shared_ptr<Core::Device>> after;
    collect(root, DriveType, after);
    for (const auto& found : after) {
        const auto& drive = dynamic_cast<const Schema::NonBrisnelPhysicalDrive&>(*found);
        std::printf("again-drive node=%s id=%s same=%s\n",
                    word(handleField(drive.ConcreteSCSIDevice::handle(), Field::NodePath)).c_str(),
                    word(drive.UniqueID()).c_str(), among(before, found.get()) ? "yes" : "no");
    }
    StorageAdapterIterator adapters;
    for (const std::string& adapter : adapters.otherAdapterList) {
        StorageVolumeIterator volumes(adapter);
        for (const std::string& volume : volumes.volumes)
            std::printf("again-volume node=%s inuse=%s\n", word(handleField(volume, Field::NodePath)).c_str(),
                        word(handleField(volume, Field::InUse)).c_str());
    }
}

// The device tree as the program builds it: the framework's modules
// started and a re-enumeration from the root; with `fstabLine`, again
// after that line is added to /etc/fstab.
void probeDeviceTree(const std::string& fstabLine)
{
    Interface::KAVUMod::InitializeModule(false, false);
    Interface::StorageMod::InitializeModule();
    const Common::shared_ptr<Core::Device> root = (new Schema::ModRoot())->getDevicePtr();
    root->Reenumerate(Core::Device::ReenumeratePredicate());
    printTree(root);
    if (!fstabLine.empty())
        probeAgain(root, fstabLine);
}

// Each drive and volume of the tree after pass `pass`: the drive's id and
// blocks, the volume's key and block size, and whether it is the object of
// the first pass.
void printPass(int pass, const Common::shared_ptr<Core::Device>& root,
               const std::vector<Common::shared_ptr<Core::Device>>& firstDrives,
               const std::vector<Common::shared_ptr<Core::Device>>& firstVolumes)
{
    std::vector<Common::shared_ptr<Core::Device>> drives, volumes;
    collect(root, DriveType, drives);
    collect(root, VolumeType, volumes);
    for (const auto& found : drives) {
        const auto& drive = dynamic_cast<const Schema::NonBrisnelPhysicalDrive&>(*found);
        std::printf("pass-drive pass=%d node=%s id=%s blocks=%s same=%s\n", pass,
                    word(handleField(drive.ConcreteSCSIDevice::handle(), Field::NodePath)).c_str(),
                    word(drive.UniqueID()).c_str(), value(*found, "ATTR_NAME_TOTAL_BLOCKS").c_str(),
                    among(firstDrives, found.get()) ? "yes" : "no");
    }
    for (const auto& found : volumes)
        std::printf("pass-volume pass=%d node=%s key=%s blocksize=%s same=%s\n", pass,
                    value(*found, "ATTR_NAME_DRIVE_ACCESS_NAME").c_str(), word(found->toString()).c_str(),
                    value(*found, "ATTR_NAME_BLOCK_SIZE").c_str(), among(firstVolumes, found.get()) ? "yes" : "no");
}

// Two passes over the device tree and nothing else, each followed by the
// tree and how long it took: with a disk that answers no command, each
// pass may send it one command, and every other drive is listed as ever.
// With `between`, that shell command runs after the first pass (it may
// silence a controller).
void probePasses(const char* between)
{
    Interface::KAVUMod::InitializeModule(false, false);
    Interface::StorageMod::InitializeModule();
    const Common::shared_ptr<Core::Device> root = (new Schema::ModRoot())->getDevicePtr();
    std::vector<Common::shared_ptr<Core::Device>> firstDrives, firstVolumes;
    for (int pass = 1; pass <= 2; ++pass) {
        if (pass == 2 && between != nullptr) {
            std::fflush(stdout);
            std::printf("between status=%d\n", std::system(between));
        }
        const auto start = std::chrono::steady_clock::now();
        root->Reenumerate(Core::Device::ReenumeratePredicate());
        const auto took = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
        std::printf("pass %d\n", pass);
        std::printf("pass-time pass=%d seconds=%lld\n", pass, static_cast<long long>(took.count()));
        printTree(root);
        if (pass == 1) {
            collect(root, DriveType, firstDrives);
            collect(root, VolumeType, firstVolumes);
        }
        printPass(pass, root, firstDrives, firstVolumes);
    }
}

// Whether each volume is in use: as its record gives it, for every block
// device of the adapters (one that will not open among them), and as the
// device tree publishes it, for every volume of the tree.
void probeUses()
{
    StorageAdapterIterator adapters;
    for (const auto* list : {&adapters.nvmeDeviceList, &adapters.otherAdapterList})
        for (const std::string& adapter : *list) {
            StorageVolumeIterator volumes(adapter);
            for (const std::string& volume : volumes.volumes) {
                const std::string node = handleField(volume, Field::NodePath);
                std::printf("use-record node=%s inuse=%s\n", word(node).c_str(),
                            word(handleField(volume, Field::InUse)).c_str());
                // The firmware-API family's mount-point text of the same
                // disk, as a logical drive presented as it would read.
                std::printf("use-firmware node=%s mount=%s\n", word(node).c_str(),
                            word(qorUnixMountPoint(node)).c_str());
            }
        }
    Interface::KAVUMod::InitializeModule(false, false);
    Interface::StorageMod::InitializeModule();
    const Common::shared_ptr<Core::Device> root = (new Schema::ModRoot())->getDevicePtr();
    root->Reenumerate(Core::Device::ReenumeratePredicate());
    std::vector<Common::shared_ptr<Core::Device>> volumes;
    collect(root, VolumeType, volumes);
    for (const auto& found : volumes)
        std::printf("use-tree node=%s inuse=%s\n", value(*found, "ATTR_NAME_DRIVE_ACCESS_NAME").c_str(),
                    value(*found, "ATTR_NAME_VOLUME_IN_USE").c_str());
}

void printAdapter(const char* list, const std::string& adapter)
{
    std::printf("adapter list=%s driver=%s kind=%s type=%s node=%s\n", list,
                word(handleField(adapter, Field::DriverName)).c_str(),
                word(handleField(adapter, Field::AdapterKind)).c_str(),
                word(handleField(adapter, Field::DeviceType)).c_str(),
                word(handleField(adapter, Field::NodePath)).c_str());
}

} // namespace

// With an argument, that line is added to /etc/fstab after the first
// pass over the device tree, and the tree is looked at again; with
// "--passes", only two passes over the tree are made, and a shell command
// after it runs between them; with "--uses", only whether each volume is
// in use is printed (by the framework family's record and device tree,
// and as the firmware-API family's mount-point text).
int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--uses") == 0) {
        probeUses();
        Common::nameUnansweredDevices(stderr);
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "--passes") == 0) {
        probePasses(argc > 2 ? argv[2] : nullptr);
        // The devices that did not answer, on standard error, as the
        // program names them.
        Common::nameUnansweredDevices(stderr);
        return 0;
    }
    StorageAdapterIterator adapters;
    for (const std::string& adapter : adapters.arrayControllerList)
        printAdapter("controller", adapter);
    for (const std::string& adapter : adapters.csmiAdapterList)
        printAdapter("csmi", adapter);
    for (const std::string& adapter : adapters.nvmeDeviceList) {
        printAdapter("nvme", adapter);
        probeNvme(adapter);
        probeVolumes(adapter);
    }
    for (const std::string& adapter : adapters.otherAdapterList) {
        printAdapter("other", adapter);
        probeVolumes(adapter);
    }
    probeDeviceTree(argc > 1 ? argv[1] : "");
    Common::nameUnansweredDevices(stderr);
    std::printf("probe done\n");
    return 0;
}
