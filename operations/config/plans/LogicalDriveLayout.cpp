// The record-filling members of the logical-drive creation: RAID level,
// parity, sizes and geometry, placement of further volumes, numbers,
// feature questions, the label and the boot-volume entries.
#include "operations/config/logical/WriteCreateLogicalDrive.h"

#include "common/text/Conversion.h"
#include "core/devicemodel/DeviceAssociation.h"
#include "operations/config/logical/LogicalDriveLabel.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/devices/WholeRecord.h"
#include "schema/logical/LogicalDrive.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/adapters/GlobalCapabilityMaskClass.h"
#include "common/bytes/WireBytes.h"

#include <cstring>
#include <vector>

namespace Operations {

namespace {

namespace F = Schema::LogicalDriveConfigField;

constexpr const char* Raid = "ATTR_NAME_RAID";
constexpr const char* ParityGroups = "ATTR_NAME_PARITY_GROUP_COUNT";
constexpr const char* DriveNumber = "ATTR_NAME_DRIVE_NUMBER";
constexpr const char* Sectors = "ATTR_NAME_SECTORS";
constexpr const char* StripeSize = "ATTR_NAME_STRIPE_SIZE";

Common::WireBytes fieldsOf(const WriteCreateLogicalDrive::Record& record)
{
    return Common::WireBytes(const_cast<unsigned char*>(record.bytes()), record.size());
}

unsigned char parityGroupArgument(const Core::DeviceOperation& operation)
{
    return operation.hasArgument(ParityGroups) ? Conversion::toNumber<unsigned char>(operation.getArgValue(ParityGroups))
                                               : static_cast<unsigned char>(1);
}

unsigned short dataDrives(const Schema::Array& array)
{
    return static_cast<unsigned short>(array.dataDriveList().count());
}

struct RaidLevelRow {
    const char* level;
    unsigned short faultTolerance;
    // Mirror: the mirror copies, when the count is one the level takes
    // (the record's mode 2 reads as RAID 1 only with one drive consumed).
    enum Consumed { None, LevelRule, Two, Mirror } consumed;
    bool parityGroups; // distribution 7 and the group count
    bool distributionTwo;
};

constexpr RaidLevelRow RaidLevels[] = {
    {"ATTR_VALUE_RAID_0", 0, RaidLevelRow::None, false, false},
    {"ATTR_VALUE_RAID_1", 2, RaidLevelRow::Mirror, false, false},
    {"ATTR_VALUE_RAID_10", 2, RaidLevelRow::Mirror, false, false},
    {"ATTR_VALUE_RAID_1ZDQ", 6, RaidLevelRow::LevelRule, false, true},
    {"ATTR_VALUE_RAID_10ZDQ", 6, RaidLevelRow::LevelRule, false, true},
    {"ATTR_VALUE_RAID_4", 1, RaidLevelRow::None, false, false},
    {"ATTR_VALUE_RAID_5", 3, RaidLevelRow::None, false, false},
    {"ATTR_VALUE_RAID_50", 3, RaidLevelRow::LevelRule, true, false},
    {"ATTR_VALUE_RAID_51", 4, RaidLevelRow::None, false, false},
    {"ATTR_VALUE_RAID_6", 5, RaidLevelRow::Two, false, false},
    {"ATTR_VALUE_RAID_60", 5, RaidLevelRow::LevelRule, true, false},
    {"ATTR_VALUE_RAID_61", 4, RaidLevelRow::None, false, false},
};

const RaidLevelRow* raidLevelRow(const std::string& level)
{
    for (const auto& row : RaidLevels)
        if (level == row.level)
            return &row;
    return nullptr;
}

struct CodeRow {
    const char* value;
    unsigned char code;
};

constexpr CodeRow ParityDistributions[] = {
    {"ATTR_VALUE_PARITY_DISTRIBUTION_LEFT_ASYMMETRIC", 0},
    {"ATTR_VALUE_PARITY_DISTRIBUTION_RIGHT_ASYMMETRIC", 1},
    {"ATTR_VALUE_PARITY_DISTRIBUTION_LEFT_SYMMETRIC", 2},
    {"ATTR_VALUE_PARITY_DISTRIBUTION_RIGHT_SYMMETRIC", 3},
};

constexpr CodeRow ParityShifts[] = {
    {"ATTR_VALUE_PARITY_SHIFT_EVERY_STRIPE", 0},
    {"ATTR_VALUE_PARITY_SHIFT_EVERY_16_STRIPES", 4},
    {"ATTR_VALUE_PARITY_SHIFT_NEVER", 0x40},
};

template <std::size_t N>
unsigned char codeOf(const CodeRow (&rows)[N], const std::string& value, unsigned char otherwise)
{
    for (const auto& row : rows)
        if (value == row.value)
            return row.code;
    return otherwise;
}

bool isOneOf(const std::string& text, std::initializer_list<const char*> values)
{
    for (const char* value : values)
        if (text == value)
            return true;
    return false;
}

bool allAssociated(const Core::Device& array, const char* association, const char* attribute, const char* value)
{
    const Common::shared_ptr<Core::DeviceAssociation> devices = array.getAssociation(association);
    if (!devices)
        return true;
    for (auto it = devices->beginDevice(); it != devices->endDevice(); ++it)
        if (!*it || !(*it)->hasAttributeAndIs(attribute, value))
            return false;
    return true;
}

} // namespace

bool WriteCreateLogicalDrive::SetupRaidLevel(Schema::Array& array, Record& record, std::string& raidText)
{
    raidText = getArgValue(Raid);
    const unsigned char groups = parityGroupArgument(*this);
    const unsigned short drives = dataDrives(array);
    unsigned short n = 0;
    const bool valid = Schema::LogicalDrive::isDriveCountValidFor(raidText, drives, groups, n);
    const RaidLevelRow* row = raidLevelRow(raidText);
    if (row == nullptr)
        return true;
    // The level rule gives no data-drive count for a count it rejects.
    if (row->consumed == RaidLevelRow::LevelRule && (!valid || n > drives))
        return false;
    Common::WireBytes fields = fieldsOf(record);
    fields.setLe16(F::FaultToleranceMode, row->faultTolerance);
    if (row->distributionTwo)
        fields.set8(F::DataDistributionMode, 2);
    if (row->parityGroups) {
        fields.set8(F::DataDistributionMode, 7);
        fields.set8(F::NumberOfParityGroups, groups);
    }
    if (row->consumed == RaidLevelRow::LevelRule)
        fields.setLe16(F::DrivesConsumedForFaultTolerance, static_cast<uint16_t>(drives - n));
    else if (row->consumed == RaidLevelRow::Two)
        fields.setLe16(F::DrivesConsumedForFaultTolerance, 2);
    else if (row->consumed == RaidLevelRow::Mirror && valid && n <= drives)
        fields.setLe16(F::DrivesConsumedForFaultTolerance, static_cast<uint16_t>(drives - n));
    return true;
}

void WriteCreateLogicalDrive::SetupAdvancedParity(Record& record, std::string& raidText)
{
    if (!Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableExperimental ||
        isOneOf(raidText, {"ATTR_VALUE_RAID_0", "ATTR_VALUE_RAID_1", "ATTR_VALUE_RAID_10", "ATTR_VALUE_RAID_1E",
                           "ATTR_VALUE_RAID_1ZDQ", "ATTR_VALUE_RAID_10ZDQ"}))
        return;
    Common::WireBytes fields = fieldsOf(record);
    if (hasArgument("ATTR_NAME_PARITY_DISTRIBUTION"))
        fields.set8(F::ParityDistributionMode, codeOf(ParityDistributions, getArgValue("ATTR_NAME_PARITY_DISTRIBUTION"), 0));
    if (hasArgument("ATTR_NAME_PARITY_SHIFT"))
        fields.set8(F::ParityShiftFactor, codeOf(ParityShifts, getArgValue("ATTR_NAME_PARITY_SHIFT"), 4));
}

void WriteCreateLogicalDrive::SetupParityInitializationMethod(Schema::Array&, Record& record, const std::string&)
{
    if (!hasArgumentAndIs("ATTR_NAME_PARITY_INITIALIZATION_METHOD", "ATTR_VALUE_PARITY_INITIALIZATION_METHOD_RAPID"))
        return;
    Common::WireBytes fields = fieldsOf(record);
    fields.set8(F::ParityInitializationFlags, static_cast<uint8_t>(fields.u8(F::ParityInitializationFlags) | 1));
}

unsigned long long WriteCreateLogicalDrive::GetMaxSize(Schema::Array& array,
                                                       Common::shared_ptr<Core::Device>& controller,
                                                       std::string& raidText)
{
    const unsigned short drives = dataDrives(array);
    unsigned short n = 0;
    if (!Schema::LogicalDrive::isDriveCountValidFor(raidText, drives, parityGroupArgument(*this), n) || n == 0 ||
        n > drives)
        return 0;
    const unsigned long long freeBlocks = Common::toQWord(array.getValueFor("ATTR_NAME_FREE_BLOCKS"));
    const unsigned char sectors =
        m_bCachingLogicalDrive ? 32 : Conversion::toNumber<unsigned char>(getArgValue(Sectors));
    const unsigned short stripe = m_bCachingLogicalDrive ? 128 : Common::toWord(getArgValue(StripeSize));
    const bool over2TiB = controller && controller->hasAttributeAndIs(
                                            "ATTR_NAME_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED",
                                            "ATTR_VALUE_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED_TRUE");
    unsigned long long size = 0;
    Schema::LogicalDrive::MaxUserSize(over2TiB, true, m_bCachingLogicalDrive, freeBlocks, sectors, stripe, drives, n,
                                      size, false);
    return size;
}

bool WriteCreateLogicalDrive::SetupVolumeSize(Record& record, Common::shared_ptr<Core::Device>& controller,
                                              unsigned short& volumes, unsigned short existing,
                                              unsigned long long maxSize, std::string& reason)
{
    const unsigned char sectors =
        hasArgument(Sectors) ? Conversion::toNumber<unsigned char>(getArgValue(Sectors)) : DEFAULT_SECTORS;
    // Only 32 and 63 sectors per track make a geometry; anything else (0
    // among them) would divide by zero or describe no disk.
    if (sectors != 32 && sectors != 63) {
        reason = InvalidSectors;
        return false;
    }
    const unsigned long long minimum = sectors == 63 ? MINIMUM_BLOCKS_63 : MINIMUM_BLOCKS_32;
    unsigned long long size = Common::toQWord(getArgValue("ATTR_NAME_USEABLE_BLOCKS"));
    const bool perVolume = hasArgumentAndIs("ATTR_NAME_USEABLE_BLOCKS_MODIFIER",
                                            "ATTR_VALUE_USEABLE_BLOCKS_MODIFIER_PER_VOLUME");
    if (hasArgument("ATTR_NAME_VOLUMES_TO_CREATE"))
        volumes = Common::toWord(getArgValue("ATTR_NAME_VOLUMES_TO_CREATE"));
    const unsigned short maxVolumes = controller && controller->hasAttribute("ATTR_NAME_MAX_LOGICAL_VOLUMES")
                                          ? Common::toWord(controller->getValueFor("ATTR_NAME_MAX_LOGICAL_VOLUMES"))
                                          : DEFAULT_MAX_LOGICAL_VOLUMES;
    if (volumes == 0) {
        reason = "ATTR_VALUE_OPERATION_FAILURE_REASON_VOLUME_COUNT_TOO_SMALL";
        return false;
    }
    if (!perVolume)
        size /= volumes;
    if (static_cast<long>(volumes) > static_cast<long>(maxVolumes) - static_cast<long>(existing)) {
        reason = "ATTR_VALUE_OPERATION_FAILURE_REASON_VOLUME_COUNT_TOO_BIG";
        return false;
    }
    // A product that does not fit 64 bits is too big as well.
    if (size != 0 && (volumes > maxSize / size || volumes * size > maxSize)) {
        reason = "ATTR_VALUE_OPERATION_FAILURE_REASON_SIZE_TOO_BIG";
        return false;
    }
    if (size < minimum) {
        reason = "ATTR_VALUE_OPERATION_FAILURE_REASON_SIZE_TOO_SMALL";
        return false;
    }
    Common::WireBytes fields = fieldsOf(record);
    fields.setLe16(F::OS, sectors == 32 ? 0xFD00 : 0xFE00);
    const unsigned long long cylinders = size / (HEADS * static_cast<unsigned long long>(sectors));
    _DRIVE_PARAM_TABLE table{};
    std::memcpy(table.bytes, record.bytes() + F::ParamTable, sizeof table.bytes);
    if (cylinders > Schema::LogicalDrive::MAX_CYLINDERS) {
        fields.set8(F::LogicalDriveProperty, static_cast<uint8_t>(fields.u8(F::LogicalDriveProperty) | 1));
        fields.setLe64(F::BigBlocksInLogicalDrive, size);
        Schema::LogicalDrive::SetDriveParameterTable(table, HEADS, sectors, Schema::LogicalDrive::MAX_CYLINDERS);
    } else {
        Schema::LogicalDrive::SetDriveParameterTable(table, HEADS, sectors, static_cast<unsigned short>(cylinders));
    }
    std::memcpy(record.bytes() + F::ParamTable, table.bytes, sizeof table.bytes);
    return true;
}

bool WriteCreateLogicalDrive::AlignLogicalDriveOffset(Schema::Array& array, unsigned long long& offset,
                                                      const unsigned long long& blocksPerDrive,
                                                      const unsigned int& alignment)
{
    const unsigned long long freeBlocks = Common::toQWord(array.getValueFor("ATTR_NAME_FREE_BLOCKS"));
    const unsigned long long next = Common::toQWord(array.getValueFor("ATTR_NAME_NEXT_DATA_OFFSET"));
    // An alignment below one 512-byte block places the volume unrounded.
    const unsigned long long unit = alignment / 512;
    if (unit != 0 && offset % unit != 0)
        offset += unit - offset % unit;
    const unsigned long long d = dataDrives(array);
    if (offset < next)
        return false;
    return d * (offset - next) + d * blocksPerDrive <= freeBlocks;
}

void WriteCreateLogicalDrive::GetUnusedLogicalDriveNumbers(DeviceList& sortedDrives, Common::list<unsigned short>& out,
                                                           unsigned short count)
{
    unsigned int k = 0;
    auto it = sortedDrives.begin();
    while (it != sortedDrives.end() && count > 0) {
        if ((*it)->hasAttribute(DriveNumber) && (*it)->getValueFor(DriveNumber) != std::to_string(k)) {
            out.push_back(static_cast<unsigned short>(k));
            --count;
        } else {
            ++it;
        }
        ++k;
    }
    for (; count > 0; --count, ++k)
        out.push_back(static_cast<unsigned short>(k));
}

bool WriteCreateLogicalDrive::IsSpareSupportedForRAIDLevel(Common::shared_ptr<Core::Device>& controller,
                                                           const Record& record)
{
    if (fieldsOf(record).le16(F::FaultToleranceMode) != 0)
        return true;
    return controller && controller->hasAttributeAndIs("ATTR_NAME_PREDICTIVE_SPARE_REBUILD",
                                                       "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED");
}

bool WriteCreateLogicalDrive::IsRPIEnabled(const Record& record)
{
    return fieldsOf(record).u8(F::ParityInitializationFlags) != 0;
}

bool WriteCreateLogicalDrive::IsRPISupportedForCurrentConfig(Schema::Array& array,
                                                             Common::shared_ptr<Core::Device> controller)
{
    if (!controller)
        return false;
    if (controller->hasAttributeAndIs("ATTR_NAME_ENHANCED_RPI_SUPPORTED", "ATTR_VALUE_ENHANCED_RPI_SUPPORTED_TRUE"))
        return true;
    if (!controller->hasAttributeAndIs("ATTR_NAME_RAPID_PARITY_INITIALIZATION_SUPPORTED",
                                       "ATTR_VALUE_RAPID_PARITY_INITIALIZATION_SUPPORTED_TRUE"))
        return false;
    if (array.logicalDriveMap().count() != 0)
        return false;
    const auto data = array.getAssociation("ASSOCIATION_DATA_DRIVE");
    if (!data || data->size() == 0)
        return false;
    return allAssociated(array, "ASSOCIATION_DATA_DRIVE", "ATTR_NAME_RPI_CAPABLE", "ATTR_VALUE_RPI_CAPABLE_TRUE") &&
           allAssociated(array, "ASSOCIATION_SPARE_DRIVE", "ATTR_NAME_RPI_CAPABLE", "ATTR_VALUE_RPI_CAPABLE_TRUE");
}

bool WriteCreateLogicalDrive::IsOPOSupported(Schema::Array& array, Common::shared_ptr<Core::Device> controller,
                                             bool& enabledByDefault)
{
    enabledByDefault = false;
    if (array.logicalDriveMap().count() != 0 || !controller)
        return false;
    const std::string interface = array.getValueFor("ATTR_NAME_INTERFACE");
    return (interface == "ATTR_VALUE_INTERFACE_SAS_SSD" || interface == "ATTR_VALUE_INTERFACE_SATA_SSD") &&
           controller->hasAttributeAndIs("ATTR_NAME_OVERPROVISIONING_OPTIMIZATION_SUPPORTED",
                                         "ATTR_VALUE_OVERPROVISIONING_OPTIMIZATION_SUPPORTED_TRUE");
}

bool WriteCreateLogicalDrive::IsIOBypassDefaultForCurrentConfig(Common::shared_ptr<Core::Device> array,
                                                                Common::shared_ptr<Core::Device>)
{
    return array && array->hasAttributeAndIs("ATTR_NAME_ACCELERATION_MODE",
                                             "ATTR_VALUE_ACCELERATION_MODE_ACCELERATED_IO_PATH");
}

void WriteCreateLogicalDrive::SetupLogicalDriveName(Schema::Array& array, unsigned short number,
                                                    Core::OperationReturn& result)
{
    if (!hasArgument("ATTR_NAME_LOGICAL_DRIVE_NAME"))
        return;
    BMICDevice& transport = array;
    LogicalDriveLabel::write(transport, number, getArgValue("ATTR_NAME_LOGICAL_DRIVE_NAME"), result);
}

void WriteCreateLogicalDrive::ClearPdrivesFromBootVolumeList(Common::shared_ptr<Core::Device> controller,
                                                             Schema::Array& array, unsigned short)
{
    auto* transport = dynamic_cast<BMICDevice*>(controller.get());
    if (transport == nullptr)
        return;
    Core::OperationReturn own;
    SenseControllerCommand<SenseControllerParametersTrait> sense;
    if (!WholeRecord::sense(sense, *transport, own))
        return;
    std::vector<unsigned char> block(sense.payload.bytes(), sense.payload.bytes() + sense.payload.size());
    Common::WireBytes parameters(block.data(), block.size());
    namespace P = Schema::ControllerParametersField;
    bool changed = false;
    const auto data = array.getAssociation("ASSOCIATION_DATA_DRIVE");
    if (data) {
        for (auto it = data->beginDevice(); it != data->endDevice(); ++it) {
            if (!*it || !(*it)->hasAttributeAndIs("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_PHYSICAL_DRIVE") ||
                !(*it)->hasAttribute("ATTR_NAME_DRIVE_UNIQUE_ID"))
                continue;
            const std::string id = (*it)->getValueFor("ATTR_NAME_DRIVE_UNIQUE_ID");
            for (const auto& entry : {std::make_pair("ATTR_NAME_BOOT_VOLUME_PRIMARY", P::PrimaryBootLUN),
                                      std::make_pair("ATTR_NAME_BOOT_VOLUME_SECONDARY", P::SecondaryBootLUN)}) {
                if (controller->hasAttributeAndIs(entry.first, id) && parameters.has(entry.second, P::BootLUNBytes)) {
                    parameters.zero(entry.second, P::BootLUNBytes);
                    changed = true;
                }
            }
        }
    }
    if (!changed)
        return;
    SetControllerCommand<SetControllerParametersTrait> set(block.data(), block.size());
    DeviceCommandReturn::executeCommand(set, *transport, own);
}

} // namespace Operations
