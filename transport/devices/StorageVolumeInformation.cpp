// The size, sector sizes and geometry of one storage volume: SCSI mode pages
// and READ CAPACITY for SCSI and RAID volumes, the block driver's geometry
// and the queue limits for NVMe namespaces, the geometry and ATA IDENTIFY
// (or the queue limits when a disk refuses it) for the others.
#include "transport/passthrough/CommandDispatch.h"
#include "common/records/AtaCommandCodes.h"
#include "transport/handles/DeviceHandle.h"
#include "transport/passthrough/OpenDeviceNode.h"
#include "transport/passthrough/SCSICommandHandler.h"
#include "transport/handles/StorageAdapterType.h"
#include "transport/devices/StorageVolumeDiscovery.h"
#include "transport/cache/UnansweredDevices.h"
#include "transport/devices/VolumeAttributes.h"
#include "transport/records/ata/AtaIdentifyLayout.h"
#include "transport/scsi/ScsiCommandRecords.h"
#include "common/records/ModeParameterLayouts.h"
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

// Room for the answer to one MODE SENSE or READ CAPACITY; modePage also clamps the delivered
// length to it.
constexpr uint32_t AnswerLength = 64;

// The volume as the command records reach it: SCSI commands on its opened
// node by the generic path. Its node path and address name it among the
// volumes that timed out in this pass; nothing is sent to one of those.
class VolumeScsiPath : public SCSIDevice {
public:
    // Keeps references, not copies: the node and both strings must outlive this object, as the
    // locals of GetStorageVolumeInformation do.
    VolumeScsiPath(OpenDeviceNode& node, const std::string& path, const std::string& address)
        : node_(node), path_(path), address_(address)
    {
    }

    bool sendSCSICommand(ScsiCommand& command) const override
    {
        // Checked before each command, so once a timeout is noted for this volume the remaining
        // commands of measureScsi fail at once instead of waiting again.
        if (timedOutInThisPass(path_, address_))
            return false;
        Interface::SysMod::Command::SCSIRequest& request = command.Request();
        uint32_t senseLength = request.senseLength;
        SCSICommandHandler scsi;
        const bool sent = scsi.SendSCSICommand(node_, StorageAdapterGeneric, "", "", "STORAGE_VOLUME",
                                               request.transfer, request.cdb, request.cdbLength, request.data,
                                               request.dataLength, request.timeout, request.sense, senseLength,
                                               request.scsiStatus);
        // Status and error are stored whether or not the send worked, and the error is noted for
        // the check at the top of the next call.
        request.commandStatus = scsi.commandStatus;
        request.lowLevelError = scsi.error;
        noteCommandError(path_, address_, scsi.error);
        // Delivery alone is not success: a command that reached the device but came back with
        // CHECK CONDITION (status 2) also counts as failed.
        return sent && request.scsiStatus == 0;
    }
    std::size_t bufferSizeLimit() const override { return 0; }
    bool rescanScsiBus() const override { return false; }
    bool CanSendSMPCommand() const override { return false; }
    bool sendSMPCommand(SMPCommand&) const override { return false; }

private:
    OpenDeviceNode& node_;
    const std::string& path_;
    const std::string& address_;
};

// The first page of MODE SENSE (10) for `page` (current values, no block
// descriptors) as the volume returned it; no page when the command failed.
StructureLayouts::ModeParameterLayout::FirstPage modePage(VolumeScsiPath& volume, uint8_t page, std::vector<unsigned char>& data)
{
    // The caller owns the buffer and the next call overwrites it, so measureScsi finishes reading
    // one page before it asks for another.
    data.assign(AnswerLength, 0);
    SCSIModeSense command(data.data(), AnswerLength, page, 0);
    if (!command(volume))
        return StructureLayouts::ModeParameterLayout::FirstPage();
    // Bounds the parser to bytes that are both reported and inside the buffer: 36 reported gives
    // 36, 200 reported gives 64.
    const std::size_t delivered = std::min<std::size_t>(command.Request().dataLength, AnswerLength);
    return StructureLayouts::ModeParameterLayout::firstPage(data.data(), delivered, StructureLayouts::ModeParameterLayout::Header::Ten);
}

// Combines three independent answers; a command that fails just leaves its mask bits unset. READ
// CAPACITY has to come after the format page, because it refines the physical size taken from
// there.
void measureScsi(VolumeScsiPath& volume, Info& info)
{
    std::vector<unsigned char> data;
    const StructureLayouts::FormatDevicePageLayout::FormatDevice format =
        StructureLayouts::FormatDevicePageLayout::read(modePage(volume, StructureLayouts::FormatDevicePageLayout::PageCode, data));
    if (format.valid) {
        info.sectorsPerTrack = format.sectorsPerTrack;
        // The page supplies a single sector size, which serves as both logical and physical unless
        // READ CAPACITY refines it below.
        info.logicalSectorSize = format.bytesPerPhysicalSector;
        info.physicalSectorSize = format.bytesPerPhysicalSector;
        info.mask |= Info::SectorsPerTrack | Info::LogicalSectorSize | Info::PhysicalSectorSize;
    }
    const StructureLayouts::RigidDiskGeometryPageLayout::RigidDiskGeometry geometry =
        StructureLayouts::RigidDiskGeometryPageLayout::read(modePage(volume, StructureLayouts::RigidDiskGeometryPageLayout::PageCode, data));
    // Cylinders and heads come from a different page than sectors per track, so a volume may end
    // up with just part of its geometry.
    if (geometry.hasGeometry) {
        info.cylinders = geometry.cylinders;
        info.heads = geometry.heads;
        info.mask |= Info::Cylinders | Info::Heads;
    }
    READ_CAPACITY_16 capacity;
    SCSIReadCapacity16 readCapacity(0, capacity, AnswerLength);
    if (readCapacity(volume)) {
        const StructureLayouts::ReadCapacity16Layout::ReadCapacity16& answer = readCapacity.answer();
        // The exponent is the power of two of logical blocks in one physical block: length 512
        // with exponent 3 gives 512 << 3 = 4096. With exponent 0 the format page's size stays. If
        // that page was invalid, the physical size is set here without a logical one, so test each
        // mask bit by itself.
        if (answer.hasExponent && answer.exponent != 0) {
            info.physicalSectorSize = uint64_t(answer.blockLength) << answer.exponent;
            info.mask |= Info::PhysicalSectorSize;
        }
    }
}

