#include "operations/config/controller/WriteClearConfiguration.h"

#include "core/search/DeviceFinder.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/config/module/ConfigRecords.h"
#include "operations/config/controller/FilterConfiguredController.h"
#include "operations/config/logical/WriteDeleteLogicalDrive.h"
#include "schema/logical/Array.h"
#include "schema/search/ControllerFinders.h"
#include "schema/filters/ControllerStatusFilters.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/devices/WholeRecord.h"
#include "schema/filters/FilterChain.h"
#include "schema/logical/LogicalDrive.h"
#include "schema/logical/LogicalDriveRecords.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/records/bmic/controller/ClearControllerConfigLayout.h"
#include "common/bytes/WireBytes.h"

#include <algorithm>

namespace Operations {

namespace {

namespace Status = Interface::KAVUMod::OperationReturn;
using DevicePtr = Common::shared_ptr<Core::Device>;

constexpr const char* Forced = "ATTR_NAME_CLEAR_CONFIGURATION_FORCED";
constexpr const char* FailureReason = "ATTR_NAME_OPERATION_FAILURE_REASON";
constexpr const char* HasMountedVolumes = "ATTR_VALUE_OPERATION_FAILURE_REASON_HAS_MOUNTED_VOLUMES";
constexpr const char* MountsUnknown = "ATTR_VALUE_OPERATION_FAILURE_REASON_MOUNTS_UNKNOWN";
constexpr const char* ClearSupported = "ATTR_NAME_CLEAR_CONTROLLER_CONFIG_SUPPORTED";
constexpr const char* ClearSupportedTrue = "ATTR_VALUE_CLEAR_CONTROLLER_CONFIG_SUPPORTED_TRUE";
constexpr const char* PredictiveSpareRebuild = "ATTR_NAME_PREDICTIVE_SPARE_REBUILD";
constexpr const char* PredictiveSpareRebuildOn = "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED";
constexpr const char* PredictiveSupported = "ATTR_NAME_PREDICTIVE_SPARE_REBUILD_SUPPORTED";
constexpr const char* PredictiveSupportedTrue = "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_SUPPORTED_TRUE";
constexpr const char* CachingAssociation = "ATTR_NAME_CACHING_ASSOCIATION";
constexpr const char* CacheLun = "ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN";
constexpr const char* TypeArray = "ATTR_VALUE_TYPE_ARRAY";

// The _CLEAR_CONTROLLER_CONFIG request that clears the whole configuration.
constexpr std::size_t ClearConfigSize = StructureLayouts::ClearControllerConfigLayout::RecordSize;
constexpr std::size_t ActionBitsOffset = StructureLayouts::ClearControllerConfigLayout::at("dwActionBits");
constexpr uint32_t ClearWholeConfiguration = 1;

// bDriveConfigurationFlags of the parameter block and its predictive
// spare rebuild bit.
constexpr std::size_t DriveConfigurationFlags = Schema::ControllerParametersField::DriveConfigurationFlags;
constexpr unsigned char PredictiveSpareRebuildBit = 0x80;

// Adopts another filter's answer whole.
class DeleteableConfigurationFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        FilterChain chain(device);
        chain.apply(FilterConfiguredController()).apply(FilterControllerStatusHBAMode());
        return chain.result();
    }
};

// The failure reason of the first drive in use (or whose use cannot be
// known); null when none is.
const char* inUseReason(const Common::list<DevicePtr>& drives)
{
    for (const DevicePtr& drive : drives) {
        const auto* logical = dynamic_cast<const Schema::LogicalDrive*>(drive.get());
        if (logical != nullptr && logical->isLogicalDriveInUse())
            return logical->isLogicalDriveUseUnknown() ? MountsUnknown : HasMountedVolumes;
    }
    return nullptr;
}

// With predictive spare rebuild on, the spare mode goes back to its
// default first, where the controller offers that write.
void resetSpareMode(const DevicePtr& controller, Core::OperationReturn& result)
{
    const char* name = Interface::ConfigMod::ArrayController::OPERATION_WRITE_SET_SPARE_MODE;
    if (!controller->hasAttributeAndIs(PredictiveSpareRebuild, PredictiveSpareRebuildOn) ||
        !controller->hasOperation(name))
        return;
    const Common::shared_ptr<Core::DeviceOperation> operation = controller->getOperation(name);
    if (!operation)
        return;
    operation->setDefaultArguments(controller);
    result = controller->perform(operation);
}

