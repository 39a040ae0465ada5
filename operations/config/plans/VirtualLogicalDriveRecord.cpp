// The configuration record of a planned logical drive: the sensed record
// rewritten from the planned layout (maps, size, offset, alignment, level
// codes, parity layout, geometry, I/O bypass), every other field as the
// controller reported it.
#include "operations/config/plans/VirtualLogicalDrive.h"

#include "core/search/DeviceFinder.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/plans/LogicalDriveMapField.h"
#include "schema/logical/LogicalDrive.h"
#include "transport/bmic/BMICDevice.h"
#include "common/bytes/WireBytes.h"

#include <cstring>

namespace {

namespace F = Schema::LogicalDriveConfigField;
using Common::WireBytes;

struct LevelCode {
    const char* level;
    uint16_t faultToleranceMode;
    bool parityGroups; // RAID 50 and 60: distribution 7 and the group count
};
// Found by the exact level text, so the order of the rows does not matter. Mirrored levels with
// and without striping share a mode.
constexpr LevelCode LevelCodes[] = {
    {"ATTR_VALUE_RAID_60", 5, true},    {"ATTR_VALUE_RAID_6", 5, false},  {"ATTR_VALUE_RAID_50", 3, true},
    {"ATTR_VALUE_RAID_5", 3, false},    {"ATTR_VALUE_RAID_4", 1, false},  {"ATTR_VALUE_RAID_1", 2, false},
    {"ATTR_VALUE_RAID_1ZDQ", 6, false}, {"ATTR_VALUE_RAID_10", 2, false}, {"ATTR_VALUE_RAID_10ZDQ", 6, false},
    {"ATTR_VALUE_RAID_0", 0, false},
};

struct TextCode {
    const char* text;
    uint8_t code;
};
constexpr TextCode ParityDistributions[] = {
    {"ATTR_VALUE_PARITY_DISTRIBUTION_LEFT_ASYMMETRIC", 0},
    {"ATTR_VALUE_PARITY_DISTRIBUTION_RIGHT_ASYMMETRIC", 1},
    {"ATTR_VALUE_PARITY_DISTRIBUTION_LEFT_SYMMETRIC", 2},
    {"ATTR_VALUE_PARITY_DISTRIBUTION_RIGHT_SYMMETRIC", 3},
};
constexpr uint8_t OtherParityDistribution = 0;
constexpr TextCode ParityShifts[] = {
    {"ATTR_VALUE_PARITY_SHIFT_EVERY_STRIPE", 0},
    {"ATTR_VALUE_PARITY_SHIFT_EVERY_16_STRIPES", 4},
    {"ATTR_VALUE_PARITY_SHIFT_NEVER", 64},
};
// Used for a text the table does not list; it equals the code for a shift every 16 stripes.
constexpr uint8_t OtherParityShift = 4;

template <std::size_t N>
uint8_t codeOf(const TextCode (&table)[N], const std::string& text, uint8_t other)
{
    for (const TextCode& entry : table)
        if (text == entry.text)
            return entry.code;
    return other;
}

// Null for a level not in the table, in which case the caller leaves the sensed fault tolerance
// mode in the record.
const LevelCode* levelCodeOf(const std::string& level)
{
    for (const LevelCode& entry : LevelCodes)
        if (level == entry.level)
            return &entry;
    return nullptr;
}

// The largest k with 2 to the k not above q.
uint8_t log2Floor(unsigned long long q)
{
    // Shifts until 1 is left: 512 gives 9, and so does 600, as the remainder is dropped. Both 0
    // and 1 give 0.
    uint8_t k = 0;
    while (q > 1) {
        q >>= 1;
        ++k;
    }
    return k;
}

constexpr uint8_t IoBypassBit = 0x08;
// The landing zone of the configuration's parameter table.
constexpr std::size_t LandingZone = F::ParamTable + Schema::DriveParamField::LandingZone;

} // namespace

