#include "operations/flash/controller/WriteBackgroundActivity.h"

#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/flash/module/BackgroundActivityVocabulary.h"
#include "operations/flash/controller/CsmiActivity.h"
#include "operations/flash/module/FlashModVocabulary.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/search/ControllerFinders.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/filters/FilterControllerStatus.h"
#include "schema/controllers/HostBusAdapterVocabulary.h"
#include "schema/drives/NonBrisnelPhysicalDriveVocabulary.h"
#include "schema/enclosures/SEPVocabulary.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/commands/NVMECommand.h"
#include "core/devicemodel/DeviceType.h"

namespace Operations {

namespace {

using Core::isType;

namespace Arg = Interface::FlashMod::BackgroundActivity;
namespace Status = Interface::KAVUMod::OperationReturn;
using Interface::KAVUMod::Device::ATTR_NAME_TYPE;

enum class Wanted { Missing, Invalid, Pause, Resume };

// The state argument, checked before anything is sent; a missing or
// unknown value is recorded in `result`.
Wanted wantedState(const Core::DeviceOperation& operation, Core::OperationReturn& result)
{
    if (!operation.hasArgument(Arg::ATTR_NAME_BACKGROUND_ACTIVITY_STATE)) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING,
                                             Arg::ATTR_NAME_BACKGROUND_ACTIVITY_STATE, result);
        return Wanted::Missing;
    }
    const std::string state = operation.getArgValue(Arg::ATTR_NAME_BACKGROUND_ACTIVITY_STATE);
    if (state == Arg::ATTR_VALUE_BACKGROUND_ACTIVITY_STATE_DISABLE)
        return Wanted::Pause;
    if (state == Arg::ATTR_VALUE_BACKGROUND_ACTIVITY_STATE_ENABLE)
        return Wanted::Resume;
    DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID,
                                         Arg::ATTR_NAME_BACKGROUND_ACTIVITY_STATE, result);
    return Wanted::Invalid;
}

// CDB bytes 2 to 5: 1 holds hot-plug events off while paused (the default),
// 0 leaves them on.
uint32_t hotPlugSwitch(const Core::DeviceOperation& operation)
{
    if (!operation.hasArgument(Arg::ATTR_NAME_DISABLE_HOTPLUG_EVENTS))
        return 1;
    return operation.hasArgumentAndIs(Arg::ATTR_NAME_DISABLE_HOTPLUG_EVENTS, Arg::ATTR_VALUE_DISABLE_HOTPLUG_EVENTS_TRUE)
               ? 1
               : 0;
}

class WriteBackgroundActivityFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        if (device && isType(*device, Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER))
            return FilterControllerStatus().applyImpl(device);
        Core::FilterReturn result;
        const Common::shared_ptr<Core::Device> system = storageSystemFinder(device);
        const bool csmiHba =
            system && isType(*system, Interface::StorageMod::HostBusAdapter::ATTR_VALUE_TYPE_HBA) &&
            system->hasAttributeAndIs(Interface::StorageMod::HostBusAdapter::ATTR_NAME_ADAPTER_TYPE,
                                      Interface::StorageMod::HostBusAdapter::ATTR_VALUE_ADAPTER_TYPE_CSMI_HBA);
        const bool served =
            device && (isType(*device, Interface::StorageMod::SEP::ATTR_VALUE_TYPE_SEP) ||
                       isType(*device, Interface::StorageMod::NonBrisnelPhysicalDrive::
                                           ATTR_VALUE_TYPE_NON_BRISNEL_PHYSICAL_DRIVE));
        if (!csmiHba || !served)
            result = Interface::KAVUMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
        return result;
    }
};

Common::shared_ptr<Core::Capability> closedClass(const char* name)
{
    return Common::shared_ptr<Core::Capability>(new CapabilityClass(
        name, "ATTR_VALUE_INSTANCE_TYPE_STRING", "ATTR_VALUE_CARDINALITY_SINGLE", "ATTR_VALUE_ACTION_ABSOLUTE",
        "ATTR_VALUE_INSTANCE_RANGE_CLOSED"));
}

void addInstance(Core::Capability& node, const char* value, bool isDefault)
{
    node.Subscribe(Common::shared_ptr<Core::Capability>(new CapabilityInstance(Core::AttributeValue(value), isDefault, false)));
}

} // namespace

std::string WriteBackgroundActivity::nameImpl() const
{
    return Interface::FlashMod::ArrayController::OPERATION_WRITE_SET_BACKGROUND_ACTIVITY_STATE;
}

Common::shared_ptr<Core::Filter> WriteBackgroundActivity::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteBackgroundActivityFilter>());
}

Common::shared_ptr<Core::Capability> WriteBackgroundActivity::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    Common::shared_ptr<Core::Capability> state = closedClass(Arg::ATTR_NAME_BACKGROUND_ACTIVITY_STATE);
    addInstance(*state, Arg::ATTR_VALUE_BACKGROUND_ACTIVITY_STATE_ENABLE, false);
    addInstance(*state, Arg::ATTR_VALUE_BACKGROUND_ACTIVITY_STATE_DISABLE, false);
    root->Subscribe(state);
    if (device && isType(*device, Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)) {
        Common::shared_ptr<Core::Capability> hotPlug = closedClass(Arg::ATTR_NAME_DISABLE_HOTPLUG_EVENTS);
        addInstance(*hotPlug, Arg::ATTR_VALUE_DISABLE_HOTPLUG_EVENTS_TRUE, true);
        addInstance(*hotPlug, Arg::ATTR_VALUE_DISABLE_HOTPLUG_EVENTS_FALSE, false);
        root->Subscribe(hotPlug);
    }
    return root;
}

Core::OperationReturn WriteBackgroundActivity::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result;
    const Wanted wanted = wantedState(*this, result);
    const uint32_t hotPlug = hotPlugSwitch(*this);
    if (wanted == Wanted::Pause) {
        NoTransferControllerCommand<PauseBackgroundActivityTrait> pause(hotPlug);
        DeviceCommandReturn::executeCommand(pause, controller, result);
    } else if (wanted == Wanted::Resume) {
        NoTransferControllerCommand<ResumeBackgroundActivityTrait> resume(hotPlug);
        DeviceCommandReturn::executeCommand(resume, controller, result);
    }
    return result;
}

Core::OperationReturn WriteBackgroundActivity::visit(Schema::SEP& sep) { return visit(static_cast<CSMIDevice&>(sep)); }

Core::OperationReturn WriteBackgroundActivity::visit(Schema::NonBrisnelPhysicalDrive& drive)
{
    return visit(static_cast<CSMIDevice&>(drive));
}

Core::OperationReturn WriteBackgroundActivity::visit(CSMIDevice& device)
{
    Core::OperationReturn result;
    const Wanted wanted = wantedState(*this, result);
    if (wanted != Wanted::Pause && wanted != Wanted::Resume)
        return result;
    if (!sendCsmiActivity(device, wanted == Wanted::Pause))
        result = Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
    return result;
}

} // namespace Operations
