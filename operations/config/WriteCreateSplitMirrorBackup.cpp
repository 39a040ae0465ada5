#include "operations/config/WriteCreateSplitMirrorBackup.h"

#include "common/Conversion.h"
#include "core/Capability.h"
#include "core/Filter.h"
#include "core/KAVUModVocabulary.h"
#include "operations/config/ConfigModuleOperationNames.h"
#include "operations/config/LogicalDriveMapField.h"
#include "operations/config/MirrorDriveGroups.h"
#include "operations/config/SplitMirrorRecord.h"
#include "schema/ControllerFinders.h"
#include "schema/DeviceCommandReturn.h"
#include "schema/DevicesDown.h"
#include "schema/DriveMapTemplates.h"
#include "schema/FilterControllerStatus.h"
#include "schema/FilterEncryptionCheckControllerLockout.h"
#include "schema/LogicalDrive.h"
#include "schema/LogicalDriveCreationFilters.h"
#include "schema/LogicalDriveDeletionFilters.h"
#include "schema/LogicalDriveRecords.h"
#include "schema/SplitMirrorFilters.h"
#include "transport/BmicCommandTemplates.h"
#include "transport/WireBytes.h"

namespace Operations {

namespace {

using Interface::KAVUMod::Device::ATTR_NAME_TYPE;
using Interface::KAVUMod::Device::ATTR_NAME_UNIQUE_ID;
using CapabilityPtr = Common::shared_ptr<Core::Capability>;
using DevicePtr = Common::shared_ptr<Core::Device>;
namespace Field = Schema::LogicalDriveConfigField;
namespace Record = SplitMirrorRecord;

constexpr const char* Status = "ATTR_NAME_STATUS";
constexpr const char* StatusOk = "ATTR_VALUE_STATUS_OK";
constexpr const char* Raid = "ATTR_NAME_RAID";

Core::DeviceList logicalDrivesOf(const DevicePtr& device)
{
    return Schema::devicesDown(device, {{ATTR_NAME_TYPE, "ATTR_VALUE_TYPE_LOGICAL_DRIVE"}});
}

bool isNWay(const std::string& raid)
{
    return raid == "ATTR_VALUE_RAID_1ZDQ" || raid == "ATTR_VALUE_RAID_10ZDQ";
}

unsigned short maxLogicalUnitsOf(const DevicePtr& controller)
{
    const auto* bmic = dynamic_cast<const BMICDevice*>(controller.get());
    return bmic != nullptr ? bmic->maxLogicalUnits() : 0;
}

class WriteCreateSplitMirrorBackupFilter : public Core::Filter {
public:
    explicit WriteCreateSplitMirrorBackupFilter(const WriteCreateSplitMirrorBackup* operation) : m_operation(operation) {}

    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        Core::FilterReturn result = FilterIsDataLogicalDevice().applyImpl(device);
        if (result)
            result = FilterIsNotCaching().applyImpl(device);
        if (result)
            result = FilterControllerStatus().applyImpl(device);
        if (result)
            result = FilterMirrorBackupAndRollbackSupported().applyImpl(device);
        if (result) {
            if (!device->hasAttributeAndIs(Status, StatusOk) &&
                !device->hasAttributeAndIs(Status, "ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL")) {
                result = "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK";
                result.Comment("The array status is not OK - ATTR_NAME_STATUS != OK or "
                               "ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL");
            }
            if (device->hasAttributeAndIs(Status, "ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE")) {
                result = "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE";
                result.Comment("The array status is Initializing - ATTR_NAME_STATUS = "
                               "ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE");
            }
        }
        const DevicePtr controller = arrayControllerFinder(device);
        const Core::DeviceList drives = logicalDrivesOf(device);
        if (result) {
            const unsigned int max = maxLogicalUnitsOf(controller);
            const unsigned int present = controller && controller->hasAttribute("ATTR_NAME_LOGICAL_DRIVE_COUNT")
                                             ? Common::toWord(controller->getValueFor("ATTR_NAME_LOGICAL_DRIVE_COUNT"))
                                             : max + 1;
            if (present + drives.size() > max) {
                result = "ATTR_VALUE_UNAVAILABLE_REASON_MAX_LOGICAL_DRIVE_COUNT_REACHED";
                result.Comment("The maximum number or logical drives for this controller has been reached");
            }
            if (drives.empty()) {
                result = "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_NOT_SAVED";
                result.Comment("The array logical drive count is 0");
            }
        }
        bool plainMirror = false;
        bool nwayMirror = false;
        for (const auto& drive : drives) {
            if (!result)
                break;
            if (!drive->hasAttributeAndIs(Status, StatusOk)) {
                result = "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK";
                result.Comment("The array status is not OK - ATTR_NAME_STATUS != OK");
            }
            if (result && drive->hasAttributeAndIs("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE",
                                                   "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_TRUE")) {
                result = "ATTR_VALUE_UNAVAILABLE_REASON_VOLUMES_ARE_VOLATILE";
                result.Comment("Cannot split an array if it has logical volumes with volatile keys enabled");
            }
            if (result && drive->hasAttribute("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS") &&
                !drive->hasAttributeAndIs("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS",
                                          "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_NO_OP")) {
                result = "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_INITIALIZING";
                result.Comment("Volatile key operations are in progress");
            }
            if (result && drive->hasAttribute(Raid)) {
                const std::string raid = drive->getValueFor(Raid);
                if (raid == "ATTR_VALUE_RAID_1" || raid == "ATTR_VALUE_RAID_10") {
                    plainMirror = true;
                } else if (isNWay(raid)) {
                    nwayMirror = true;
                } else {
                    result = "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_RAID_1_OR_RAID_10";
                    result.Comment("The logical drive in this array is not RAID1 or RAID10");
                }
                if (result && plainMirror && nwayMirror) {
                    result = "ATTR_VALUE_UNAVAILABLE_REASON_MIXED_RAID_LEVELS";
                    result.Comment("The array contains both RAID10 and RAID10ZDQ volumes");
                }
            }
        }
        if (result)
            result = FilterEncryptionCheckControllerLockout().applyImpl(controller);
        if (result) {
            const CapabilityPtr capability = m_operation->capabilityOf(device);
            if (capability->hasAttribute("ATTR_NAME_UNAVAILABLE_REASON"))
                result = capability->getValueFor("ATTR_NAME_UNAVAILABLE_REASON").c_str();
        }
        return result;
    }

private:
    const WriteCreateSplitMirrorBackup* m_operation;
};

} // namespace