// The steps build on one another: map places are checked first, general fields are written next,
// then the level's own values over them, and the geometry and flags follow. `rescanNeeded` is
// reset at the start, so it holds false on the early return as well.
bool VirtualLogicalDrive::UpdateConfigBuffer(Common::shared_ptr<Core::Device> controller, BMICDevice& arrayDevice,
                                             Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>& record,
                                             const PhysicalDriveMap& spares, bool& rescanNeeded,
                                             unsigned short blockSize)
{
    rescanNeeded = false;
    // The setters write into the record's own bytes, so the calls that take `record` work on the
    // same data.
    Common::WireBytes fields(record.bytes(), record.size());
    const unsigned short units = arrayDevice.maxPhysicalUnits();
    // Both maps need their place before anything is written.
    if (!dataDriveMapField().fitsIn(fields, units) || !spareDriveMapField().fitsIn(fields, units))
        return false;

    PhysicalDriveMap spareMap(LogicalDriveMapField::length(units));
    // RAID 0 has no redundancy to rebuild from, so its spare map stays empty unless predictive
    // spare rebuild is on.
    if (m_planned.raidLevel != "ATTR_VALUE_RAID_0" || m_predictiveSpareRebuild)
        spareMap.orIn(spares);
    dataDriveMapField().store(fields, units, m_planned.dataDrives);
    spareDriveMapField().store(fields, units, spareMap);

    if (controller && controller->hasAttributeAndIs("ATTR_NAME_HBA_MIXED_MODE_SUPPORTED",
                                                    "ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE")) {
        // Looks for the first data or spare drive exposed to the operating system and stops there,
        // since one is enough for a rescan. A number the finder does not know counts as not
        // exposed.
        for (uint64_t n = 0; n < m_planned.dataDrives.size() && !rescanNeeded; ++n) {
            // The maps may differ in length, so the spare map is asked only within its own size.
            if (!m_planned.dataDrives.isSet(n) && !(n < spareMap.size() && spareMap.isSet(n)))
                continue;
            Core::DeviceFinder finder(controller);
            finder.AddAttribute(Core::Attribute(Interface::KAVUMod::Device::ATTR_NAME_TYPE, "ATTR_VALUE_TYPE_PHYSICAL_DRIVE"));
            finder.AddAttribute(Core::Attribute("ATTR_NAME_DEVICE_NUMBER", std::to_string(n)));
            const Common::shared_ptr<Core::Device> drive = finder.find(Core::DeviceFinder::DOWN);
            rescanNeeded = drive && drive->hasAttributeAndIs("ATTR_NAME_DRIVE_EXPOSED_TO_OS",
                                                             "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_TRUE");
        }
    }

    fields.setLe16(F::AssignedDrives, static_cast<uint16_t>(m_planned.dataDrives.count()));
    fields.setLe16(F::Distribution, m_planned.stripeSize);
    if (m_logicalDrive)
        Schema::LogicalDrive::SetDataOffset(*m_logicalDrive, record, m_planned.dataOffset);
    // The record holds the alignment as a power of two in blocks: 262144 bytes with blocks of 512
    // make 512 blocks, stored as 9. A drive at offset 0 stores 0. An unchanged alignment keeps the
    // sensed value.
    if (m_planned.alignment != m_current.alignment)
        fields.set8(F::LogicalDriveAlignment,
                    m_planned.dataOffset == 0 || blockSize == 0 ? 0 : log2Floor(m_planned.alignment / blockSize));
    fields.setLe16(F::PhysicalDrives, m_physicalDriveCount);
    // No groups and mode 2 are the defaults here. They have to be written ahead of the level
    // lookup, which replaces both for RAID 50 and 60.
    fields.set8(F::NumberOfParityGroups, 0);
    fields.setLe16(F::DrivesConsumedForFaultTolerance, m_planned.faultToleranceDrives);
    fields.set8(F::DataDistributionMode, 2);
    if (m_relocated)
        fields.set8(F::DriveTypeMixFlag, 0);
    if (const LevelCode* level = levelCodeOf(m_planned.raidLevel)) {
        fields.setLe16(F::FaultToleranceMode, level->faultToleranceMode);
        if (level->parityGroups) {
            fields.set8(F::DataDistributionMode, 7);
            fields.set8(F::NumberOfParityGroups, m_planned.parityGroups);
            // With another level or group count the old drive order list no longer fits, so its
            // offset is cleared; otherwise the sensed offset stays.
            if (m_planned.raidLevel != m_current.raidLevel || m_planned.parityGroups != m_current.parityGroups)
                fields.setLe16(F::OffsetToExtendedPhysicalDriveOrderList, 0);
        }
    }
    // An empty text leaves the sensed code in place, whereas an unlisted one is replaced by the
    // fallback.
    if (!m_planned.parityDistribution.empty())
        fields.set8(F::ParityDistributionMode,
                    codeOf(ParityDistributions, m_planned.parityDistribution, OtherParityDistribution));
    if (!m_planned.parityShift.empty())
        fields.set8(F::ParityShiftFactor, codeOf(ParityShifts, m_planned.parityShift, OtherParityShift));

    // A drive without a geometry keeps the table it has.
    if (m_sectors != 0) {
        // With 255 heads and 63 sectors a cylinder has 16065 blocks. Up to 65535 cylinders the
        // parameter table carries the size and the big block count is 0. From 65536 cylinders,
        // which is 1052835840 blocks, the exact size goes into the big block count and the table's
        // fields are filled with 0xFFFF.
        const unsigned long long cylinders = m_planned.useableBlocks / (static_cast<unsigned long long>(m_heads) * m_sectors);
        if (cylinders <= MAX_CYLINDERS) {
            fields.setLe64(F::BigBlocksInLogicalDrive, 0);
            _DRIVE_PARAM_TABLE table{};
            // The table is copied out with its sensed bytes, edited and copied back, so whatever
            // the call leaves alone survives.
            std::memcpy(table.bytes, record.bytes() + F::ParamTable, sizeof table.bytes);
            Schema::LogicalDrive::SetDriveParameterTable(table, m_heads, m_sectors, static_cast<unsigned short>(cylinders));
            std::memcpy(record.bytes() + F::ParamTable, table.bytes, sizeof table.bytes);
        } else {
            fields.setLe64(F::BigBlocksInLogicalDrive, m_planned.useableBlocks);
            fields.setLe16(F::ParamTable, 0xFFFF);
            fields.setLe16(LandingZone, 0xFFFF);
        }
    }
    // Read first so that the other seven flag bits go back as they were.
    const uint8_t flags = fields.u8(F::MoreUnitFlags);
    fields.set8(F::MoreUnitFlags, static_cast<uint8_t>(m_planned.ioBypass ? flags | IoBypassBit : flags & ~IoBypassBit));
    // Comes last so that it works on the finished record; a field written after it would not be
    // covered.
    Schema::LogicalDrive::Stamp(controller, arrayDevice, record);
    return true;
}
