#include "operations/config/arrays/spares/WriteManageSpareDrive.h"

#include "common/text/Conversion.h"
#include "core/capabilities/Capability.h"
#include "core/devicemodel/DeviceAssociation.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/arrays/transformations/ArrayDriveArguments.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/config/controller/FilterConfiguredController.h"
#include "operations/config/plans/LogicalDriveMapField.h"
#include "schema/filters/ArrayTransformationFilters.h"
#include "schema/controllers/BusRescanPolicy.h"
#include "schema/search/ControllerFinders.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/devices/WholeRecord.h"
#include "schema/search/DevicesDown.h"
#include "schema/drivemaps/DriveMapTemplates.h"
#include "schema/filters/FilterChain.h"
#include "schema/filters/FilterControllerStatus.h"
#include "schema/encryption/FilterEncryptionCheckControllerLockout.h"
#include "schema/logical/LogicalDrive.h"
#include "schema/filters/LogicalDriveCreationFilters.h"
#include "schema/logical/LogicalDriveRecords.h"
#include "schema/drives/PhysicalDrive.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/commands/CommandTransports.h"
#include "common/bytes/WireBytes.h"
#include "schema/controllers/PredictiveSpareRebuild.h"
#include "core/operations/OperationFailure.h"
#include "core/attributes/AttributeNumber.h"

#include <cstdio>
#include <vector>

