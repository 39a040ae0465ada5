#include "operations/diagnostics/performance/WriteSetPMSState.h"

#include "core/filters/Filter.h"
#include "operations/diagnostics/performance/ControllerHasLogicalDrives.h"
#include "operations/diagnostics/module/DiagnosticModuleNames.h"
#include "operations/info/policy/PolicyCapability.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "transport/bmic/BmicCommandTemplates.h"

namespace Operations {

namespace {

constexpr const char* StateArgument = "ATTR_NAME_PMS_STATE";
constexpr const char* Enabled = "ATTR_VALUE_PMS_STATE_ENABLED";
constexpr const char* Disabled = "ATTR_VALUE_PMS_STATE_DISABLED";

constexpr const char* MonitoringFamilies[] = {
    "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TROLLAN", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_VOXTRAL",
    "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STELLIX", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_DOZNER",
    "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PURSUVEX", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_SAS",
    "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_QUARNEL",
};

bool monitoringFamily(const Core::Device& device)
{
    const char* family = Interface::StorageMod::ArrayController::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY;
    if (!device.hasAttribute(family))
        return false;
    const std::string value = device.getValueFor(family);
    for (const char* known : MonitoringFamilies)
        if (value == known)
            return true;
    return false;
}

class WriteSetPMSStateFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        Core::FilterReturn result;
        if (!device || !monitoringFamily(*device)) {
            result = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE";
            return result;
        }
        requireLogicalDrives(device, result);
        return result;
    }
};

// A start refused as an illegal request with additional sense 20h.
bool alreadyRunning(const Core::OperationReturn& result)
{
    return result.hasAttribute("ATTR_NAME_SCSI_STATUS") && result.hasAttributeAndIs("ATTR_NAME_SCSI_SENSE_KEY", "5") &&
           result.hasAttributeAndIs("ATTR_NAME_SCSI_ASC", "32");
}

} // namespace

std::string WriteSetPMSState::nameImpl() const
{
    return Interface::DiagnosticMod::ArrayController::OPERATION_WRITE_SET_PMS_STATE;
}

Common::shared_ptr<Core::Filter> WriteSetPMSState::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteSetPMSStateFilter>());
}

Common::shared_ptr<Core::Capability> WriteSetPMSState::getCapabilityPtr(Common::shared_ptr<Core::Device>)
{
    Common::shared_ptr<Core::Capability> state = PolicyCapability::closedStringClass(StateArgument);
    PolicyCapability::addInstance(*state, Enabled, false, false);
    PolicyCapability::addInstance(*state, Disabled, false, false);
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    root->Subscribe(state);
    return root;
}

Core::OperationReturn WriteSetPMSState::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result;
    if (!hasArgument(StateArgument)) {
        DeviceCommandReturn::ArgumentProblem("ATTR_VALUE_STATUS_ARGUMENT_MISSING", StateArgument, result);
        return result;
    }
    const std::string state = getArgValue(StateArgument);
    if (state == Enabled) {
        NoTransferControllerCommand<StartControllerPerformanceMonitoringTrait> start;
        if (!DeviceCommandReturn::executeCommand(start, controller, result)) {
            const char* reason =
                alreadyRunning(result) ? "ATTR_VALUE_OPERATION_FAILURE_REASON_PMS_ALREADY_ENABLED" : "ATTR_VALUE_STATUS_NOT_SUPPORTED";
            result.Receive(Core::Attribute("ATTR_NAME_OPERATION_FAILURE_REASON", reason));
        }
    } else if (state == Disabled) {
        NoTransferControllerCommand<StopControllerPerformanceMonitoringTrait> stop;
        DeviceCommandReturn::executeCommand(stop, controller, result);
    } else {
        DeviceCommandReturn::ArgumentProblem("ATTR_VALUE_STATUS_ARGUMENT_INVALID", StateArgument, result);
    }
    return result;
}

} // namespace Operations
