#include "operations/config/arrays/mirrors/WriteMirrorArray.h"

#include "common/containers/Algorithms.h"
#include "common/text/Conversion.h"
#include "core/capabilities/Capability.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/arrays/transformations/ArrayDriveArguments.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/config/plans/LogicalDriveTransformation.h"
#include "operations/config/arrays/mirrors/MirrorThroughTemporaryDrive.h"
#include "operations/config/plans/VirtualArray.h"
#include "schema/controllers/ArrayController.h"
#include "schema/filters/ArrayTransformationFilters.h"
#include "schema/search/ControllerFinders.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/search/DevicesDown.h"
#include "schema/drivemaps/DriveMapTemplates.h"
#include "schema/filters/FilterChain.h"
#include "schema/filters/FilterControllerStatus.h"
#include "core/filters/FilterRefusal.h"
#include "schema/filters/LogicalDriveCreationFilters.h"
#include "schema/filters/LogicalDriveDeletionFilters.h"
#include "schema/drives/PhysicalDrive.h"
#include "schema/search/SortPredicate.h"
#include "schema/filters/TransformationFilters.h"
#include "transport/bmic/BMICDevice.h"
#include "operations/info/policy/PolicyCapability.h"

#include <set>
#include <string>

namespace Operations {

namespace {

namespace Args = ArrayDriveArguments;
namespace Status = Interface::KAVUMod::OperationReturn;
using Args::CapabilityPtr;
using Args::DevicePtr;
using Interface::KAVUMod::Device::ATTR_NAME_TYPE;
using Interface::KAVUMod::Device::ATTR_NAME_UNIQUE_ID;

constexpr const char* MirrorType = "ATTR_NAME_MIRROR_TYPE";
constexpr const char* ExpandExisting = "ATTR_VALUE_MIRROR_TYPE_EXPAND_EXISTING";
constexpr const char* TempRemirror = "ATTR_VALUE_MIRROR_TYPE_TEMP_REMIRROR";
constexpr const char* StatusName = "ATTR_NAME_STATUS";
constexpr const char* Reason = "ATTR_NAME_UNAVAILABLE_REASON";
constexpr const char* LogicalDriveType = "ATTR_VALUE_TYPE_LOGICAL_DRIVE";

// Drive statuses that keep an unassigned drive from becoming a partner.
constexpr const char* RefusedStatuses[] = {
    "ATTR_VALUE_STATUS_NOT_SUPPORTED",   "ATTR_VALUE_STATUS_QUEUED_FOR_ERASE", "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS",
    "ATTR_VALUE_STATUS_ERASE_COMPLETED", "ATTR_VALUE_STATUS_ERASE_FAILED",     "ATTR_VALUE_STATUS_ERASE_ABORTED",
};

// The drives that may become partners: unassigned, of the array's
// interface, of a usable status and at least the array's blocks per drive.
Core::DeviceList partnersFor(const DevicePtr& array)
{
    Core::DeviceList partners;
    const DevicePtr storage = storageSystemFinder(array);
    const DevicePtr controller = LogicalDriveTransformation::controllerOf(array);
    const std::string interface = array->getValueFor("ATTR_NAME_INTERFACE");
    const unsigned long long need = Common::toQWord(array->getValueFor("ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE"));
    const bool predictive = controller && controller->hasAttributeAndIs("ATTR_NAME_PREDICTIVE_SPARE_REBUILD",
                                                                        "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED");
    for (const DevicePtr& drive : Schema::devicesDown(storage, {{ATTR_NAME_TYPE, "ATTR_VALUE_TYPE_PHYSICAL_DRIVE"},
                                                                {"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED"},
                                                                {"ATTR_NAME_INTERFACE", interface.c_str()}})) {
        const std::string status = drive->getValueFor(StatusName);
        bool refused = predictive && status == "ATTR_VALUE_STATUS_PREDICTIVE_FAILURE";
        for (const char* one : RefusedStatuses)
            refused = refused || status == one;
        if (!refused && Common::toQWord(drive->getValueFor("ATTR_NAME_TOTAL_BLOCKS")) >= need)
            partners.push_back(drive);
    }
    return partners;
}

unsigned dataDriveCount(const DevicePtr& array)
{
    const auto* plain = dynamic_cast<const Schema::Array*>(array.get());
    return plain == nullptr ? 0 : static_cast<unsigned>(plain->dataDriveList().count());
}

class WriteMirrorArrayFilter : public Core::Filter {
public:
    explicit WriteMirrorArrayFilter(WriteMirrorArray* operation) : m_operation(operation) {}

    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        const auto* array = dynamic_cast<const Schema::Array*>(device.get());
        FilterChain chain(device);
        chain.apply(FilterIsDataLogicalDevice(false))
            .apply(FilterIsNotCaching())
            .apply(FilterControllerStatus())
            .test([&] { return array != nullptr && array->logicalDriveMap().count() != 0; },
                  "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_NOT_SAVED")
            .step([&](Core::FilterReturn& result) {
                if (!device->hasAttributeAndIs(StatusName, "ATTR_VALUE_STATUS_OK") &&
                    !device->hasAttributeAndIs(StatusName, "ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL"))
                    result = "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK";
                if (device->hasAttributeAndIs(StatusName, "ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE"))
                    result = "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE";
            })
            .step([&](Core::FilterReturn& result) {
                for (const DevicePtr& drive : Schema::devicesDown(device, {{ATTR_NAME_TYPE, LogicalDriveType}})) {
                    if (!drive->hasAttributeAndIs(StatusName, "ATTR_VALUE_STATUS_OK")) {
                        result = "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK";
                        return;
                    }
                    if (!drive->hasAttributeAndIs("ATTR_NAME_RAID", "ATTR_VALUE_RAID_0")) {
                        result = "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_RAID_0";
                        return;
                    }
                }
            })
            .step([&](Core::FilterReturn& result) {
                Core::FilterReturn first, second;
                if (!m_operation->canPerformMethod1(device, first) && !m_operation->canPerformMethod2(device, second))
                    result = first;
            })
            .step([&](Core::FilterReturn& result) {
                Args::adoptCapabilityReason(m_operation->getCapabilityPtr(device), result);
            });
        return chain.result();
    }

private:
    WriteMirrorArray* m_operation;
};

} // namespace

