#include "operations/config/controller/WriteSetHBAMode.h"

#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/config/module/ConfigModuleVocabulary.h"
#include "operations/config/controller/ControllerHBASwitch.h"
#include "operations/info/policy/PolicyCapability.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/devices/WholeRecord.h"
#include "core/filters/FilterRefusal.h"
#include "transport/bmic/BmicCommandTemplates.h"

#include <vector>

namespace Operations {

namespace {

namespace Cfg = Interface::ConfigMod::ArrayController;
namespace Status = Interface::KAVUMod::OperationReturn;

class WriteSetHBAModeFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        if (!device)
            return Core::FilterReturn();
        return WriteSetHBAMode::availability(*device);
    }
};

} // namespace

std::string WriteSetHBAMode::nameImpl() const { return Interface::ConfigMod::ArrayController::OPERATION_WRITE_SET_HBA_MODE; }

Common::shared_ptr<Core::Filter> WriteSetHBAMode::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteSetHBAModeFilter>());
}

Core::FilterReturn WriteSetHBAMode::availability(const Core::Device& controller)
{
    Core::FilterReturn result = HBASwitch::supportTest(controller);
    // A controller with mixed mode is refused for that, whatever the
    // support test said: it switches port by port.
    if (controller.hasAttributeAndIs("ATTR_NAME_HBA_MIXED_MODE_SUPPORTED", "ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE")) {
        result = HBASwitch::unavailable("ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED",
                                        "The controller is reporting it supports Mixed mode\n",
                                        "Use the WriteSetPortMode operation.");
    }
    for (Core::FilterReturn (*test)(const Core::Device&) : {&HBASwitch::familyTest, &HBASwitch::firmwareTest,
                                                            &HBASwitch::encryptionTest, &HBASwitch::logicalDriveTest}) {
        if (!result)
            break;
        result = test(controller);
    }
    return result;
}

Common::shared_ptr<Core::Capability> WriteSetHBAMode::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    if (!device || !device->hasAttributeAndIs("ATTR_NAME_HBA_MODE_SUPPORTED", "ATTR_VALUE_HBA_MODE_SUPPORTED_TRUE"))
        return root;
    const bool hba = device->hasAttributeAndIs(Cfg::ATTR_NAME_CONTROLLER_MODE, Cfg::ATTR_VALUE_CONTROLLER_MODE_HBA);
    Common::shared_ptr<Core::Capability> mode = PolicyCapability::closedStringClass(Cfg::ATTR_NAME_HBA_MODE);
    PolicyCapability::addInstance(*mode, Cfg::ATTR_VALUE_HBA_MODE_ENABLE, false, hba);
    PolicyCapability::addInstance(*mode, Cfg::ATTR_VALUE_HBA_MODE_DISABLE, true, !hba);
    root->Subscribe(mode);
    return root;
}

Core::OperationReturn WriteSetHBAMode::visit(Schema::ArrayController& controller)
{
    // A controller with logical drives, say, is refused before anything
    // is sent.
    Core::OperationReturn refused;
    if (refusedByFilter(availability(controller), refused))
        return refused;
    return visitBMICDevice(controller);
}

Core::OperationReturn WriteSetHBAMode::visitBMICDevice(BMICDevice& transport)
{
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    SenseControllerCommand<SenseControllerParametersTrait> sense;
    if (!WholeRecord::sense(sense, transport, result))
        return result;
    if (!hasArgument(Cfg::ATTR_NAME_HBA_MODE))
        return result;

    std::vector<unsigned char> block(sense.payload.bytes(), sense.payload.bytes() + sense.payload.size());
    const auto* controller = dynamic_cast<const Schema::ArrayController*>(&transport);
    const unsigned char mask = controller != nullptr ? HBASwitch::modeMask(*controller) : 0x0C;
    const std::string mode = getArgValue(Cfg::ATTR_NAME_HBA_MODE);
    if (mode != Cfg::ATTR_VALUE_HBA_MODE_ENABLE && mode != Cfg::ATTR_VALUE_HBA_MODE_DISABLE) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Cfg::ATTR_NAME_HBA_MODE, result);
        return result;
    }
    // A block too short to hold the NVRAM flags is no block to write back.
    if (!HBASwitch::rewriteNvramFlags(block, mask, mode == Cfg::ATTR_VALUE_HBA_MODE_ENABLE))
        return Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);

    SetControllerCommand<SetControllerParametersTrait> set(block.data(), block.size());
    DeviceCommandReturn::executeCommand(set, transport, result);
    return result;
}

} // namespace Operations
