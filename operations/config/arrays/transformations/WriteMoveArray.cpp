#include "operations/config/arrays/transformations/WriteMoveArray.h"

#include "common/text/Conversion.h"
#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/arrays/transformations/ArrayDriveArguments.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/config/arrays/transformations/KRXRequirementFilter.h"
#include "operations/config/plans/LogicalDriveTransformation.h"
#include "operations/config/plans/VirtualArray.h"
#include "schema/filters/ArrayTransformationFilters.h"
#include "schema/search/ControllerFinders.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/search/DevicesDown.h"
#include "schema/drivemaps/DriveMapTemplates.h"
#include "schema/filters/FilterChain.h"
#include "schema/filters/FilterControllerStatus.h"
#include "schema/encryption/FilterEncryptionCheckControllerLockout.h"
#include "schema/filters/LogicalDriveCreationFilters.h"
#include "schema/filters/LogicalDriveDeletionFilters.h"
#include "schema/drives/PhysicalDrive.h"
#include "schema/filters/TransformationFilters.h"
#include "schema/controllers/PredictiveSpareRebuild.h"
#include "core/operations/OperationFailure.h"

#include <cstdint>
#include <string>

namespace Operations {

namespace {

namespace Status = Interface::KAVUMod::OperationReturn;
using CapabilityPtr = Common::shared_ptr<Core::Capability>;
using DevicePtr = Common::shared_ptr<Core::Device>;

constexpr const char* UniqueId = "ATTR_NAME_UNIQUE_ID";
constexpr const char* StatusName = "ATTR_NAME_STATUS";
constexpr const char* Interface = "ATTR_NAME_INTERFACE";
constexpr const char* Shingled = "ATTR_NAME_SHINGLED_MAGNETIC_RECORDING_SUPPORT";
constexpr const char* TotalBlocks = "ATTR_NAME_TOTAL_BLOCKS";
constexpr const char* RisBlocks = "ATTR_NAME_RIS_BLOCKS";
constexpr const char* FailureReason = "ATTR_NAME_OPERATION_FAILURE_REASON";
constexpr const char* NoDrives = "ATTR_VALUE_UNAVAILABLE_REASON_DRIVES_FOR_TRANSFORMATION_NOT_AVAILABLE";

// Drive statuses that rule a drive out of the new set (predictive failure
// too while predictive spare rebuild is on).
constexpr const char* RefusedStatuses[] = {
    "ATTR_VALUE_STATUS_NOT_SUPPORTED",   "ATTR_VALUE_STATUS_QUEUED_FOR_ERASE", "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS",
    "ATTR_VALUE_STATUS_ERASE_COMPLETED", "ATTR_VALUE_STATUS_ERASE_FAILED",     "ATTR_VALUE_STATUS_ERASE_ABORTED",
};

bool isMember(const Schema::Array& array, const Core::Device& drive)
{
    const auto* physical = dynamic_cast<const Schema::PhysicalDrive*>(&drive);
    return physical != nullptr && array.dataDriveList().isSet(physical->physicalDriveNumber());
}

bool refusedStatus(const Core::Device& drive, bool predictive)
{
    for (const char* status : RefusedStatuses)
        if (drive.hasAttributeAndIs(StatusName, status))
            return true;
    return predictive && drive.hasAttributeAndIs(StatusName, "ATTR_VALUE_STATUS_PREDICTIVE_FAILURE");
}

// Whether a drive outside the array may join its new set: an unassigned
// drive of the array's interface in a status the capability offers. A
// data drive or spare of another array would break that array.
bool joinable(const Core::Device& array, const Core::Device& drive, bool predictive)
{
    return drive.hasAttributeAndIs("ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED") &&
           drive.getValueFor(Interface) == array.getValueFor(Interface) && !refusedStatus(drive, predictive);
}

class WriteMoveArrayFilter : public Core::Filter {
public:
    explicit WriteMoveArrayFilter(WriteMoveArray* operation) : m_operation(operation) {}

    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        const auto* array = dynamic_cast<const Schema::Array*>(device.get());
        DevicePtr controller;
        FilterChain chain(device);
        chain.apply(FilterIsDataLogicalDevice(false))
            .apply(FilterIsNotCaching())
            .test([&] { return array != nullptr && array->logicalDriveMap().count() != 0; },
                  Interface::KAVUMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN)
            .apply(FilterControllerStatus())
            .apply(FilterTransformationCapable())
            .apply(FilterArrayTransformationCapable())
            .apply(FilterCacheStatus())
            .test([&] {
                return device->hasAttributeAndIs(StatusName, "ATTR_VALUE_STATUS_OK") ||
                       device->hasAttributeAndIs(StatusName, "ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL");
            },
                  "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK")
            // Moving an array is one of the KRX transformations.
            .apply(KRXRequirementFilter())
            .test([&] {
                controller = arrayControllerFinder(device);
                return controller && controller->hasAttributeAndIs("ATTR_NAME_ZUB_SUPPORTED", "ATTR_VALUE_ZUB_SUPPORTED_TRUE");
            },
                  "ATTR_VALUE_UNAVAILABLE_REASON_ZUB_NOT_SUPPORTED")
            .apply(FilterArrayLDStatus())
            .apply(FilterArrayLDTransformStatus())
            .step([&](Core::FilterReturn& result) {
                ArrayDriveArguments::adoptCapabilityReason(m_operation->getCapabilityPtr(device), result);
            })
            .apply(FilterEncryptionCheckControllerLockout(), controller);
        return chain.result();
    }

private:
    WriteMoveArray* m_operation;
};

} // namespace

