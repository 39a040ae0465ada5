/*
 * Turns a profile's fields into fixed-layout byte records and installs them on a controller.
 * applyTo drives the work: it calls the record builders, each of which starts from a zeroed block
 * and returns it by value, so later changes to the profile need another applyTo. The builders
 * share putMap for their drive maps, and maxPhysicalUnits decides the layout: above 128 units
 * extended maps are packed one after another, and a block may grow past its fixed size.
 */
#include "simulator/bmic/BmicControllerProfile.h"

#include "simulator/bmic/BmicCdb.h"
#include "simulator/kernel/SimBytes.h"

#include <algorithm>

namespace Sim {

namespace {

constexpr size_t BigMapBytes = 16;
constexpr uint16_t BigMapDrives = 128;

// Rounds up to whole bytes: 128 units take 16 bytes, 129 take 17.
size_t extendedMapBytes(uint16_t maxPhysicalUnits) { return (maxPhysicalUnits + 7u) / 8u; }

// Drive n is bit n % 8 of byte n / 8, so drive 10 sets 0x04 in byte 1. A number past the map or
// the block is dropped, which keeps it from spilling into the field behind the map.
void setBit(std::vector<uint8_t>& block, size_t offset, size_t bytes, uint16_t n)
{
    if (n / 8u < bytes && offset + n / 8u < block.size())
        block[offset + n / 8u] = static_cast<uint8_t>(block[offset + n / 8u] | (1u << (n % 8u)));
}

// A drive map in its 16-byte form and, above 128 physical units, in its
// extended form at `extended`, whose offset goes to the word at `word`.
void putMap(std::vector<uint8_t>& block, uint16_t maxPhysicalUnits, const std::vector<uint16_t>& drives,
            size_t big, size_t word, size_t extended)
{
    for (uint16_t n : drives)
        if (n < BigMapDrives)
            setBit(block, big, BigMapBytes, n);
    // With 128 units or fewer the offset word stays 0 and the block keeps its size.
    if (maxPhysicalUnits <= BigMapDrives)
        return;
    const size_t bytes = extendedMapBytes(maxPhysicalUnits);
    // The block has to grow before the extended bits are set, as setBit silently drops drives
    // beyond its end.
    if (block.size() < extended + bytes)
        block.resize(extended + bytes, 0);
    putLe16(block.data(), word, static_cast<uint16_t>(extended));
    for (uint16_t n : drives)
        setBit(block, extended, bytes, n);
}

bool contains(const std::vector<uint16_t>& drives, uint16_t n)
{
    return std::find(drives.begin(), drives.end(), n) != drives.end();
}

} // namespace

std::vector<uint8_t> BmicControllerProfile::identifyController() const
{
    namespace F = BmicField::Identify;
    std::vector<uint8_t> block(F::Size, 0);
    const size_t count =
        configuredLogicalDrives >= 0 ? static_cast<size_t>(configuredLogicalDrives) : logicalDrives.size();
    if (extendedLogicalDriveCount) {
        block[F::ConfiguredLogicalDrives] = 0xFF;
        putLe16(block.data(), F::ExtendedLogicalUnitCount, static_cast<uint16_t>(count));
    } else {
        block[F::ConfiguredLogicalDrives] = static_cast<uint8_t>(count);
    }
    std::copy(firmwareVersion, firmwareVersion + 4, block.begin() + F::FirmwareVersion);
    putLe16(block.data(), F::MaxLogicalUnits, maxLogicalUnits);
    putLe16(block.data(), F::MaxPhysicalUnits, maxPhysicalUnits);
    block[F::EnclosureCount] = enclosureCount;
    block[F::SlotNumber] = slot;
    if (splitMirrorSupport)
        block[F::SupportFlags] = 0x10;
    // Byte 3 of a little-endian 32-bit word holds bits 24 to 31, so 0x10 there is bit 28.
    if (bootVolumeSupport)
        block[F::YetMoreControllerFlags + 3] |= 0x10;
    // The non-disk map starts right behind the drive map: with 256 units they lie at 384 and 416.
    const size_t bytes = extendedMapBytes(maxPhysicalUnits);
    putMap(block, maxPhysicalUnits, drivesPresent, F::BigDrivePresentMap, F::OffsetToExtendedDrivePresentMap,
           F::ExtendedMaps);
    putMap(block, maxPhysicalUnits, nonDisk, F::BigNonDiskMap, F::OffsetToExtendedNonDiskMap,
           F::ExtendedMaps + bytes);
    return block;
}

std::vector<uint8_t> BmicControllerProfile::configuration(const BmicLogicalDriveProfile& drive, bool original) const
{
    namespace F = BmicField::Config;
    std::vector<uint8_t> block(F::Size, 0);
    const std::vector<uint16_t>& data = original ? drive.originalDataDrives : drive.dataDrives;
    // The assignedDrives override applies to the current configuration only; the original one
    // counts its own data drives.
    const int assigned = original || drive.assignedDrives < 0 ? static_cast<int>(data.size()) : drive.assignedDrives;
    putLe16(block.data(), F::AssignedDrives, static_cast<uint16_t>(assigned));
    block[F::MoreUnitFlags] = drive.moreUnitFlags;
    // Bit 1 goes only into the current configuration of a drive that has an original one, not into
    // the original itself.
    block[F::ConfigurationFlags] = drive.hasOriginal && !original ? 0x02 : 0x00;
    const size_t bytes = extendedMapBytes(maxPhysicalUnits);
    putMap(block, maxPhysicalUnits, data, F::BigDriveAssignmentMap, F::OffsetToExtendedDriveAssignmentMap,
           F::ExtendedMaps);
    // An original configuration lists no spares, but above 128 units its empty spare map still
    // gets room and an offset.
    putMap(block, maxPhysicalUnits, original ? std::vector<uint16_t>() : drive.spareDrives, F::BigSpareAssignmentMap,
           F::OffsetToExtendedSpareAssignmentMap, F::ExtendedMaps + bytes);
    // Two maps fit in the 1024 bytes up to 2048 units, as 512 + 2 * 256 = 1024. Only a larger
    // block gets its total size written; otherwise the field stays 0.
    if (block.size() > F::Size)
        putLe32(block.data(), F::TotalSize, static_cast<uint32_t>(block.size()));
    return block;
}

std::vector<uint8_t> BmicControllerProfile::status(const BmicLogicalDriveProfile& drive) const
{
    namespace F = BmicField::Status;
    std::vector<uint8_t> block(F::Size, 0);
    block[F::UnitStatus] = drive.unitStatus;
    const size_t bytes = extendedMapBytes(maxPhysicalUnits);
    putMap(block, maxPhysicalUnits, drive.failedDrives, F::BigDriveFailureMap, F::OffsetToExtendedDriveFailureMap,
           F::ExtendedMaps);
    putMap(block, maxPhysicalUnits, drive.activeSpares, F::BigActiveSpareMap, F::OffsetToExtendedActiveSpareMap,
           F::ExtendedMaps + bytes);
    // Indexed by the spare and holding the drive it stands in for: spare 5 replacing drive 2 puts
    // 2 at byte 843 + 5. An entry is one byte here and a 16-bit word in the extended form.
    if (maxPhysicalUnits <= BigMapDrives) {
        for (const auto& entry : drive.spareToReplace)
            if (entry.first < BigMapDrives)
                block[F::BigSpareToReplaceMap + entry.first] = static_cast<uint8_t>(entry.second);
    } else {
        // With 256 units each map takes 32 bytes: failures at 1100, active spares at 1132, these
        // words from 1164 up to 1676.
        const size_t entries = F::ExtendedMaps + 2 * bytes;
        if (block.size() < entries + 2u * maxPhysicalUnits)
            block.resize(entries + 2u * maxPhysicalUnits, 0);
        putLe16(block.data(), F::OffsetToExtendedSpareToReplaceMap, static_cast<uint16_t>(entries));
        for (const auto& entry : drive.spareToReplace)
            if (entry.first < maxPhysicalUnits)
                putLe16(block.data(), entries + 2u * entry.first, entry.second);
    }
    // The replacements; the controller marks no drive OK after one, finds
    // no redundant path failed and remaps no block (the extended forms are
    // there, zero, as a controller of more units gives them).
    const size_t more = F::ExtendedMaps + 2 * bytes + 2u * maxPhysicalUnits;
    // With 256 units the three maps from here on lie at 1676, 1708 and 1740 and the remap counts
    // at 1772, for a block of 2284 bytes.
    putMap(block, maxPhysicalUnits, drive.replacementDrives, F::BigReplacementDriveMap,
           F::OffsetToExtendedReplacementDriveMap, more);
    // With no drives the short-map offset 0 goes unused, so the unit status in byte 0 is
    // untouched. The call only makes zeroed room and sets the offset word, and does nothing at 128
    // units or fewer.
    putMap(block, maxPhysicalUnits, {}, 0, F::OffsetToExtendedReplacedMarkedOKMap, more + bytes);
    putMap(block, maxPhysicalUnits, {}, 0, F::OffsetToExtendedRedundantPathFailureMap, more + 2 * bytes);
    if (maxPhysicalUnits > BigMapDrives) {
        const size_t counts = more + 3 * bytes;
        if (block.size() < counts + 2u * maxPhysicalUnits)
            block.resize(counts + 2u * maxPhysicalUnits, 0);
        putLe16(block.data(), F::OffsetToExtendedRemapCount, static_cast<uint16_t>(counts));
    }
    if (block.size() > F::Size)
        putLe32(block.data(), F::TotalSize, static_cast<uint32_t>(block.size()));
    return block;
}

std::vector<uint8_t> BmicControllerProfile::busParameters(const BmicBoxProfile& box) const
{
    namespace F = BmicField::Bus;
    std::vector<uint8_t> block(F::Size, 0);
    block[F::InquiryValid] = box.inquiryValid;
    block[F::BayCount] = box.bayCount;
    block[F::ExpanderCount] = box.expanderCount;
    for (size_t i = 0; i < box.port.size() && i < 2; ++i)
        block[F::PhysicalPort + i] = static_cast<uint8_t>(box.port[i]);
    putMap(block, maxPhysicalUnits, box.drives, F::BigBusMap, F::OffsetToExtendedBusMap, F::ExtendedMaps);
    // Has to follow putMap, which may grow the block. The length is written whatever the size,
    // unlike in the configuration and status records.
    putLe32(block.data(), F::TotalStructureLength, static_cast<uint32_t>(block.size()));
    return block;
}

std::vector<uint8_t> BmicControllerProfile::mirrorDrivePairInfo(const BmicLogicalDriveProfile& drive) const
{
    // At least 1024 bytes, growing once there are more than 512 two-byte entries.
    std::vector<uint8_t> block(std::max<size_t>(BmicField::PairInfo::Size, 2 * drive.pairEntries.size()), 0);
    for (size_t k = 0; k < drive.pairEntries.size(); ++k)
        putLe16(block.data(), 2 * k, drive.pairEntries[k]);
    return block;
}

// Numbers are shifted by 256: drive 5 becomes 261, so byte 6 is 5 and byte 7 is 1. The mask leaves
// the top two bits of byte 7 clear.
BmicController::ReportEntry BmicControllerProfile::reportEntry(uint16_t number, uint8_t type)
{
    BmicController::ReportEntry entry{};
    const uint16_t lun = static_cast<uint16_t>(number + 256);
    entry[6] = static_cast<uint8_t>(lun);
    entry[7] = static_cast<uint8_t>((lun >> 8) & 0x3F);
    entry[16] = type;
    return entry;
}

BmicController::ReportEntry BmicControllerProfile::externalControllerEntry(uint8_t index, uint8_t box)
{
    BmicController::ReportEntry entry{};
    entry[0] = index;
    entry[3] = static_cast<uint8_t>(box & 0x3F);
    entry[16] = 7;
    return entry;
}

std::vector<uint8_t> BmicControllerProfile::physicalDeviceStatus()
{
    return std::vector<uint8_t>(BmicField::PhysicalDevice::Size, 0);
}

void BmicControllerProfile::applyTo(BmicController& controller) const
{
    controller.setBlock(BmicOpcode::IdentifyController, identifyController());
    const BmicLogicalDriveProfile unassigned;
    controller.setBlock(BmicOpcode::SenseLogicalDriveConfiguration, configuration(unassigned));
    controller.setBlock(BmicOpcode::SenseLogicalDriveStatus, status(unassigned));
    controller.setBlock(BmicOpcode::SenseOriginalLogicalDriveConfiguration, configuration(unassigned, true));
    for (const BmicLogicalDriveProfile& drive : logicalDrives) {
        controller.setBlock(BmicOpcode::SenseLogicalDriveConfiguration, 0, drive.number, configuration(drive));
        controller.setBlock(BmicOpcode::SenseLogicalDriveStatus, 0, drive.number, status(drive));
        if (drive.hasOriginal)
            controller.setBlock(BmicOpcode::SenseOriginalLogicalDriveConfiguration, 0, drive.number,
                                configuration(drive, true));
        if (!drive.pairEntries.empty())
            controller.setBlock(BmicOpcode::MirrorDrivePairInfo, 0, drive.number, mirrorDrivePairInfo(drive));
    }
    BmicBoxProfile noBox;
    // A box profile defaults to 1, so this has to be cleared for buses without a box. The block
    // still carries its length.
    noBox.inquiryValid = 0;
    controller.setBlock(BmicOpcode::SenseBusParameters, busParameters(noBox));
    for (const BmicBoxProfile& box : boxes)
        controller.setBlock(BmicOpcode::SenseBusParameters, box.bus, 0, busParameters(box));
    for (const auto& device : physicalDevices)
        controller.setBlock(BmicOpcode::IdentifyPhysicalDevice, bmicPhysicalDriveParameter(device.first),
                            bmicPhysicalDriveIndex(device.first), device.second);
    // Disks come first, in the order of drivesPresent, then the extra entries. A non-disk unit is
    // skipped here although the Identify maps show it, so it is reported only through
    // moreReportEntries. With the flag off no report is set at all.
    if (physicalDeviceReport) {
        std::vector<BmicController::ReportEntry> entries;
        for (uint16_t n : drivesPresent)
            if (!contains(nonDisk, n))
                entries.push_back(reportEntry(n));
        entries.insert(entries.end(), moreReportEntries.begin(), moreReportEntries.end());
        controller.setPhysicalDeviceReport(std::move(entries));
    }
}

} // namespace Sim