// The block layer's queue limits: an NVMe namespace's LBA format, or the
// sizes of a disk that refuses ATA IDENTIFY.
void measureQueueLimits(const std::string& folder, Info& info)
{
    const unsigned long long logical = VolumeAttribute::number(folder, "queue/logical_block_size");
    // A logical size of 0 counts as unknown and leaves the mask alone; a missing physical size
    // falls back to the logical one, so the two bits are set together.
    if (logical == 0)
        return;
    const unsigned long long physical = VolumeAttribute::number(folder, "queue/physical_block_size");
    info.logicalSectorSize = logical;
    info.physicalSectorSize = physical != 0 ? physical : logical;
    info.mask |= Info::LogicalSectorSize | Info::PhysicalSectorSize;
}

// hd_geometry holds cylinders in 16 bits, so on a large disk the product of the three values need
// not match the capacity; use the size field for that.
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

constexpr auto AtaIdentifySectorSizes = StructureLayouts::AtaIdentifyLayout::at("SectorSizes");
constexpr auto AtaIdentifyLogicalSectorWords = StructureLayouts::AtaIdentifyLayout::at("LogicalSectorWords");

void measureBlockDevice(OpenDeviceNode& node, std::string (&volume)[HandleFieldCount], const std::string& folder,
                        Info& info)
{
    measureGeometry(node, info);
    const std::string& path = volume[HandleField::NodePath];
    const std::string& address = volume[HandleField::Address];
    // The queue limits are read from sysfs, so a volume that timed out still gets sector sizes
    // without another command being sent to it.
    if (timedOutInThisPass(path, address)) {
        measureQueueLimits(folder, info);
        return;
    }
    unsigned char identify[StructureLayouts::AtaIdentifyLayout::RecordSize] = {};
    Interface::SysMod::Command::ATARequest request;
    request.transfer = Interface::SysMod::Command::TransferIn;
    request.registers[14] = StructureLayouts::AtaCommand::IdentifyDevice;
    request.data = identify;
    request.dataLength = sizeof identify;
    const bool sent = SendATACommandEx(node, volume, request);
    // Noted before the result is examined, so that a timeout here also holds back later commands
    // to this volume.
    noteCommandError(path, address, request.lowLevelError);
    if (!sent) {
        measureQueueLimits(folder, info);
        return;
    }
    const WireBytes words(identify, sizeof identify);
    const uint16_t sectorSizes = words.le16(AtaIdentifySectorSizes);
    const unsigned shift = sectorSizes & 0x0F;
    // 512 bytes stand for both sizes unless the top four bits of the word select one of the cases
    // below.
    info.logicalSectorSize = 512;
    info.physicalSectorSize = 512;
    // Example: 0x6003 has top bits 6 and shift 3, so logical stays 512 and physical becomes 512 <<
    // 3 = 4096.
    if ((sectorSizes >> 12) == 0x6) {
        info.physicalSectorSize = uint64_t(512) << shift;
    } else if ((sectorSizes >> 12) == 0x5) {
        // The length is counted in 16-bit words, hence the doubling: 0x5000 with 2048 words gives
        // 4096 bytes logical and, with shift 0, 4096 physical.
        info.logicalSectorSize = 2 * uint64_t(words.le32(AtaIdentifyLogicalSectorWords));
        info.physicalSectorSize = info.logicalSectorSize << shift;
    }
    info.mask |= Info::LogicalSectorSize | Info::PhysicalSectorSize;
}

} // namespace

bool GetStorageVolumeInformation(const std::string& volumeInfo, StorageVolumeInformation& information)
{
    // Only the mask is reset; the other fields keep their old values, so a field means something
    // only when its bit is set.
    information.mask = 0;
    std::string volume[HandleFieldCount];
    toPropertyTable(volumeInfo, volume);
    OpenDeviceNode node(volume, true); // reads only
    // An unopened node or a missing size attribute still returns true, with an empty mask as the
    // sole sign that nothing was measured.
    if (!node.isOpen())
        return true;
    const std::string folder = VolumeAttribute::blockFolder(volume[HandleField::UniqueKey]);
    if (!VolumeAttribute::exists(folder, "size"))
        return true;
    // Linux reports this attribute in 512-byte units whatever the logical sector size: a value of
    // 8 is 4096 bytes on a 4096-byte-sector disk too.
    information.size = VolumeAttribute::number(folder, "size");
    information.mask |= Info::Size;
    const std::string& interfaceText = volume[HandleField::InterfaceType];
    // Texts not named in these branches, an empty one included, take the ATA route at the end. The
    // NVMe branch sends no pass-through command.
    if (interfaceText == "SCSI" || interfaceText == "RAID" || interfaceText == "OTHER") {
        VolumeScsiPath scsi(node, volume[HandleField::NodePath], volume[HandleField::Address]);
        measureScsi(scsi, information);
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