std::string WriteCreateSplitMirrorBackup::nameImpl() const
{
    return Interface::ConfigMod::Array::OPERATION_WRITE_CREATE_SPLIT_MIRROR_BACKUP;
}

Common::shared_ptr<Core::Filter> WriteCreateSplitMirrorBackup::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new WriteCreateSplitMirrorBackupFilter(this));
}

Common::shared_ptr<Core::Capability> WriteCreateSplitMirrorBackup::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    return capabilityOf(device);
}

Common::shared_ptr<Core::Capability> WriteCreateSplitMirrorBackup::capabilityOf(Common::shared_ptr<Core::Device> device) const
{
    CapabilityPtr capability(new Core::Capability());
    const DevicePtr controller = arrayControllerFinder(device);
    const auto* array = dynamic_cast<const Schema::Array*>(device.get());
    const Core::DeviceList drives = logicalDrivesOf(device);
    bool grouped = false;
    // An array without logical drives has no mirror groups to offer.
    if (array != nullptr && array->dataDriveList().byteCount() > 0 && !drives.empty()) {
        const PhysicalDriveMap dataDrives = array->dataDriveList();
        const std::string raid = (*drives.begin())->getValueFor(Raid);
        grouped = isNWay(raid) ? MirrorDriveGroups::DoRaidNWay(dataDrives, drives, controller, capability)
                               : MirrorDriveGroups::DoRaid1or10(dataDrives, drives, controller, capability);
    }
    if (!grouped)
        capability->Receive(Core::Attribute("ATTR_NAME_UNAVAILABLE_REASON",
                                            "ATTR_VALUE_UNAVAILABLE_REASON_MIRROR_DRIVE_PAIRS_DO_NOT_MATCH"));
    return capability;
}