namespace Operations {

namespace {

using Core::numberOf;

namespace Names = Interface::KAVUMod::Capability;
using Interface::KAVUMod::Device::ATTR_NAME_TYPE;
using Interface::KAVUMod::Device::ATTR_NAME_UNIQUE_ID;
using CapabilityPtr = Common::shared_ptr<Core::Capability>;
using DevicePtr = Common::shared_ptr<Core::Device>;

constexpr const char* Status = "ATTR_NAME_STATUS";
constexpr const char* StatusOk = "ATTR_VALUE_STATUS_OK";
constexpr const char* PredictiveFailure = "ATTR_VALUE_STATUS_PREDICTIVE_FAILURE";
constexpr const char* DriveType = "ATTR_NAME_DRIVE_TYPE";
constexpr const char* DriveTypeSpare = "ATTR_VALUE_DRIVE_TYPE_SPARE";
constexpr const char* DriveTypeUnassigned = "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED";
constexpr const char* PhysicalDriveType = "ATTR_VALUE_TYPE_PHYSICAL_DRIVE";
constexpr const char* LogicalDriveType = "ATTR_VALUE_TYPE_LOGICAL_DRIVE";
constexpr const char* Interface = "ATTR_NAME_INTERFACE";
constexpr const char* TotalBlocks = "ATTR_NAME_TOTAL_BLOCKS";
constexpr const char* BlocksPerDrive = "ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE";
constexpr const char* RebuildMode = "ATTR_NAME_SPARE_REBUILD_MODE";
constexpr const char* Dedicated = "ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED";
constexpr const char* Roaming = "ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING";
constexpr const char* SpareAssociation = "ASSOCIATION_SPARE_DRIVE";

// Drive statuses that rule a drive out as a spare (predictive failure too
// while predictive spare rebuild is on).
constexpr const char* NoSpareStatuses[] = {
    "ATTR_VALUE_STATUS_NOT_SUPPORTED",   "ATTR_VALUE_STATUS_FAILED",       "ATTR_VALUE_STATUS_FAILED_DUE_TO_PSA",
    "ATTR_VALUE_STATUS_QUEUED_FOR_ERASE", "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS", "ATTR_VALUE_STATUS_ERASE_COMPLETED",
    "ATTR_VALUE_STATUS_ERASE_FAILED",    "ATTR_VALUE_STATUS_ERASE_ABORTED", "ATTR_VALUE_STATUS_REBUILDING",
};

bool roamingSupportedBy(const DevicePtr& controller)
{
    return controller && controller->hasAttributeAndIs("ATTR_NAME_ROAMING_SPARES_SUPPORTED",
                                                       "ATTR_VALUE_ROAMING_SPARES_SUPPORTED_TRUE");
}

bool isEmpty(const DriveMap& map)
{
    return map.count() == 0;
}

bool inMap(const DriveMap& map, const Core::Device& drive)
{
    const auto* physical = dynamic_cast<const Schema::PhysicalDrive*>(&drive);
    return physical != nullptr && map.isSet(physical->physicalDriveNumber());
}

// How many arrays the drive is a spare of.
std::size_t sparedArrays(const Core::Device& drive)
{
    if (!drive.hasAssociation(SpareAssociation))
        return 0;
    const auto association = drive.getAssociation(SpareAssociation);
    std::size_t count = 0;
    for (auto it = association->beginDevice(); it != association->endDevice(); ++it)
        if (*it)
            ++count;
    return count;
}

// The first array the drive is a spare of is in roaming mode.
bool firstSparedArrayRoams(const Core::Device& drive)
{
    if (!drive.hasAssociation(SpareAssociation))
        return false;
    const auto association = drive.getAssociation(SpareAssociation);
    const auto first = association->beginDevice();
    return first != association->endDevice() && *first && (*first)->hasAttributeAndIs(RebuildMode, Roaming);
}

// Whether the drive may be named a spare of an array whose present spares
// are `present`, in the mode given: a present spare (into a roaming set
// only one that protects no other array), an unassigned drive,
// or another array's spare where the capability offers one (a dedicated
// spare, never into a roaming set, and not one whose array roams). A data
// drive of any array never.
bool takenAsSpare(const Core::Device& drive, const DriveMap& present, bool roamingSupported, bool dedicated)
{
    if (inMap(present, drive))
        return !roamingSupported || dedicated || sparedArrays(drive) <= 1;
    if (drive.hasAttributeAndIs(DriveType, DriveTypeUnassigned))
        return true;
    if (!drive.hasAttributeAndIs(DriveType, DriveTypeSpare))
        return false;
    if (!roamingSupported)
        return true;
    return dedicated && !firstSparedArrayRoams(drive);
}

CapabilityPtr driveListClass()
{
    return CapabilityPtr(new CapabilityClass(ATTR_NAME_UNIQUE_ID, Names::ATTR_VALUE_INSTANCE_TYPE_DEVICE,
                                             Names::ATTR_VALUE_CARDINALITY_MULTIPLE, Names::ATTR_VALUE_ACTION_ABSOLUTE,
                                             Names::ATTR_VALUE_INSTANCE_RANGE_CLOSED));
}

bool hasRaid0Below(const DevicePtr& array)
{
    return !Schema::devicesDown(array, {{ATTR_NAME_TYPE, LogicalDriveType}, {"ATTR_NAME_RAID", "ATTR_VALUE_RAID_0"}}).empty();
}

// The capability of capabilityOf; without `nodes`, only whether it has a
// child: the same root with one empty node below it when it has.
CapabilityPtr spareCapability(const WriteManageSpareDrive& operation, const DevicePtr& device, bool nodes)
{
    CapabilityPtr root(new Core::Capability());
    const auto* array = dynamic_cast<const Schema::Array*>(device.get());
    const DevicePtr controller = arrayControllerFinder(device);
    if (array == nullptr || !controller)
        return root;
    Core::DeviceList drives = Schema::devicesDown(controller, {{ATTR_NAME_TYPE, PhysicalDriveType}, {DriveType, DriveTypeSpare}});
    for (const auto& drive : Schema::devicesDown(controller, {{ATTR_NAME_TYPE, PhysicalDriveType}, {DriveType, DriveTypeUnassigned}}))
        drives.push_back(drive);
    const unsigned long long minimumSize = numberOf(*device, BlocksPerDrive);
    const std::string interface = device->getValueFor(Interface);
    const PhysicalDriveMap& spares = array->spareDriveList();
    const bool predictive = Schema::predictiveSpareRebuildOn(controller);

    // Without nodes, the lists are counted only and an offer is one empty
    // node below the root.
    const CapabilityPtr counted;
    const auto list = [&] { return nodes ? driveListClass() : counted; };
    if (!roamingSupportedBy(controller)) {
        CapabilityPtr drivesClass = list();
        if (operation.PublishSpareDrives(drives, drivesClass, spares, predictive, false, minimumSize, interface, true) > 0)
            root->Subscribe(nodes ? drivesClass : CapabilityPtr(new Core::Capability()));
        return root;
    }

    const bool roams = device->hasAttributeAndIs(RebuildMode, Roaming);
    CapabilityPtr mode = nodes ? CapabilityPtr(new CapabilityClass(RebuildMode, Names::ATTR_VALUE_INSTANCE_TYPE_STRING,
                                                                   Names::ATTR_VALUE_CARDINALITY_SINGLE,
                                                                   Names::ATTR_VALUE_ACTION_ABSOLUTE,
                                                                   Names::ATTR_VALUE_INSTANCE_RANGE_CLOSED))
                               : CapabilityPtr(new Core::Capability());
    bool offered = false;
    CapabilityPtr dedicatedList = list();
    if (operation.PublishSpareDrives(drives, dedicatedList, spares, predictive, true, minimumSize, interface, true) > 0) {
        if (nodes) {
            CapabilityPtr dedicated(new CapabilityInstance(Dedicated, true, !roams));
            dedicated->Subscribe(dedicatedList);
            mode->Subscribe(dedicated);
        }
        offered = true;
    }
    // Roaming spares would rebuild a RAID 0 logical drive, which only
    // predictive spare rebuild allows.
    if ((nodes || !offered) && (predictive || isEmpty(array->logicalDriveMap()) || !hasRaid0Below(device))) {
        CapabilityPtr roamingList = list();
        if (operation.PublishSpareDrives(drives, roamingList, spares, predictive, true, minimumSize, interface, false) > 0) {
            if (nodes) {
                CapabilityPtr roaming(new CapabilityInstance(Roaming, false, roams));
                roaming->Subscribe(roamingList);
                mode->Subscribe(roaming);
            }
            offered = true;
        }
    }
    if (offered)
        root->Subscribe(mode);
    return root;
}

class WriteManageSpareDriveFilter : public Core::Filter {
public:
    explicit WriteManageSpareDriveFilter(const WriteManageSpareDrive* operation) : m_operation(operation) {}

    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        const auto* array = dynamic_cast<const Schema::Array*>(device.get());
        DevicePtr controller;
        bool predictive = false;
        FilterChain chain(device);
        chain.apply(FilterIsDataLogicalDevice())
            .test([&] { return array != nullptr; }, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED")
            .step([&](Core::FilterReturn&) {
                controller = arrayControllerFinder(device);
                predictive = Schema::predictiveSpareRebuildOn(controller);
            })
            .test([&] { return device->hasAttribute(BlocksPerDrive); }, "ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN")
            .apply(FilterControllerStatus())
            .test([&] {
                return !device->hasAttributeAndIs("ATTR_NAME_IS_ARRAY_TRANSFORMING", "ATTR_VALUE_IS_ARRAY_TRANSFORMING_TRUE");
            },
                  "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING")
            .test([&] {
                return array->dataDriveList().count() > 1 || (predictive && FilterConfiguredController().applyImpl(device));
            },
                  "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_ONE_PHYSICAL_DRIVE")
            .test([&] {
                return isEmpty(array->logicalDriveMap()) || predictive ||
                       device->hasAttributeAndIs("ATTR_NAME_HAS_FAULT_TOLERANT_DRIVE", "ATTR_VALUE_HAS_FAULT_TOLERANT_DRIVE_TRUE");
            },
                  "ATTR_VALUE_UNAVAILABLE_REASON_NEEDS_FAULT_TOLERANT_LOGICAL_DRIVE")
            .test([&] {
                PhysicalDriveMap failedData = array->dataDriveList();
                failedData.andIn(array->failedDriveList());
                return isEmpty(failedData);
            },
                  "ATTR_VALUE_UNAVAILABLE_REASON_HAS_FAILED_DATA_DRIVE")
            .test([&] { return !device->hasAttributeAndIs(Status, "ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE"); },
                  "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE")
            .test([&] { return !device->hasAttributeAndIs(Status, "ATTR_VALUE_STATUS_HAS_ERASING_DRIVE"); },
                  "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK")
            .apply(FilterArrayLDStatus())
            .test([&] {
                const CapabilityPtr capability = spareCapability(*m_operation, device, false);
                return capability->beginChild() != capability->endChild();
            },
                  "ATTR_VALUE_UNAVAILABLE_REASON_ASSIGNABLE_SPARES_NOT_AVAILABLE")
            .test([&] { return isEmpty(array->activeSpareList()); }, "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_ACTIVE_SPARE")
            .apply(FilterEncryptionCheckControllerLockout(), controller);
        return chain.result();
    }

private:
    const WriteManageSpareDrive* m_operation;
};

} // namespace

std::string WriteManageSpareDrive::nameImpl() const
{
    return Interface::ConfigMod::Array::OPERATION_WRITE_MANAGE_SPARE_DRIVE;
}

Common::shared_ptr<Core::Filter> WriteManageSpareDrive::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new WriteManageSpareDriveFilter(this));
}

