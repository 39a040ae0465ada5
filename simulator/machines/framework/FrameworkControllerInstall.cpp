// A framework-family controller of a machine description on the cciss
// driver: its PCI function in sysfs, its control node, the BMIC answers of
// its configuration and of every controller sense its information read
// sends (identify with its model, subsystem information with its serial
// number, cache, parameters, surface, MNP and power), and each drive as a
// SCSI target at its physical LUN address answering INQUIRY (and ATA
// IDENTIFY for SATA drives) with the identity its BMIC record gives.
#include "simulator/machines/framework/FrameworkControllerInstall.h"

#include "simulator/bmic/BmicControlNode.h"
#include "simulator/bmic/BmicControllerProfile.h"
#include "simulator/bmic/BmicOpcodes.h"
#include "simulator/bmic/BmicVolumeSizes.h"
#include "simulator/bmic/CissStatus.h"
#include "simulator/kernel/FakeSysfs.h"
#include "simulator/kernel/SimBytes.h"
#include "simulator/bmic/writeback/DriveEraseBmicController.h"
#include "simulator/bmic/writeback/MonitoringBmicController.h"
#include "simulator/machines/framework/FrameworkDriveRevisions.h"
#include "simulator/machines/devices/CageDevices.h"
#include "simulator/machines/devices/CageIdentities.h"
#include "simulator/machines/devices/DriveAnswers.h"
#include "simulator/machines/devices/DriveHealth.h"
#include "simulator/machines/framework/FrameworkControllerParts.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace Sim {
namespace Machines {

namespace {

// The PCI device and subsystem ids of each model the machines use.
struct ModelIds {
    const char* model;
    const char* device;
    const char* subsystemDevice;
};
constexpr ModelIds FrameworkModels[] = {
    {"Stellix A1", "0x0101", "0x0a01"},
    {"Stellix A2", "0x0102", "0x0a02"},
    {"Stellix A5", "0x0103", "0x0a05"},
    // Models of the identity table, known by their first id: an array
    // controller whose family reports its PCIe link, and a host bus adapter.
    {"Trollan R1", "0x0202", "0x0b01"},
    {"Trollan H1", "0x0201", "0x0b02"},
};

const ModelIds& idsOf(const std::string& model)
{
    for (const ModelIds& ids : FrameworkModels)
        if (model == ids.model)
            return ids;
    return FrameworkModels[0];
}

// The BMIC unit status of a logical drive's state.
uint8_t unitStatus(LogicalDriveState state)
{
    switch (state) {
    case LogicalDriveState::Ok:
        return 0;
    case LogicalDriveState::Failed:
        return 1;
    case LogicalDriveState::Degraded:
        return 3;   // interim recovery
    case LogicalDriveState::Rebuilding:
        return 5;   // recovering
    }
    return 0;
}

// A drive's box (its enclosure, from 1) and bay (from 1) on the port of
// the enclosure's expander.
DrivePlace placeOf(const ControllerSpec& controller, uint16_t drive)
{
    DrivePlace place;
    for (std::size_t e = 0; e < controller.enclosures.size(); ++e) {
        const std::vector<uint16_t>& bays = controller.enclosures[e].drives;
        const auto at = std::find(bays.begin(), bays.end(), drive);
        if (at != bays.end()) {
            place.port = e % 2 == 0 ? "1I" : "2I";
            place.box = static_cast<uint8_t>(e + 1);
            place.bay = static_cast<uint8_t>(at - bays.begin() + 1);
            place.boxIndex = static_cast<uint8_t>(e);
        }
    }
    return place;
}

// `text` into the `width` bytes at `offset`, cut to fit, the rest left zero.
void putText(std::vector<uint8_t>& block, std::size_t offset, std::size_t width, const std::string& text)
{
    std::copy_n(text.begin(), std::min(text.size(), width), block.begin() + offset);
}

// The place of cage `index`: the port of its expander, its box number
// (from 1) and no bay.
DrivePlace cagePlace(std::size_t index)
{
    DrivePlace place;
    place.port = index % 2 == 0 ? "1I" : "2I";
    place.box = static_cast<uint8_t>(index + 1);
    place.boxIndex = static_cast<uint8_t>(index);
    return place;
}

// Sense Bus Parameters of the bus of cage `index` beyond what the profile
// writes: the cage's identity as its enclosure processor gives it, its box
// number and port, and its chassis serial number.
std::vector<uint8_t> cageBusParameters(std::vector<uint8_t> block, const ControllerSpec& controller,
                                       std::size_t index)
{
    constexpr std::size_t VendorId = 8, ProductId = 16, Revision = 32, PhysicalBox = 105, PhysicalPort = 214,
                          ChassisSerial = 268;
    const DriveSpec identity = cageProcessorIdentity(controller, index);
    const DrivePlace place = cagePlace(index);
    putText(block, VendorId, 8, identity.vendor);
    putText(block, ProductId, 16, identity.product);
    putText(block, Revision, 4, identity.firmware);
    block[PhysicalBox] = place.box;
    putText(block, PhysicalPort, 2, place.port);
    putText(block, ChassisSerial, 24, identity.serial);
    // The cage's enclosure processor (an SSP one) and its expander by the
    // device numbers the physical device report gives them.
    constexpr std::size_t SepCount = 324, SepDeviceTypes = 325, SepDeviceNumbers = 341,
                          ExpanderDeviceNumbers = 373;
    constexpr uint8_t SspSep = 3;
    const std::size_t drives = controller.drives.size();
    block[SepCount] = 1;
    block[SepDeviceTypes] = SspSep;
    putLe16(block.data(), SepDeviceNumbers, static_cast<uint16_t>(drives + index));
    if (controller.enclosures.at(index).expanderAddress != 0)
        putLe16(block.data(), ExpanderDeviceNumbers,
                static_cast<uint16_t>(drives + controller.enclosures.size() + index));
    return block;
}

// The device types of an expander and an enclosure processor in the
// physical device report.
constexpr uint8_t ExpanderReportType = 5;
constexpr uint8_t SepReportType = 6;

constexpr uint16_t NoMember = 0xFFFF;

// The member a rebuilding logical drive rebuilds (the last one rebuilding);
// NoMember for none.
uint16_t rebuildingMember(const ControllerSpec& controller, const LogicalDriveSpec& ld)
{
    uint16_t rebuilding = NoMember;
    if (ld.state == LogicalDriveState::Rebuilding)
        for (uint16_t member : ld.members)
            if (controller.drives[member].state == DriveState::Rebuilding)
                rebuilding = member;
    return rebuilding;
}

BmicControllerProfile profileOf(const ControllerSpec& controller)
{
    BmicControllerProfile profile;
    const uint16_t drives = static_cast<uint16_t>(controller.drives.size());
    // Above 128 drives the controller numbers up to 512 units (its drives,
    // then its enclosure processors and expanders): the identify record's
    // extended maps hold 512 units each.
    if (drives > 128)
        profile.maxPhysicalUnits = 512;
    if (controller.physicalUnits != 0)
        profile.maxPhysicalUnits = controller.physicalUnits;
    uint16_t logicalCount = 0;
    for (uint16_t n = 0; n < drives; ++n) {
        profile.drivesPresent.push_back(n);
        profile.physicalDevices[n] = bmicPhysicalDevice(controller.drives[n], placeOf(controller, n));
    }
    for (const ArraySpec& array : controller.arrays) {
        for (const LogicalDriveSpec& ld : array.logicalDrives) {
            BmicLogicalDriveProfile p;
            p.number = ld.number;
            p.dataDrives = ld.members;
            p.spareDrives = array.spares;
            for (uint16_t member : ld.members)
                if (controller.drives[member].state == DriveState::Failed)
                    p.failedDrives.push_back(member);
            // The drive being rebuilt replaces the one that failed.
            const uint16_t rebuilding = rebuildingMember(controller, ld);
            if (rebuilding != NoMember)
                p.replacementDrives.push_back(rebuilding);
            p.unitStatus = unitStatus(ld.state);
            profile.logicalDrives.push_back(p);
            logicalCount = std::max<uint16_t>(logicalCount, static_cast<uint16_t>(ld.number + 1));
        }
    }
    profile.maxLogicalUnits = std::max<uint16_t>(32, logicalCount);
    profile.enclosureCount = static_cast<uint8_t>(controller.enclosures.size());
    // It keeps a primary and a secondary boot volume.
    profile.bootVolumeSupport = true;
    for (uint32_t bus = 0; bus < controller.enclosures.size(); ++bus) {
        const EnclosureSpec& enclosure = controller.enclosures[bus];
        BmicBoxProfile box;
        box.bus = bus;
        box.bayCount = enclosure.bayCount;
        box.expanderCount = enclosure.expanderAddress != 0 ? 1 : 0;
        box.drives = enclosure.drives;
        profile.boxes.push_back(box);
        // The enclosure processor in the physical device report (of the
        // enclosure-processor type) with its own identify record.
        const auto processor = static_cast<uint16_t>(drives + bus);
        profile.moreReportEntries.push_back(BmicControllerProfile::reportEntry(processor, SepReportType));
        profile.physicalDevices[processor] =
            bmicPhysicalDevice(cageProcessorIdentity(controller, bus), cagePlace(bus));
    }
    // The cages' expanders after the processors, each reporting its cage's
    // box index.
    for (uint32_t bus = 0; bus < controller.enclosures.size(); ++bus) {
        if (controller.enclosures[bus].expanderAddress == 0)
            continue;
        const auto expander = static_cast<uint16_t>(drives + controller.enclosures.size() + bus);
        profile.moreReportEntries.push_back(BmicControllerProfile::reportEntry(expander, ExpanderReportType));
        profile.physicalDevices[expander] = bmicPhysicalDevice(cageExpanderIdentity(controller, bus), cagePlace(bus));
    }
    return profile;
}

// The fields of a logical drive's configuration record (Sense Logical
// Drive Configuration) beyond its drive maps, which the profile writes:
// its RAID level as fault-tolerance mode and the drives it consumes, one
// group, its stripe depth, its place and extent on each member, its usable
// blocks, block size and the geometry the host sees.
namespace Config {
constexpr std::size_t DistributionMode = 6, FaultToleranceMode = 12, DrivesForFaultTolerance = 14;
constexpr std::size_t BigBlocks = 16, BlockSize = 24, Geometry = 30, StripeDepth = 50, DataOffset = 66;
constexpr std::size_t BlocksOnVolume = 74, BlocksPerDrive = 78;
constexpr uint8_t SingleGroup = 2;
constexpr uint16_t StripeBlocks = 512;   // 256 KiB
constexpr uint8_t Heads = 255, SectorsPerTrack = 32;
} // namespace Config

struct FaultTolerance {
    uint8_t mode;
    uint16_t consumed;
};
FaultTolerance faultToleranceOf(const LogicalDriveSpec& ld)
{
    switch (ld.raidLevel) {
    case 1:
        return {2, 1};
    case 10:
        return {2, static_cast<uint16_t>(ld.members.size() / 2)};
    case 5:
        return {3, 1};
    case 6:
        return {5, 2};
    default:
        return {0, 0};
    }
}

// The record as the firmware keeps a logical drive made with the size its
// description asks (its members' blocks times its data members): a volume
// of fewer than 65535 cylinders holds its whole cylinders, a larger one
// its 64-bit block count, and each member gives whole stripes of it.
std::vector<uint8_t> configurationOf(std::vector<uint8_t> record, const LogicalDriveSpec& ld, uint64_t dataOffset)
{
    using namespace Config;
    const FaultTolerance tolerance = faultToleranceOf(ld);
    const uint64_t asked = logicalDriveBlocks(ld);
    record[DistributionMode] = SingleGroup;
    putLe16(record.data(), FaultToleranceMode, tolerance.mode);
    putLe16(record.data(), DrivesForFaultTolerance, tolerance.consumed);
    putLe32(record.data(), BigBlocks, static_cast<uint32_t>(asked));
    putLe32(record.data(), BigBlocks + 4, static_cast<uint32_t>(asked >> 32));
    putLe16(record.data(), BlockSize, 512);
    const uint64_t cylinders = std::min<uint64_t>(asked / (Heads * SectorsPerTrack), 0xFFFF);
    putLe16(record.data(), Geometry + 0, static_cast<uint16_t>(cylinders));
    record[Geometry + 2] = Heads;
    record[Geometry + 14] = SectorsPerTrack;
    putLe16(record.data(), StripeDepth, StripeBlocks);
    putLe32(record.data(), DataOffset, static_cast<uint32_t>(dataOffset));
    putLe32(record.data(), BlocksOnVolume, 0);
    putLe32(record.data(), BlocksPerDrive, 0);
    fillDerivedVolumeSizes(record);
    return record;
}

// The Identify Logical Drive answer (opcode 10h): its name as the volume
// label, and its 16-byte volume identifier (NAA 6, made from the
// controller's number and the drive's).
std::array<uint8_t, 16> volumeIdentifier(const LogicalDriveSpec& ld, unsigned controllerIndex)
{
    return {0x60, 0x0C, 0x0D, 0xE0, 0x51, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
            0x00, static_cast<uint8_t>(controllerIndex), static_cast<uint8_t>(ld.number >> 8),
            static_cast<uint8_t>(ld.number)};
}

std::vector<uint8_t> logicalDriveIdentity(const LogicalDriveSpec& ld, unsigned controllerIndex)
{
    constexpr std::size_t Size = 512, Label = 30, LabelWidth = 64, Identifier = 102;
    std::vector<uint8_t> identify(Size, 0);
    std::copy_n(ld.name.begin(), std::min(ld.name.size(), LabelWidth), identify.begin() + Label);
    const std::array<uint8_t, 16> identifier = volumeIdentifier(ld, controllerIndex);
    std::copy(identifier.begin(), identifier.end(), identify.begin() + Identifier);
    return identify;
}

// A logical drive as a SCSI volume at its address (volume addressing: its
// number in bytes 0 and 1, 40h in byte 3): a disk of the controller's
// vendor that answers INQUIRY with its serial number page (the
// controller's serial and the drive's number) and its identification page
// (the 16-byte volume identifier its identify answer carries), and READ
// CAPACITY with its size.
Address8 volumeLunOf(uint16_t number)
{
    Address8 lun{};
    lun[0] = static_cast<uint8_t>(number & 0xFF);
    lun[1] = static_cast<uint8_t>(number >> 8);
    lun[3] = 0x40;
    return lun;
}

std::shared_ptr<SimDisk> logicalVolume(const ControllerSpec& controller, const LogicalDriveSpec& ld, unsigned index)
{
    DriveSpec identity;
    identity.vendor = "SIMCTRL";
    identity.product = "LOGICAL VOLUME";
    identity.firmware = "1.00";
    identity.serial = controller.serial + "V" + std::to_string(ld.number);
    auto volume = std::make_shared<SimDisk>();
    volume->inquiry = standardInquiry(identity);
    volume->vpdPages[0x00] = {0x00, 0x00, 0x00, 0x02, 0x80, 0x83};
    volume->vpdPages[0x80] = serialNumberPage(identity);
    const std::array<uint8_t, 16> identifier = volumeIdentifier(ld, index);
    std::vector<uint8_t> page(4 + 4 + identifier.size(), 0);
    page[1] = 0x83;
    page[3] = static_cast<uint8_t>(4 + identifier.size());
    page[4] = 0x01; // binary code set
    page[5] = 0x03; // NAA, associated with the logical unit
    page[7] = static_cast<uint8_t>(identifier.size());
    std::copy(identifier.begin(), identifier.end(), page.begin() + 8);
    volume->vpdPages[0x83] = page;
    volume->blockCount = logicalDriveBlocks(ld);
    volume->blockSize = 512;
    return volume;
}

// The status answer of a logical drive: which member is being rebuilt, and
// how far (half its extent left), or none.
namespace Status {
constexpr std::size_t BlocksLeftToRecover = 421, BigDriveRebuilding = 987;
constexpr std::size_t BigBlocksLeftToRecover = 988, ExtendedDriveRebuilding = 1002, ExpandFailure = 537;
} // namespace Status
std::vector<uint8_t> statusOf(std::vector<uint8_t> record, const ControllerSpec& controller,
                              const LogicalDriveSpec& ld)
{
    using namespace Status;
    const uint16_t rebuilding = rebuildingMember(controller, ld);
    record[BigDriveRebuilding] = rebuilding < 0xFF ? static_cast<uint8_t>(rebuilding) : 0xFF;
    if (ld.expandFailed)
        record[ExpandFailure] = 1;
    putLe16(record.data(), ExtendedDriveRebuilding, rebuilding);
    if (rebuilding != 0xFFFF) {
        const uint64_t left = ld.memberBlocks / 2;
        putLe32(record.data(), BlocksLeftToRecover, static_cast<uint32_t>(left));
        putLe32(record.data(), BigBlocksLeftToRecover, static_cast<uint32_t>(left));
        putLe32(record.data(), BigBlocksLeftToRecover + 4, static_cast<uint32_t>(left >> 32));
    }
    return record;
}

// Every logical drive's configuration record with its size and level (the
// drives of one array stacked from the start of its members), its status
// and its identity.
void answerLogicalDrives(const ControllerSpec& controller, unsigned index, const BmicControllerProfile& profile,
                         BmicController& bmic)
{
    for (const ArraySpec& array : controller.arrays) {
        uint64_t offset = 0;
        for (const LogicalDriveSpec& ld : array.logicalDrives) {
            uint64_t extent = ld.memberBlocks;
            for (const BmicLogicalDriveProfile& p : profile.logicalDrives) {
                if (p.number != ld.number)
                    continue;
                const std::vector<uint8_t> record = configurationOf(profile.configuration(p), ld, offset);
                extent = blocksPerDriveOf(record);
                bmic.setBlock(BmicOpcode::SenseLogicalDriveConfiguration, 0, ld.number, record);
                bmic.setBlock(BmicOpcode::SenseLogicalDriveStatus, 0, ld.number,
                              statusOf(profile.status(p), controller, ld));
            }
            bmic.setBlock(BmicOpcode::IdentifyLogicalDrive, 0, ld.number, logicalDriveIdentity(ld, index));
            offset += extent;
        }
    }
}


// The controller's internal connectors: one for each port its cages are
// cabled to, at most two.
std::size_t internalConnectors(const ControllerSpec& controller)
{
    return std::min<std::size_t>(controller.enclosures.size(), 2);
}

// The identify answer of the profile with the controller's vendor and
// product ids (its model) and the record's whole length, which tells that
// the firmware filled them, and roaming spares supported: bit 18 of the
// flags at 268, the last field of the fixed structure (its length at 240,
// which bit 20 of the flags at 184 says is filled). An array's spares may
// then replace its failed drives for good. Its mirrored arrays may be
// split into a primary and a backup.
std::vector<uint8_t> identifyOf(const BmicControllerProfile& profile, const ControllerSpec& controller)
{
    constexpr std::size_t TotalLength = 196, VendorId = 200, VendorWidth = 8, ProductId = 208, ProductWidth = 16;
    constexpr std::size_t YetMoreControllerFlags = 184, FixedLength = 240, EvenMoreControllerFlags = 268;
    constexpr std::size_t FeatureBytes = 118;
    std::vector<uint8_t> identify = profile.identifyController();
    putLe32(identify.data(), TotalLength, static_cast<uint32_t>(identify.size()));
    identify[YetMoreControllerFlags + 2] |= 0x10;
    putLe16(identify.data(), FixedLength, EvenMoreControllerFlags + 4);
    identify[EvenMoreControllerFlags + 2] |= 0x04;
    // Split mirrors, online too (bit 6 of feature bytes 0 and 4), with
    // rollback to the backup (bit 22 of the flags at 268).
    identify[FeatureBytes] |= 0x40;
    identify[FeatureBytes + 4] |= 0x40;
    identify[EvenMoreControllerFlags + 2] |= 0x40;
    // The wear of its solid-state drives reported (the gas gauge, bit 12
    // of the flags at 268).
    identify[EvenMoreControllerFlags + 1] |= 0x10;
    // The I/O bypass path for SSD arrays (bit 17 of the flags at 268).
    if (controller.ioBypass)
        identify[EvenMoreControllerFlags + 2] |= 0x02;
    putText(identify, VendorId, VendorWidth, "SIMCTRL");
    putText(identify, ProductId, ProductWidth, controller.model);
    // Its logical drives may move to another array (bit 2 of feature byte
    // 4, at 122).
    identify[122] |= 0x04;
    // Its board: revision B, one protocol chip for each internal connector
    // its subsystem information lists, and a PCIe 3.0 link of eight lanes.
    constexpr std::size_t MarketingRevision = 40, ProtocolChipCount = 44, PcieGeneration = 290, PcieWidth = 291;
    identify[MarketingRevision] = 'B';
    identify[ProtocolChipCount] = static_cast<uint8_t>(internalConnectors(controller));
    identify[PcieGeneration] = 3;
    identify[PcieWidth] = 8;
    // The lockup its crash dump records is its last one.
    constexpr std::size_t LastLockup = 188, ExtendedLastLockup = 224;
    identify[LastLockup] = static_cast<uint8_t>(controller.lastLockupCode);
    putLe32(identify.data(), ExtendedLastLockup, controller.lastLockupCode);
    return identify;
}

// The identify answer of a controller running as a host bus adapter: HBA
// mode supported (bit 25 of the flags at 184), the controller-mode field
// filled (bit 20 and the fixed structure length at 240) and set to HBA.
std::vector<uint8_t> hbaModeIdentify(std::vector<uint8_t> identify)
{
    constexpr std::size_t Flags = 184, FixedLength = 240, CurrentMode = 292;
    identify[Flags + 2] |= 0x10;  // bit 20
    identify[Flags + 3] |= 0x02;  // bit 25
    putLe16(identify.data(), FixedLength, static_cast<uint16_t>(identify.size()));
    identify[CurrentMode] = 1;
    return identify;
}

// The Sense Controller Cache Config Status answer (opcode C1h): its head
// gives the record's lengths and the number of logical drives it maps; a
// controller of more than 32 logical drives keeps its four extended maps
// (cache disabled, cache failed, read cache and write cache disabled, a bit
// per drive, none set) one after the other in the record's reserved tail.
// With a cache module of 2 GiB, a tenth of it for reads, and one charged
// battery.
constexpr uint8_t SenseCacheConfigStatus = 0xC1;
std::vector<uint8_t> cacheConfigStatus(uint16_t logicalUnits, bool cacheModule)
{
    constexpr std::size_t Size = 512, FixedLength = 256;
    std::vector<uint8_t> status(Size, 0);
    auto le16 = [&status](std::size_t offset, uint16_t value) { putLe16(status.data(), offset, value); };
    putLe32(status.data(), 16, Size);                      // dwTotalStructureLength
    le16(20, logicalUnits);                                // wMaximumLogicalDevicesSupported
    putLe32(status.data(), 24, FixedLength);               // dwFixedStructureLength
    if (logicalUnits > 32) {
        const auto mapBytes = static_cast<uint16_t>((logicalUnits + 7) / 8);
        le16(9, FixedLength);                              // cache disabled
        le16(11, static_cast<uint16_t>(FixedLength + mapBytes));     // cache failed
        le16(13, static_cast<uint16_t>(FixedLength + 2 * mapBytes)); // read cache disabled
        le16(22, static_cast<uint16_t>(FixedLength + 3 * mapBytes)); // write cache disabled
    }
    if (!cacheModule)
        return status;
    constexpr uint8_t Shift = 6;            // sizes count 64 KiB
    const uint16_t total = 32768;           // 2 GiB
    le16(4, 3277);                          // read cache
    le16(6, static_cast<uint16_t>(total - 3277)); // write cache
    status[32] = 0x01;                      // configured
    le16(38, total);
    le16(40, 1);                            // batteries
    le16(42, 0x0001);                       // each one charged
    status[210] = 1;                        // a cache board is present
    status[217] = Shift;
    status[224] = 10;                       // read and write shares, now and by default
    status[225] = 90;
    status[226] = 10;
    status[227] = 90;
    return status;
}

// The Sense Subsystem Information answer (opcode 66h): the controller's
// serial number (and the cache module's, with one), the temperatures the
// controller reports, and the length of the whole record.
constexpr uint8_t SenseSubsystemInformation = 0x66;
namespace Subsystem {
constexpr std::size_t Size = 2048, SerialWidth = 32;
constexpr std::size_t ControllerSerial = 44, CacheSerial = 76, TotalLength = 704;
constexpr std::size_t ControllerTemperature = 1220, CacheModuleTemperature = 1221;
constexpr std::size_t InternalPortCount = 492, InternalPortInfo = 496, PortInfoSize = 12, ShortName = 8;
} // namespace Subsystem
std::vector<uint8_t> subsystemInformation(const ControllerSpec& controller)
{
    using namespace Subsystem;
    std::vector<uint8_t> info(Size, 0);
    putText(info, ControllerSerial, SerialWidth, controller.serial);
    if (controller.cacheModule)
        putText(info, CacheSerial, SerialWidth, controller.serial + "C");
    putLe32(info.data(), TotalLength, static_cast<uint32_t>(Size));
    info[ControllerTemperature] = 48;
    if (controller.cacheModule)
        info[CacheModuleTemperature] = 36;
    // One internal connector for each port the cages are cabled to (their
    // drives' and expanders' port names).
    const std::size_t ports = internalConnectors(controller);
    info[InternalPortCount] = static_cast<uint8_t>(ports);
    for (std::size_t port = 0; port < ports; ++port)
        putText(info, InternalPortInfo + port * PortInfoSize + ShortName, 2, cagePlace(port).port);
    return info;
}

// The controller senses a controller answers with nothing set: its
// surface analysis (70h) and MNP status (72h), and its power mode (EEh) and
// board power (EDh), each at its full size; its local NVRAM (43h) blank
// but for the code of its last lockup at 415.
struct ZeroSense {
    uint8_t opcode;
    std::size_t size;
};
constexpr ZeroSense ZeroSenses[] = {
    {0x70, 8192}, {0x72, 512}, {0xEE, 12}, {0xED, 4}, {0x43, 8192},
};
constexpr uint8_t SenseLocalNvram = 0x43;
constexpr std::size_t NvramLastLockup = 415;

// The controller's queue depth can be set (variable outstanding depth:
// bit 2 of feature byte 0 of Identify Controller), and its Sense
// Controller Parameters answer (64h) holds it automatic (FFFFh) until a
// Set Controller Parameters (63h) changes it; nothing else is set.
namespace Parameters {
constexpr uint8_t Sense = 0x64;
constexpr std::size_t Size = 512, QueueDepth = 6, FeatureByte0 = 118;
constexpr uint8_t VariableQueueDepth = 0x04;
constexpr uint8_t DriveErase = 0x01;
constexpr uint16_t AutomaticQueueDepth = 0xFFFF;
} // namespace Parameters
std::vector<uint8_t> controllerParameters()
{
    std::vector<uint8_t> parameters(Parameters::Size, 0);
    putLe16(parameters.data(), Parameters::QueueDepth, Parameters::AutomaticQueueDepth);
    return parameters;
}

// The LUN address of report entry `number`.
Address8 lunOf(uint16_t number)
{
    const BmicController::ReportEntry entry = BmicControllerProfile::reportEntry(number);
    Address8 lun{};
    std::copy(entry.begin(), entry.begin() + 8, lun.begin());
    return lun;
}

} // namespace

namespace {

// The debug log (Debug Log Parameters, 77h, log selector 1 in the low
// byte of the drive index): mode 0 (the high byte) answers its size, 4
// bytes; mode 1 its bytes from the offset CDB bytes 2 to 5 give, least
// significant first, as many as asked. The controller keeps its last
// crash dump there.
constexpr uint8_t DebugLogParameters = 0x77;
void answerDebugLog(BmicController& bmic, const std::string& log)
{
    bmic.onRead(DebugLogParameters, [log](const BmicController::Request& request) {
        std::vector<uint8_t> answer;
        if ((request.driveIndex & 0xFF) != 1)
            return answer;
        if (request.driveIndex >> 8 == 0) {
            answer.assign(4, 0);
            putLe32(answer.data(), 0, static_cast<uint32_t>(log.size()));
            return answer;
        }
        const uint32_t offset = __builtin_bswap32(request.parameter);
        if (request.driveIndex >> 8 == 1 && offset < log.size())
            answer.assign(log.begin() + offset,
                          log.begin() + offset + std::min<std::size_t>(log.size() - offset, request.length));
        return answer;
    });
}

// The firmware segments (Collect Buffer, D2h): CDB bytes 2 to 5 carry the
// segment number's low byte in bits 0 to 7 and its high byte in bits 16 to
// 23. Segment `segment` is taken only in part: `taken` bytes of it move and
// the controller answers a data under-run.
constexpr uint8_t CollectBuffer = 0xD2;
void takeFirmwareSegmentInPart(BmicController& bmic, unsigned segment, uint32_t taken)
{
    bmic.onWrite(CollectBuffer, [segment, taken](const BmicController::Request& request, BmicController::Fault& fault) {
        const unsigned number = (request.parameter & 0xFF) | ((request.parameter >> 8) & 0xFF00);
        if (number != segment)
            return false;
        fault.commandStatus = CissStatus::DataUnderrun;
        fault.dataLength = taken;
        return true;
    });
}

} // namespace

FrameworkControllerParts buildFrameworkControllerParts(const ControllerSpec& controller, unsigned index)
{
    FrameworkControllerParts parts;
    // Its configuration writes, drive failures, rescans, power modes and
    // performance monitoring take effect, as the controller's do.
    auto erasing = std::make_shared<DriveEraseBmicController>();
    parts.bmic = erasing;
    BmicController* bmic = parts.bmic.get();
    bmic->serialNumber = controller.serial;
    parts.model = std::make_shared<StorageModel>();
    const BmicControllerProfile profile = profileOf(controller);
    profile.applyTo(*bmic);
    answerLogicalDrives(controller, index, profile, *bmic);
    for (const BmicBoxProfile& box : profile.boxes)
        bmic->setBlock(BmicOpcode::SenseBusParameters, box.bus, 0,
                       cageBusParameters(profile.busParameters(box), controller, box.bus));
    std::vector<uint8_t> identify = identifyOf(profile, controller);
    identify[Parameters::FeatureByte0] |= Parameters::VariableQueueDepth;
    // It erases drives where its erase state holds a word for each drive
    // (bit 0 of feature byte 0).
    erasing->setUnits(profile.maxPhysicalUnits, profile.maxLogicalUnits);
    if (profile.maxPhysicalUnits > 128)
        identify[Parameters::FeatureByte0] |= Parameters::DriveErase;
    bmic->setBlock(BmicOpcode::IdentifyController, controller.hbaMode ? hbaModeIdentify(identify) : identify);
    bmic->setBlock(SenseSubsystemInformation, subsystemInformation(controller));
    bmic->setBlock(SenseCacheConfigStatus, cacheConfigStatus(profile.maxLogicalUnits, controller.cacheModule));
    for (const ZeroSense& sense : ZeroSenses) {
        std::vector<uint8_t> answer(sense.size, 0);
        if (sense.opcode == SenseLocalNvram)
            answer[NvramLastLockup] = static_cast<uint8_t>(controller.lastLockupCode);
        bmic->setBlock(sense.opcode, answer);
    }
    bmic->setBlock(Parameters::Sense, controllerParameters());

    for (uint16_t n = 0; n < controller.drives.size(); ++n) {
        auto disk = simulatedDisk(controller.drives[n]);
        followDriveRevision(*disk, parts.bmic, n);
        // A drive in a cage is cabled to the cage's expander, on the phy of its bay.
        const DrivePlace place = placeOf(controller, n);
        if (place.boxIndex != 0xFF && controller.enclosures[place.boxIndex].expanderAddress != 0)
            attachToExpander(*disk, controller.enclosures[place.boxIndex].expanderAddress,
                             static_cast<uint8_t>(place.bay - 1));
        parts.model->attachLun(lunOf(n), disk);
        parts.drives.push_back(disk);
    }
    for (const ArraySpec& array : controller.arrays)
        for (const LogicalDriveSpec& ld : array.logicalDrives)
            parts.model->attachLun(volumeLunOf(ld.number), logicalVolume(controller, ld, index));
    for (std::size_t e = 0; e < controller.enclosures.size(); ++e) {
        parts.enclosureProcessors.push_back(cageProcessor(controller, e));
        parts.model->attachLun(lunOf(static_cast<uint16_t>(controller.drives.size() + e)),
                               parts.enclosureProcessors.back());
    }

    parts.console = ControllerConsole::attachTo(*bmic);
    if (!controller.lastCrashDump.empty())
        answerDebugLog(*bmic, controller.lastCrashDump);
    if (controller.partlyTakenFirmwareSegment != 0)
        takeFirmwareSegmentInPart(*bmic, controller.partlyTakenFirmwareSegment, controller.firmwareSegmentBytesTaken);

    if (controller.failure == ControllerFailure::InformationReadFails)
        bmic->injectFaultFor(BmicOpcode::IdentifyController, checkCondition(SenseKey::IllegalRequest, 0x24, 0x00));
    else if (controller.failure == ControllerFailure::TimesOut) {
        BmicController::Fault timeout;
        timeout.commandStatus = CissStatus::Timeout;
        bmic->injectFault(timeout, BmicController::Forever);
    }
    return parts;
}

const char* frameworkPciDevice(const std::string& model, bool subsystem)
{
    return subsystem ? idsOf(model).subsystemDevice : idsOf(model).device;
}

void addFrameworkController(const ControllerSpec& controller, unsigned index, Kernel& kernel, BuiltMachine& machine)
{
    char address[16];
    std::snprintf(address, sizeof address, "0000:%02x:00.0", 0x10 + index);
    PciFunction function;
    function.address = address;
    function.device = idsOf(controller.model).device;
    function.subsystemDevice = idsOf(controller.model).subsystemDevice;
    const std::string folder = addPciFunction(kernel, function);
    const std::string name = "c" + std::to_string(index) + "d0";
    kernel.addDirectory(folder + "/disk0/block:cciss!" + name);

    FrameworkControllerParts parts = buildFrameworkControllerParts(controller, index);
    parts.model->attachLun(Address8{}, parts.bmic);
    auto node = std::make_shared<BmicControlNode>(parts.model);
    node->bus = static_cast<uint8_t>(0x10 + index);
    kernel.addNode("/dev/cciss/" + name, node);
    // The host keeps the controller's serial output under its slot (the
    // cciss controllers report slot 0).
    if (!controller.serialOutputLog.empty())
        kernel.addFile("/var/spool/baldren/qorvell/registry/serial_output/slot.0", controller.serialOutputLog);
    machine.frameworkControllers.push_back(parts.bmic);
    machine.frameworkConsoles.push_back(parts.console);
    machine.frameworkDrives.push_back(parts.drives);
    machine.frameworkEnclosureProcessors.push_back(parts.enclosureProcessors);
    machine.frameworkModels.push_back(parts.model);
    // On cciss its expanders take no SMP.
    machine.frameworkExpanders.emplace_back();
}

} // namespace Machines
} // namespace Sim
