// The size, sector sizes and geometry of one storage volume: SCSI mode pages
// and READ CAPACITY for SCSI and RAID volumes, the block driver's geometry
// and the queue limits for NVMe namespaces, the geometry and ATA IDENTIFY
// (or the queue limits when a disk refuses it) for the others.
#include "transport/passthrough/CommandDispatch.h"
#include "transport/handles/DeviceHandle.h"
#include "transport/passthrough/OpenDeviceNode.h"
#include "transport/passthrough/SCSICommandHandler.h"
#include "transport/handles/StorageAdapterType.h"
#include "transport/devices/StorageVolumeDiscovery.h"
#include "transport/devices/UnansweredDevices.h"
#include "transport/devices/VolumeAttributes.h"
#include "transport/records/AtaIdentifyLayout.h"
#include "common/bytes/WireBytes.h"

#include <algorithm>
#include <linux/hdreg.h>
#include <vector>

namespace Interface {
namespace SysMod {
namespace Discovery {

using namespace Core::SysMod;
using Common::WireBytes;
using Info = StorageVolumeInformation;

namespace {

constexpr uint32_t ModeSenseLength = 64;

// The volume as the commands reach it: its opened node, and its node path
// and address, by which a volume that timed out in this pass is known.
struct VolumeNode {
    OpenDeviceNode& node;
    const std::string& path;
    const std::string& address;
};

// A data-in SCSI command on the volume's node; the bytes returned. Nothing
// is sent to a volume that timed out earlier in this pass.
bool scsiIn(const VolumeNode& volume, const unsigned char* cdb, uint8_t cdbLength, std::vector<unsigned char>& data)
{
    if (timedOutInThisPass(volume.path, volume.address))
        return false;
    OpenDeviceNode& node = volume.node;
    data.assign(ModeSenseLength, 0);
    uint32_t length = ModeSenseLength;
    unsigned char sense[32] = {};
    uint32_t senseLength = sizeof sense;
    uint8_t status = 0;
    SCSICommandHandler scsi;
    const bool sent = scsi.SendSCSICommand(node, StorageAdapterGeneric, "", "", "STORAGE_VOLUME",
                                           Interface::SysMod::Command::TransferIn, cdb, cdbLength, data.data(),
                                           length, 0, sense, senseLength, status);
    noteCommandError(volume.path, volume.address, scsi.error);
    if (!sent || status != 0)
        return false;
    data.resize(std::min<uint32_t>(length, ModeSenseLength));
    return true;
}

void measureScsi(const VolumeNode& node, Info& info)
{
    std::vector<unsigned char> data;
    const unsigned char formatPage[10] = {0x5A, 0x08, 0x03, 0, 0, 0, 0, 0, ModeSenseLength, 0};
    if (scsiIn(node, formatPage, sizeof formatPage, data)) {
        const Common::WireBytes page(data.data(), data.size());
        if (page.has(20, 2) && (page.u8(8) & 0x3F) == 3) {
            info.sectorsPerTrack = page.be16(18);
            info.logicalSectorSize = page.be16(20);
            info.physicalSectorSize = page.be16(20);
            info.mask |= Info::SectorsPerTrack | Info::LogicalSectorSize | Info::PhysicalSectorSize;
        }
    }
    const unsigned char geometryPage[10] = {0x5A, 0x08, 0x04, 0, 0, 0, 0, 0, ModeSenseLength, 0};
    if (scsiIn(node, geometryPage, sizeof geometryPage, data)) {
        const Common::WireBytes page(data.data(), data.size());
        if (page.has(13, 1) && (page.u8(8) & 0x3F) == 4) {
            info.cylinders = (uint32_t(page.u8(10)) << 16) | (uint32_t(page.u8(11)) << 8) | page.u8(12);
            info.heads = page.u8(13);
            info.mask |= Info::Cylinders | Info::Heads;
        }
    }
    const unsigned char readCapacity[16] = {0x9E, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ModeSenseLength, 0, 0};
    if (scsiIn(node, readCapacity, sizeof readCapacity, data)) {
        const Common::WireBytes answer(data.data(), data.size());
        const unsigned exponent = answer.u8(13) & 0x0F;
        if (answer.has(13, 1) && exponent != 0) {
            info.physicalSectorSize = uint64_t(answer.be32(8)) << exponent;
            info.mask |= Info::PhysicalSectorSize;
        }
    }
}

// The block layer's queue limits: an NVMe namespace's LBA format, or the
// sizes of a disk that refuses ATA IDENTIFY.
void measureQueueLimits(const std::string& folder, Info& info)
{
    const unsigned long long logical = VolumeAttribute::number(folder, "queue/logical_block_size");
    if (logical == 0)
        return;
    const unsigned long long physical = VolumeAttribute::number(folder, "queue/physical_block_size");
    info.logicalSectorSize = logical;
    info.physicalSectorSize = physical != 0 ? physical : logical;
    info.mask |= Info::LogicalSectorSize | Info::PhysicalSectorSize;
}

void measureGeometry(OpenDeviceNode& node, Info& info)
{
    hd_geometry geometry = {};
    unsigned int error = 0;
    if (SendIOCTL(node.fd, HDIO_GETGEO, &geometry, error)) {
        info.heads = geometry.heads;
        info.sectorsPerTrack = geometry.sectors;
        info.cylinders = geometry.cylinders;
        info.mask |= Info::Heads | Info::SectorsPerTrack | Info::Cylinders;
    }
}

void measureBlockDevice(OpenDeviceNode& node, std::string (&volume)[HandleFieldCount], const std::string& folder,
                        Info& info)
{
    measureGeometry(node, info);
    const std::string& path = volume[HandleField::NodePath];
    const std::string& address = volume[HandleField::Address];
    if (timedOutInThisPass(path, address)) {
        measureQueueLimits(folder, info);
        return;
    }
    unsigned char identify[StructureLayouts::AtaIdentifyLayout::RecordSize] = {};
    Interface::SysMod::Command::ATARequest request;
    request.transfer = Interface::SysMod::Command::TransferIn;
    request.registers[14] = 0xEC; // IDENTIFY DEVICE
    request.data = identify;
    request.dataLength = sizeof identify;
    const bool sent = SendATACommandEx(node, volume, request);
    noteCommandError(path, address, request.lowLevelError);
    if (!sent) {
        measureQueueLimits(folder, info);
        return;
    }
    const WireBytes words(identify, sizeof identify);
    const uint16_t sectorSizes = words.le16(StructureLayouts::AtaIdentifyLayout::at("SectorSizes"));
    const unsigned shift = sectorSizes & 0x0F;
    info.logicalSectorSize = 512;
    info.physicalSectorSize = 512;
    if ((sectorSizes >> 12) == 0x6) {
        info.physicalSectorSize = uint64_t(512) << shift;
    } else if ((sectorSizes >> 12) == 0x5) {
        info.logicalSectorSize = 2 * uint64_t(words.le32(StructureLayouts::AtaIdentifyLayout::at("LogicalSectorWords")));
        info.physicalSectorSize = info.logicalSectorSize << shift;
    }
    info.mask |= Info::LogicalSectorSize | Info::PhysicalSectorSize;
}

} // namespace

bool GetStorageVolumeInformation(const std::string& volumeInfo, StorageVolumeInformation& information)
{
    information.mask = 0;
    std::string volume[HandleFieldCount];
    toPropertyTable(volumeInfo, volume);
    OpenDeviceNode node(volume, true); // reads only
    if (!node.isOpen())
        return true;
    const std::string folder = VolumeAttribute::blockFolder(volume[HandleField::UniqueKey]);
    if (!VolumeAttribute::exists(folder, "size"))
        return true;
    information.size = VolumeAttribute::number(folder, "size");
    information.mask |= Info::Size;
    const std::string& interfaceText = volume[HandleField::InterfaceType];
    if (interfaceText == "SCSI" || interfaceText == "RAID" || interfaceText == "OTHER") {
        measureScsi({node, volume[HandleField::NodePath], volume[HandleField::Address]}, information);
    } else if (interfaceText == "NVME") {
        measureGeometry(node, information);
        measureQueueLimits(folder, information);
    } else {
        measureBlockDevice(node, volume, folder, information);
    }
    return true;
}

} // namespace Discovery
} // namespace SysMod
} // namespace Interface