Common::shared_ptr<Core::Capability> WriteManageSpareDrive::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    return capabilityOf(device);
}

unsigned short WriteManageSpareDrive::PublishSpareDrives(Common::list<Common::shared_ptr<Core::Device>>& drives,
                                                         Common::shared_ptr<Core::Capability> target,
                                                         const PhysicalDriveMap& spareMap, bool predictive,
                                                         bool roamingSupported, unsigned long long minimumSize,
                                                         const std::string& interface, bool dedicated) const
{
    unsigned short count = 0;
    for (const auto& drive : drives) {
        if (!drive)
            continue;
        bool usable = true;
        for (const char* status : NoSpareStatuses)
            usable = usable && !drive->hasAttributeAndIs(Status, status);
        if (!usable || (predictive && drive->hasAttributeAndIs(Status, PredictiveFailure)))
            continue;
        const unsigned long long size = numberOf(*drive, TotalBlocks);
        const std::string id = drive->getValueFor(ATTR_NAME_UNIQUE_ID);
        if (inMap(spareMap, *drive)) {
            if ((size == 0 || size >= minimumSize) && (dedicated || sparedArrays(*drive) <= 1)) {
                if (!target)
                    return 1;
                target->Subscribe(CapabilityPtr(new CapabilityInstance(id, true, true)));
                ++count;
            }
            continue;
        }
        if (size < minimumSize || drive->getValueFor(Interface) != interface)
            continue;
        const bool spare = drive->hasAttributeAndIs(DriveType, DriveTypeSpare);
        if (!dedicated && spare)
            continue;
        if (dedicated && roamingSupported && spare && firstSparedArrayRoams(*drive))
            continue;
        if (!target)
            return 1;
        target->Subscribe(CapabilityPtr(new CapabilityInstance(id, false, false)));
        ++count;
    }
    if (count > 0) {
        char text[12];
        std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(count));
        target->Receive(Core::Attribute(Names::ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM, text));
        std::snprintf(text, sizeof text, "%u", 0u);
        target->Receive(Core::Attribute(Names::ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM, text));
    }
    return count;
}