std::string WriteMoveArray::nameImpl() const
{
    return Interface::ConfigMod::Array::OPERATION_WRITE_MOVE_ARRAY;
}

Common::shared_ptr<Core::Filter> WriteMoveArray::pFilterImpl() const
{
    // The filter asks this operation for its capability, which changes
    // nothing of it.
    return Common::shared_ptr<Core::Filter>(new WriteMoveArrayFilter(const_cast<WriteMoveArray*>(this)));
}

unsigned long long WriteMoveArray::minimumDriveSize(const Common::shared_ptr<Core::Device>& array)
{
    unsigned long long lastOffset = 0;
    unsigned long long end = 0;
    bool found = false;
    for (const auto& drive : Schema::devicesDown(array, {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_LOGICAL_DRIVE"}})) {
        const unsigned long long offset = Common::toQWord(drive->getValueFor("ATTR_NAME_DATA_OFFSET"));
        if (!found || offset >= lastOffset) {
            found = true;
            lastOffset = offset;
            end = offset + Common::toQWord(drive->getValueFor("ATTR_NAME_BLOCKS_PER_DRIVE"));
        }
    }
    return end;
}

Common::shared_ptr<Core::Capability> WriteMoveArray::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    CapabilityPtr root(new Core::Capability());
    const auto* array = dynamic_cast<const Schema::Array*>(device.get());
    if (array == nullptr) {
        root->Receive(Core::Attribute("ATTR_NAME_UNAVAILABLE_REASON", NoDrives));
        return root;
    }
    const DevicePtr controller = storageSystemFinder(device);
    const std::string interface = device->getValueFor(Interface);
    const std::string shingled = device->getValueFor(Shingled);
    const unsigned long long need = minimumDriveSize(device);
    const uint64_t count = array->dataDriveList().count();
    const bool predictive = Schema::predictiveSpareRebuildOn(controller);

    CapabilityPtr drives(new CapabilityClass(UniqueId, "ATTR_VALUE_INSTANCE_TYPE_DEVICE", "ATTR_VALUE_CARDINALITY_MULTIPLE",
                                             "ATTR_VALUE_ACTION_ABSOLUTE", "ATTR_VALUE_INSTANCE_RANGE_CLOSED"));
    drives->Receive(Core::Attribute("ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM", std::to_string(count)));
    drives->Receive(Core::Attribute("ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM", std::to_string(count)));
    uint16_t unassigned = 0;
    // Numbers at or beyond the execution's drive map name no drive it can
    // take.
    const uint64_t numbers = Schema::emptyPhysicalDriveMap(array->maxPhysicalUnits()).size();
    // Drives of the array's interface and shingled-recording support (an
    // absent attribute matches an absent one).
    for (const auto& candidate : Schema::devicesDown(controller, {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_PHYSICAL_DRIVE"}})) {
        if (candidate->getValueFor(Interface) != interface || candidate->getValueFor(Shingled) != shingled ||
            refusedStatus(*candidate, predictive))
            continue;
        const std::string id = candidate->getValueFor(UniqueId);
        unsigned long long size = 0;
        const auto* physical = dynamic_cast<const Schema::PhysicalDrive*>(candidate.get());
        if (isMember(*array, *candidate)) {
            drives->Subscribe(CapabilityPtr(new CapabilityInstance(id, true, true)));
        } else if (ArrayDriveArguments::usableBlocks(*candidate, size) && size >= need && physical != nullptr &&
                   physical->physicalDriveNumber() < numbers &&
                   candidate->hasAttributeAndIs("ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED")) {
            drives->Subscribe(CapabilityPtr(new CapabilityInstance(id, false, false)));
            ++unassigned;
        }
    }
    if (unassigned > 0)
        root->Subscribe(drives);
    else
        root->Receive(Core::Attribute("ATTR_NAME_UNAVAILABLE_REASON", NoDrives));
    return root;
}

Core::OperationReturn WriteMoveArray::visit(Schema::Array& array)
{
    Core::OperationReturn result;
    const DevicePtr self = array.getDevicePtr();
    const DevicePtr controller = storageSystemFinder(self);
    PhysicalDriveMap selected = Schema::emptyPhysicalDriveMap(array.maxPhysicalUnits());
    const PhysicalDriveMap spares = Schema::emptyPhysicalDriveMap(array.maxPhysicalUnits());
    const unsigned long long need = minimumDriveSize(self);
    const bool predictive = Schema::predictiveSpareRebuildOn(controller);
    std::string shingled;
    bool reference = false;

    ArrayDriveArguments::forEachDriveId(*this, [&](const std::string& id) {
        DevicePtr drive;
        for (const auto& found : Schema::devicesDown(controller, {{UniqueId, id.c_str()}}))
            if (!drive)
                drive = found;
        // Only what the capability offers: a member of the array, or an
        // unassigned drive of its interface and a usable status whose
        // number the drive map holds.
        const auto* physical = dynamic_cast<const Schema::PhysicalDrive*>(drive.get());
        const bool member = physical != nullptr && isMember(array, *drive);
        if (physical == nullptr || (!member && !joinable(array, *drive, predictive)) ||
            physical->physicalDriveNumber() >= selected.size()) {
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, UniqueId, result);
            return false;
        }
        const std::string smr = drive->getValueFor(Shingled);
        if (!reference) {
            shingled = smr;
            reference = !smr.empty();
        } else if (smr != shingled) {
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, UniqueId, result);
            result.Receive(Core::Attribute(FailureReason, "ATTR_VALUE_OPERATION_FAILURE_REASON_SMR_DISK_TYPE_MISMATCH"));
            return false;
        }
        // A drive without its two sizes passes; one that reserves more
        // blocks than it holds is never large enough.
        unsigned long long size = 0;
        const bool sized = drive->hasAttribute(TotalBlocks) && drive->hasAttribute(RisBlocks);
        if (!member && sized && (!ArrayDriveArguments::usableBlocks(*drive, size) || (size != 0 && size < need))) {
            result = Core::failure("ATTR_VALUE_OPERATION_FAILURE_REASON_DRIVE_SIZE_TOO_SMALL");
            return false;
        }
        selected.set(physical->physicalDriveNumber());
        return true;
    });
    if (!result)
        return result;
    if (selected.count() != array.dataDriveList().count()) {
        result = Core::failure("ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_NUMBER_OF_DISKS");
        return result;
    }

    VirtualArrayFactory factory;
    Common::shared_ptr<VirtualArray> plan = LogicalDriveTransformation::freshPlan(factory, self);
    plan->Replace(selected, spares, 0);
    result = plan->save(false);
    factory.dispose(plan);
    return result;
}

} // namespace Operations