Core::OperationReturn WriteCreateSplitMirrorBackup::visit(Schema::Array& array)
{
    Core::OperationReturn result;
    const DevicePtr arrayPtr = array.getDevicePtr();
    const DevicePtr controller = arrayControllerFinder(arrayPtr);
    const unsigned short units = array.maxPhysicalUnits();

    LogicalDriveMap inUse = Schema::emptyLogicalDriveMap(array.maxLogicalUnits());
    for (const auto& device : logicalDrivesOf(controller))
        if (const auto* drive = dynamic_cast<const Schema::LogicalDrive*>(device.get()))
            inUse.set(drive->logicalDriveNumber());

    PhysicalDriveMap named = Schema::emptyPhysicalDriveMap(units);
    for (auto it = beginArgument(); it != endArgument(); ++it) {
        if (it->first != ACTION_ABSOLUTE || it->second.first != ATTR_NAME_UNIQUE_ID)
            continue;
        const std::string id = it->second.second.text();
        DevicePtr found;
        for (const auto& device : Schema::devicesDown(controller, {{ATTR_NAME_UNIQUE_ID, id.c_str()}}))
            if (!found)
                found = device;
        if (found && found->hasAttribute("ATTR_NAME_DEVICE_NUMBER"))
            named.set(Common::toWord(found->getValueFor("ATTR_NAME_DEVICE_NUMBER")));
        else
            DeviceCommandReturn::ArgumentProblem("ATTR_VALUE_STATUS_ARGUMENT_INVALID", ATTR_NAME_UNIQUE_ID, result);
    }
    if (!result)
        return result;

    unsigned int timestamp = 0;
    Schema::LogicalDrive::GenerateBackupTimestamp(timestamp);
    const PhysicalDriveMap noSpares = Schema::emptyPhysicalDriveMap(units);
    const LogicalDriveMap& sources = array.logicalDriveMap();
    BMICDevice& transport = array;

    for (uint64_t number = 0; number < sources.size() && result; ++number) {
        if (!sources.isSet(number))
            continue;
        const auto source = static_cast<unsigned short>(number);
        SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> sense(source);
        if (!DeviceCommandReturn::executeCommand(sense, transport, result))
            continue;
        Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> split(sense.payload.bytes(), sense.payload.size());
        Core::SysMod::WireBytes fields(split.bytes(), split.size());
        // A record whose extended maps lie outside it cannot be edited.
        if (!dataDriveMapField().fitsIn(fields, units) || !spareDriveMapField().fitsIn(fields, units) ||
            !fields.has(Record::OtherVolumeDriveNumber, 2)) {
            result = Core::OperationReturn("ATTR_VALUE_STATUS_FAILURE");
            break;
        }
        uint64_t other = 0;
        while (other < inUse.size() && inUse.isSet(other))
            ++other;
        inUse.set(other);
        const auto newNumber = static_cast<unsigned short>(other);
        fields.setLe16(Record::OtherVolumeDriveNumber, newNumber);
        fields.set8(Field::BIOSDisableFlag, static_cast<uint8_t>(fields.u8(Field::BIOSDisableFlag) | Record::Hidden));
        fields.setLe16(Field::FaultToleranceMode, fields.le16(Field::FaultToleranceMode) == Record::NWayMirror
                                                      ? Record::Mirror
                                                      : Record::NoFaultTolerance);
        fields.setLe16(Field::AssignedDrives, static_cast<uint16_t>(named.count()));
        dataDriveMapField().store(fields, units, named);
        spareDriveMapField().store(fields, units, noSpares);
        fields.set8(Record::BreakUpFlags, Record::Split);
        fields.setLe32(Field::OtherVolumeSignature, Schema::LogicalDrive::GenerateSignature(newNumber));
        SetLogicalDriveCommand<JoinSplitLogicalDriveTrait> command(source, split.bytes(), split.size());
        DeviceCommandReturn::executeCommand(command, transport, result);
        if (!result)
            break;

        SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> backupSense(newNumber);
        backupSense.NoCache(true);
        if (!DeviceCommandReturn::executeCommand(backupSense, transport, result))
            break;
        Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> backup(backupSense.payload.bytes(), backupSense.payload.size());
        Core::SysMod::WireBytes backupFields(backup.bytes(), backup.size());
        if (!dataDriveMapField().fitsIn(backupFields, units)) {
            result = Core::OperationReturn("ATTR_VALUE_STATUS_FAILURE");
            break;
        }
        dataDriveMapField().store(backupFields, units, dataDriveMapField().read(backupFields, units));
        backupFields.set8(Field::LogicalDriveProperty,
                          static_cast<uint8_t>(backupFields.u8(Field::LogicalDriveProperty) | Record::BackupVolume));
        backupFields.setLe32(Field::BackupTimestamp, timestamp);
        if (!Schema::LogicalDrive::Stamp(controller, transport, backup)) {
            result = Core::OperationReturn("ATTR_VALUE_STATUS_FAILURE");
            break;
        }
        SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait> set(newNumber, backup.bytes(), backup.size());
        DeviceCommandReturn::executeCommand(set, transport, result);
    }
    return result;
}

} // namespace Operations