Common::shared_ptr<Core::Capability> WriteManageSpareDrive::capabilityOf(Common::shared_ptr<Core::Device> device) const
{
    return spareCapability(*this, device, true);
}

Core::OperationReturn WriteManageSpareDrive::visit(Schema::Array& array)
{
    Core::OperationReturn result;
    const DevicePtr arrayPtr = array.getDevicePtr();
    const DevicePtr controller = arrayControllerFinder(arrayPtr);
    const unsigned short units = array.maxPhysicalUnits();
    PhysicalDriveMap spareMap = Schema::emptyPhysicalDriveMap(units);
    Core::DeviceList newSpares;
    const unsigned long long minimumSize = numberOf(array, BlocksPerDrive);
    const std::string interface = array.getValueFor(Interface);
    const bool predictive = Schema::predictiveSpareRebuildOn(controller);
    const bool roamingSupported = roamingSupportedBy(controller);
    unsigned int type = array.spareType();

    for (auto it = beginArgument(); it != endArgument(); ++it) {
        if (it->first != ACTION_ABSOLUTE || it->second.first != RebuildMode)
            continue;
        const std::string value = it->second.second.text();
        if (value == Dedicated)
            type = Schema::Array::DEDICATED_SPARES;
        else if (value == Roaming)
            type = Schema::Array::ROAMING_SPARES;
    }

    ArrayDriveArguments::forEachDriveId(*this, [&](const std::string& id) {
        // Only a physical drive of this controller that the capability
        // offers can be a spare; a unique id naming any other device, or a
        // data drive, is refused as one naming none.
        DevicePtr drive;
        for (const auto& found : Schema::devicesDown(controller, {{ATTR_NAME_UNIQUE_ID, id.c_str()}}))
            if (!drive)
                drive = found;
        const auto* physical = dynamic_cast<const Schema::PhysicalDrive*>(drive.get());
        const bool dedicated = type != Schema::Array::ROAMING_SPARES;
        if (physical == nullptr || !takenAsSpare(*drive, array.spareDriveList(), roamingSupported, dedicated)) {
            DeviceCommandReturn::ArgumentProblem("ATTR_VALUE_STATUS_ARGUMENT_INVALID", ATTR_NAME_UNIQUE_ID, result);
            return false;
        }
        if (!drive->hasAttributeAndIs(Status, StatusOk) &&
            !(!predictive && drive->hasAttributeAndIs(Status, PredictiveFailure))) {
            result = Core::failure("ATTR_VALUE_OPERATION_FAILURE_REASON_DRIVE_STATUS_NOT_OK");
            return false;
        }
        if (drive->hasAttribute(TotalBlocks) && numberOf(*drive, TotalBlocks) < minimumSize)
            result = Core::failure("ATTR_VALUE_OPERATION_FAILURE_REASON_SPARE_DRIVE_SIZE_TOO_SMALL");
        if (drive->getValueFor(Interface) != interface)
            result = Core::failure("ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_DRIVE_TYPE");
        if (!result)
            return false;
        newSpares.push_back(drive);
        spareMap.set(physical->physicalDriveNumber());
        return true;
    });
    if (!result)
        return result;

    for (const auto& spare : newSpares)
        spare->Receive(Core::Attribute(DriveType, DriveTypeSpare));
    if (isEmpty(spareMap))
        type = Schema::Array::DEDICATED_SPARES;

    if (isEmpty(array.logicalDriveMap())) {
        array.SpareDriveListIs(spareMap);
        array.SpareTypeIs(static_cast<Schema::Array::ArraySpareType>(type));
        return result;
    }

    BMICDevice& transport = array;
    for (const auto& device : Schema::devicesDown(arrayPtr, {{ATTR_NAME_TYPE, LogicalDriveType}})) {
        if (!result)
            break;
        auto* logicalDrive = dynamic_cast<Schema::LogicalDrive*>(device.get());
        if (logicalDrive == nullptr || (!predictive && device->hasAttributeAndIs("ATTR_NAME_RAID", "ATTR_VALUE_RAID_0")))
            continue;
        const unsigned short number = logicalDrive->logicalDriveNumber();
        SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> sense(number);
        if (!WholeRecord::sense(sense, transport, result))
            break;
        Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> record(sense.payload.bytes(), sense.payload.size());
        Common::WireBytes fields(record.bytes(), record.size());
        // Maps whose extended place lies outside the sensed block cannot be
        // written: the logical drive is refused before anything is sent.
        if (!dataDriveMapField().fitsIn(fields, units) || !spareDriveMapField().fitsIn(fields, units)) {
            result = Core::failure("ATTR_VALUE_OPERATION_FAILURE_REASON_UNKNOWN_ERROR");
            break;
        }
        dataDriveMapField().store(fields, units, dataDriveMapField().read(fields, units));
        spareDriveMapField().store(fields, units, spareMap);
        if (roamingSupported) {
            const uint8_t flags = fields.u8(Schema::LogicalDriveConfigField::MoreUnitFlags);
            fields.set8(Schema::LogicalDriveConfigField::MoreUnitFlags,
                        static_cast<uint8_t>((flags & ~1u) | (type & 1u)));
        }
        if (!Schema::LogicalDrive::Stamp(controller, transport, record)) {
            result = Core::failure("ATTR_VALUE_OPERATION_FAILURE_REASON_UNKNOWN_ERROR");
            break;
        }
        SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait> set(number, record.bytes(), record.size());
        DeviceCommandReturn::executeCommand(set, transport, result);
    }

    if (result && controller &&
        controller->hasAttributeAndIs("ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_MIXED") &&
        BusRescanSwitches::isBusScanAllowed() && BusRescanSwitches::isDiscoveryBusScanAllowed()) {
        if (auto* scsi = dynamic_cast<SCSIDevice*>(controller.get()))
            scsi->rescanScsiBus();
    }
    return result;
}

} // namespace Operations