Core::FilterReturn FilterReMirrorFromOfflineLDSupported::applyImpl(Common::shared_ptr<Core::Device> device) const
{
    Core::FilterReturn result;
    const DevicePtr controller = device ? arrayControllerFinder(device) : DevicePtr();
    const auto* arrayController = dynamic_cast<const Schema::ArrayController*>(controller.get());
    if (arrayController == nullptr || !arrayController->splitMirrorSupport())
        result = "ATTR_VALUE_UNAVAILABLE_REASON_JOIN_SPLIT_NOT_SUPPORTED";
    return result;
}

std::string WriteMirrorArray::nameImpl() const
{
    return Interface::ConfigMod::Array::OPERATION_WRITE_MIRROR_ARRAY;
}

Common::shared_ptr<Core::Filter> WriteMirrorArray::pFilterImpl() const
{
    // The filter asks this operation for its method tests and capability,
    // which change nothing of it.
    return Common::shared_ptr<Core::Filter>(new WriteMirrorArrayFilter(const_cast<WriteMirrorArray*>(this)));
}

bool WriteMirrorArray::canPerformMethod1(Common::shared_ptr<Core::Device> array, Core::FilterReturn& result) const
{
    result = FilterChain(array, result)
                 .apply(FilterTransformationCapable())
                 .apply(FilterArrayTransformationCapable())
                 .apply(FilterCacheStatus())
                 .result();
    return result;
}

bool WriteMirrorArray::canPerformMethod2(Common::shared_ptr<Core::Device> array, Core::FilterReturn& result) const
{
    result = FilterReMirrorFromOfflineLDSupported().applyImpl(array);
    if (result) {
        const DevicePtr controller = storageSystemFinder(array);
        const auto* transport = dynamic_cast<const BMICDevice*>(controller.get());
        const std::size_t drives = Schema::devicesDown(controller, {{ATTR_NAME_TYPE, LogicalDriveType}}).size();
        // The temporary drive needs a logical unit of its own.
        if (transport == nullptr || drives >= transport->maxLogicalUnits())
            result = "ATTR_VALUE_UNAVAILABLE_REASON_MAX_LOGICAL_DRIVE_COUNT_REACHED";
    }
    return result;
}

