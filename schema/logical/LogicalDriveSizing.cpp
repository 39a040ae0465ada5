// Sizing of new logical drives: the largest user size free space allows,
// stripe alignment, whether a record needs large-drive support, the data
// offset of a configuration record and its legacy geometry table.
#include "schema/logical/LogicalDrive.h"

#include "core/attributes/AttributeValue.h"
#include "core/module/KAVUModVocabulary.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/search/ControllerFinders.h"
#include "schema/drivemaps/LogicalDriveRecordMaps.h"
#include "schema/logical/LogicalDriveConfigVocabulary.h"
#include "common/bytes/WireBytes.h"

#include <algorithm>

namespace Schema {

namespace Field = LogicalDriveConfigField;
namespace Config = Interface::StorageMod::LogicalDriveConfig;
using Common::WireBytes;

namespace {

constexpr unsigned long long HeadsPerCylinder = 255;
constexpr unsigned long long TwoGigaBlocks = 0x80000000ull;
constexpr unsigned long long Extended32 = 0xFFFFFFFFull;
constexpr unsigned short DefaultStripeAlignment = 512;

unsigned short stripeSizeOf(const Core::Device& controller, const char* name)
{
    if (!controller.hasAttribute(name))
        return 0;
    const Core::AttributeValue value = controller.getPublicValueFor(name);
    return value.holds<unsigned short>() ? value.get<unsigned short>() : 0;
}

// The controller at or below the storage system of `device` supports
// drives over 2 TiB.
bool supportsLargeDrives(Core::Device& device)
{
    Common::shared_ptr<Core::Device> self = device.getDevicePtr();
    if (!self)
        return false;
    const Common::shared_ptr<Core::Device> controller = storageArrayControllerFinder(self);
    return controller && controller->hasAttributeAndIs(Config::ATTR_NAME_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED,
                                                       Config::ATTR_VALUE_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED_TRUE);
}

Common::WireBytes recordBytes(const Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>& config)
{
    return Common::WireBytes(config.bytes(), config.size());
}

} // namespace

bool LogicalDrive::MaxUserSize(const bool& over2TiB, const bool& bootBoundaryRule, const bool& capAt2G,
                               const unsigned long long& freeBlocks, const unsigned char& sectors,
                               const unsigned short& stripeDepth, const unsigned short& drives,
                               const unsigned short& dataDrives, unsigned long long& userSize,
                               const bool& clampToBootBoundary)
{
    userSize = 0;
    // More data drives than drives would count blocks the array does not have.
    if (drives == 0 || stripeDepth == 0 || dataDrives > drives)
        return false;
    const unsigned long long perDrive = freeBlocks / drives;
    const unsigned long long partStripe = perDrive % stripeDepth;
    unsigned long long size = partStripe + dataDrives * (perDrive - partStripe);

    const unsigned long long cylinder = sectors * HeadsPerCylinder;
    if ((sectors == 32 && size < MAX_BOOT_BOUNDARY_32) || (sectors == 63 && size < MAX_BOOT_BOUNDARY_63))
        size -= size % cylinder;

    if (!over2TiB) {
        size = std::min(size, MAX_LOGICAL_DRIVE_BOUNDARY);
        if (bootBoundaryRule) {
            if (clampToBootBoundary && sectors == 32 && size > MAX_BOOT_BOUNDARY_32)
                size = MAX_BOOT_BOUNDARY_32;
            else if (clampToBootBoundary && sectors == 63 && size > MAX_BOOT_BOUNDARY_63)
                size = MAX_BOOT_BOUNDARY_63;
        } else {
            size = std::min(size, cylinder * MAX_CYLINDERS);
        }
    }
    if (capAt2G && size > TwoGigaBlocks)
        size = TwoGigaBlocks;
    userSize = size;
    return true;
}

unsigned short LogicalDrive::maxStripeAlignment(Common::shared_ptr<Core::Device> device, const unsigned short&)
{
    const Common::shared_ptr<Core::Device> controller = arrayControllerFinder(device);
    if (!controller)
        return DefaultStripeAlignment;
    const unsigned short largest = std::max(stripeSizeOf(*controller, Config::ATTR_NAME_RAID_45_STRIPE_SIZE),
                                            stripeSizeOf(*controller, Config::ATTR_NAME_RAID_6_STRIPE_SIZE));
    return largest == 0 ? DefaultStripeAlignment : largest;
}

constexpr auto LogicalDriveConfigOffsetToExtendedSpareAssignmentMapEnd =
    StructureLayouts::LogicalDriveConfigLayout::field("wOffsetToExtendedSpareAssignmentMap").end();

bool LogicalDrive::greaterThan2TiBRequirement(BMICDevice& transport,
                                              const Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>& config, bool& required)
{
    required = false;
    const WireBytes record = recordBytes(config);
    if (!record.has(0, LogicalDriveConfigOffsetToExtendedSpareAssignmentMapEnd))
        return false;

    // The data-drive map; an offset from the record must leave the whole
    // map inside the record.
    PhysicalDriveMap dataDrives;
    if (!recordDriveMap(record, transport.maxPhysicalUnits(), Field::BigDriveAssignmentMap,
                        Field::OffsetToExtendedDriveAssignmentMap, dataDrives))
        return false;

    const std::string level = faultTolerance(static_cast<unsigned char>(record.le16(Field::FaultToleranceMode)),
                                             record.u8(Field::DataDistributionMode),
                                             record.le16(Field::DrivesConsumedForFaultTolerance));
    unsigned short data = 0;
    if (level.empty() ||
        !isDriveCountValidFor(level, static_cast<unsigned short>(dataDrives.count()),
                              record.u8(Field::NumberOfParityGroups), data) ||
        data == 0)
        return false;
    const unsigned long long stripe = record.le16(Field::Distribution);
    if (stripe == 0)
        return false;

    const std::size_t table = Field::ParamTable;
    const unsigned long long cylinders = record.le16(table + DriveParamField::MaxCylinders);
    const unsigned long long blocks =
        cylinders == MAX_CYLINDERS
            ? record.le64(Field::BigBlocksInLogicalDrive)
            : record.u8(table + DriveParamField::MaxHeads) * record.u8(table + DriveParamField::SectorsPerTrack) *
                  cylinders;
    const unsigned long long perDrive = (blocks / stripe) % data != 0
                                            ? stripe * (blocks / (stripe * data) + 1)
                                            : stripe * (blocks / (stripe * data)) + blocks % stripe;
    required = record.le64(Field::ExtendedOffsetToData) > Extended32 || perDrive > Extended32;
    return true;
}

bool LogicalDrive::isGreaterThan2TiBPDDriveRequired(BMICDevice& transport,
                                                    const Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>& config)
{
    bool required = false;
    return greaterThan2TiBRequirement(transport, config, required) && required;
}

void LogicalDrive::ReadDataOffsetAndBlocksPerDrive(Core::Device& device,
                                                   const Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>& config,
                                                   unsigned long long& offset, unsigned long long& blocksPerDrive)
{
    const Common::WireBytes record = recordBytes(config);
    offset = record.le32(Field::DataOffset);
    blocksPerDrive = record.le32(Field::BlocksPerDrive);
    if (!supportsLargeDrives(device))
        return;
    if (offset == Extended32)
        offset = record.le64(Field::ExtendedOffsetToData);
    if (blocksPerDrive == Extended32)
        blocksPerDrive = record.le64(Field::ExtendedBlocksPerDrive);
}

bool LogicalDrive::SetDataOffset(Core::Device& device, Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>& config,
                                 const unsigned long long& offset)
{
    Common::WireBytes record = recordBytes(config);
    if (offset < Extended32)
        return record.setLe32(Field::DataOffset, static_cast<uint32_t>(offset));
    if (supportsLargeDrives(device)) {
        if (!record.has(Field::ExtendedOffsetToData, 8) || !record.has(Field::DataOffset, 4))
            return false;
        record.setLe32(Field::DataOffset, static_cast<uint32_t>(Extended32));
        record.setLe64(Field::ExtendedOffsetToData, offset);
        return true;
    }
    // Without large-drive support only the 32-bit field exists: 0xFFFFFFFF
    // is the largest offset it holds, anything above cannot be recorded.
    if (offset == Extended32)
        return record.setLe32(Field::DataOffset, static_cast<uint32_t>(Extended32));
    return false;
}

void LogicalDrive::SetDriveParameterTable(_DRIVE_PARAM_TABLE& table, const unsigned char& heads,
                                          const unsigned char& sectors, const unsigned short& cylinders)
{
    Common::WireBytes bytes(table.bytes, sizeof table.bytes);
    bytes.setLe16(DriveParamField::MaxCylinders, cylinders);
    bytes.set8(DriveParamField::MaxHeads, heads);
    bytes.setLe16(DriveParamField::PreCompCylinder, 0xFFFF);
    bytes.set8(DriveParamField::DriveControl, heads < 9 ? 0 : 8);
    bytes.setLe16(DriveParamField::LandingZone, cylinders);
    bytes.set8(DriveParamField::SectorsPerTrack, sectors);
    unsigned char sum = 0;
    for (std::size_t i = 0; i < DriveParamField::Checksum; ++i)
        sum = static_cast<unsigned char>(sum + table.bytes[i]);
    bytes.set8(DriveParamField::Checksum, static_cast<unsigned char>(-sum));
}

} // namespace Schema