// The host's boot sector and partition table headers of each healthy data
// drive are invalidated before the controller forgets the drives; their
// outcomes do not matter.
void spoilPartitionTables(const Common::list<DevicePtr>& drives)
{
    for (const DevicePtr& device : drives) {
        auto* drive = dynamic_cast<Schema::LogicalDrive*>(device.get());
        if (drive == nullptr || drive->hasAttributeAndIs(CachingAssociation, CacheLun) ||
            !Schema::LogicalDrive::IsStatusOK(drive))
            continue;
        Schema::LogicalDrive::DeleteMBR(*drive);
        Schema::LogicalDrive::DeleteGPT(*drive);
    }
}

void sendClear(BMICDevice& transport, Core::OperationReturn& result)
{
    Common::copy_ptr<_CLEAR_CONTROLLER_CONFIG> payload(ClearConfigSize);
    Common::WireBytes request(payload.bytes(), payload.size());
    request.setLe32(ActionBitsOffset, ClearWholeConfiguration);
    SetControllerCommand<ClearControllerConfigTrait> clear(payload.bytes(), payload.size());
    DeviceCommandReturn::executeCommand(clear, transport, result);
}

void markArraysDeleted(const DevicePtr& controller)
{
    Core::DeviceList arrays;
    Core::DeviceFinder finder(controller);
    finder.AddAttribute(Core::Attribute(Interface::KAVUMod::Device::ATTR_NAME_TYPE, TypeArray));
    finder.find(arrays, Core::DeviceFinder::DOWN);
    for (const DevicePtr& device : arrays)
        if (auto* array = dynamic_cast<Schema::Array*>(device.get()))
            array->isDeleted(true);
}

// The parameter block written back without boot volumes, and with
// predictive spare rebuild off where the controller has it. Nothing is
// sent once the result holds a failure.
void clearBootVolumes(const Core::Device& controller, BMICDevice& transport, Core::OperationReturn& result)
{
    namespace Field = Schema::ControllerParametersField;
    SenseControllerCommand<SenseControllerParametersTrait> sense;
    if (!result || !WholeRecord::sense(sense, transport, result))
        return;
    Common::copy_ptr<unsigned char> block(sense.payload.bytes(), sense.payload.size());
    if (block.size() < Field::SecondaryBootLUN + Field::BootLUNBytes) {
        result = Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
        return;
    }
    if (controller.hasAttributeAndIs(PredictiveSupported, PredictiveSupportedTrue))
        block.bytes()[DriveConfigurationFlags] &= static_cast<unsigned char>(~PredictiveSpareRebuildBit);
    std::fill_n(block.bytes() + Field::PrimaryBootLUN, 2 * Field::BootLUNBytes, 0);
    SetControllerCommand<SetControllerParametersTrait> set(block.bytes(), block.size());
    DeviceCommandReturn::executeCommand(set, transport, result);
}

} // namespace

std::string WriteClearConfiguration::nameImpl() const
{
    return Interface::ConfigMod::ArrayController::OPERATION_WRITE_CLEAR_CONFIGURATION;
}

Common::shared_ptr<Core::Filter> WriteClearConfiguration::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<DeleteableConfigurationFilter>());
}

Core::OperationReturn WriteClearConfiguration::visit(Schema::ArrayController& controller)
{
    Core::Device& device = controller;
    BMICDevice& transport = controller;
    return visit(device, transport);
}

Core::OperationReturn WriteClearConfiguration::visit(Core::Device& controller, BMICDevice& transport)
{
    Core::OperationReturn result;
    const DevicePtr self = controller.getDevicePtr();
    if (!self)
        return Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
    const Common::list<DevicePtr> drives = logicalDriveFinder(self);

    const char* inUse = hasArgument(Forced) ? nullptr : inUseReason(drives);
    if (inUse != nullptr) {
        result = Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
        result.Receive(Core::Attribute(FailureReason, inUse));
        return result;
    }
    resetSpareMode(self, result);
    if (result)
        result = WriteDeleteLogicalDrive::ResetDefaults(self, true);
    if (!result)
        return result;

    if (controller.hasAttributeAndIs(ClearSupported, ClearSupportedTrue)) {
        spoilPartitionTables(drives);
        sendClear(transport, result);
    } else {
        result = Schema::LogicalDrive::deleteLuns(controller, transport, true, false);
    }
    if (!result)
        return result;
    markArraysDeleted(self);
    clearBootVolumes(controller, transport, result);
    return result;
}

} // namespace Operations