Common::shared_ptr<Core::Capability> WriteMirrorArray::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    CapabilityPtr root(new Core::Capability());
    if (!device)
        return root;
    const Core::DeviceList partners = partnersFor(device);
    const unsigned count = dataDriveCount(device);
    if (partners.size() < count) {
        root->Receive(Core::Attribute(Reason, "ATTR_VALUE_UNAVAILABLE_REASON_DRIVES_FOR_TRANSFORMATION_NOT_AVAILABLE"));
        return root;
    }
    Core::FilterReturn first, second;
    const bool method1 = canPerformMethod1(device, first);
    const bool method2 = canPerformMethod2(device, second);
    const CapabilityPtr types = PolicyCapability::closedStringClass(MirrorType);
    if (method1)
        types->Subscribe(Args::instance(ExpandExisting, true));
    if (method2)
        types->Subscribe(Args::instance(TempRemirror, !method1));
    const CapabilityPtr drives = Args::driveClass(count, count, 0);
    for (const DevicePtr& drive : partners)
        drives->Subscribe(Args::instance(drive->getValueFor(ATTR_NAME_UNIQUE_ID), false));
    root->Subscribe(types);
    root->Subscribe(drives);
    return root;
}

Core::OperationReturn WriteMirrorArray::visit(Schema::Array& array)
{
    Core::OperationReturn result;
    if (!hasArgument(ATTR_NAME_UNIQUE_ID))
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, ATTR_NAME_UNIQUE_ID, result);
    if (!hasArgument(MirrorType))
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, MirrorType, result);
    if (!result)
        return result;
    const DevicePtr self = array.getDevicePtr();
    const bool planned = getArgValue(MirrorType) == ExpandExisting;
    // An array the mirror is not offered on, or a method it cannot run, is
    // sent nothing.
    Core::FilterReturn method;
    if (refusedByFilter(WriteMirrorArrayFilter(this).applyImpl(self), result) ||
        (planned ? !canPerformMethod1(self, method) : !canPerformMethod2(self, method))) {
        refusedByFilter(method, result);
        return result;
    }
    const DevicePtr controller = storageSystemFinder(self);
    PhysicalDriveMap newDrives = Schema::emptyPhysicalDriveMap(array.maxPhysicalUnits());
    unsigned int alignment = array.hasAttribute("ATTR_NAME_ALIGNMENT_SIZE")
                                 ? Conversion::toNumber<unsigned int>(array.getValueFor("ATTR_NAME_ALIGNMENT_SIZE"))
                                 : 512;
    // Only the partners the capability offers: a drive of another array or
    // a spare taken in here would be lost to its owner.
    std::set<std::string> offered;
    for (const DevicePtr& drive : partnersFor(self))
        offered.insert(drive->getValueFor(ATTR_NAME_UNIQUE_ID));
    Args::forEachDriveId(*this, [&](const std::string& id) {
        const DevicePtr found = Args::deviceWithId(controller, id);
        const auto* drive = dynamic_cast<const Schema::PhysicalDrive*>(found.get());
        if (drive == nullptr || offered.count(found->getValueFor(ATTR_NAME_UNIQUE_ID)) == 0) {
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ATTR_NAME_UNIQUE_ID, result);
            return true;
        }
        alignment = Conversion::LCM<unsigned int>(
            Conversion::toNumber<unsigned int>(found->getValueFor("ATTR_NAME_NATIVE_BLOCK_SIZE")), alignment);
        newDrives.set(drive->physicalDriveNumber());
        return true;
    });
    // One partner per data drive.
    if (result && array.dataDriveList().count() != newDrives.count())
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ATTR_NAME_UNIQUE_ID, result);
    if (!result)
        return result;

    const unsigned long long blockSize = array.hasAttribute("ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE")
                                             ? Common::toQWord(array.getValueFor("ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE"))
                                             : 512;
    Core::DeviceList logicalDrives = Schema::devicesDown(self, {{ATTR_NAME_TYPE, LogicalDriveType}});
    Common::sort(logicalDrives.begin(), logicalDrives.end(), Core::SortPredicate<unsigned long long>("ATTR_NAME_DATA_OFFSET", 0));
    if (!planned) {
        mirrorThroughTemporaryDrive(controller, array, newDrives, blockSize, logicalDrives, result);
        return result;
    }
    const std::string level = newDrives.count() == 1 ? "ATTR_VALUE_RAID_1" : "ATTR_VALUE_RAID_10";
    VirtualArrayFactory factory;
    Common::shared_ptr<VirtualArray> plan = LogicalDriveTransformation::freshPlan(factory, self);
    plan->Expand(newDrives, false, alignment);
    for (const DevicePtr& drive : logicalDrives)
        plan->Migrate(Common::toWord(drive->getValueFor("ATTR_NAME_DRIVE_NUMBER")), level, 0,
                      Common::toWord(drive->getValueFor("ATTR_NAME_STRIPE_SIZE")), "", "");
    result = plan->save(false);
    factory.dispose(plan);
    return result;
}

} // namespace Operations
