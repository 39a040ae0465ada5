#include "operations/config/controller/WriteSetPowerMode.h"

#include "core/filters/Filter.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/info/policy/PolicyCapability.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/records/bmic/controller/PowerModeLayouts.h"
#include "common/bytes/WireBytes.h"

#include <vector>

namespace Operations {

namespace {

namespace Ctl = Interface::StorageMod::ArrayController;

constexpr const char* PowerModeArgument = "ATTR_NAME_POWER_MODE";

// The SET_POWER_MODE request: dwPowerMode alone.
constexpr std::size_t RequestSize = StructureLayouts::SetPowerModeLayout::RecordSize;
constexpr std::size_t PowerModeOffset = StructureLayouts::SetPowerModeLayout::at("dwPowerMode");

struct ModeRow {
    const char* value;
    uint32_t number;
    const char* supportName;
    const char* supportedValue;
    bool isDefault;
};

// In the order the modes are compared and offered.
constexpr ModeRow Modes[] = {
    {Ctl::ATTR_VALUE_POWER_MODE_LOW, 1, Ctl::ATTR_NAME_POWER_MODE_LOW_SUPPORTED,
     "ATTR_VALUE_POWER_MODE_LOW_SUPPORTED_TRUE", false},
    {Ctl::ATTR_VALUE_POWER_MODE_LOW_AUTOMATED, 2, Ctl::ATTR_NAME_POWER_MODE_LOW_AUTOMATED_SUPPORTED,
     "ATTR_VALUE_POWER_MODE_LOW_AUTOMATED_SUPPORTED_TRUE", true},
    {Ctl::ATTR_VALUE_POWER_MODE_PERFORMANT, 4, Ctl::ATTR_NAME_POWER_MODE_PERFORMANT_SUPPORTED,
     "ATTR_VALUE_POWER_MODE_PERFORMANT_SUPPORTED_TRUE", false},
};
constexpr uint32_t OtherTextMode = 2;

class WriteSetPowerModeFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        Core::FilterReturn result;
        if (!device || !device->hasAttributeAndIs(Ctl::ATTR_NAME_POWER_MODE_SUPPORTED,
                                                  "ATTR_VALUE_POWER_MODE_SUPPORTED_TRUE")) {
            result = "ATTR_VALUE_UNAVAILABLE_REASON_POWER_MODE_NOT_SUPPORTED";
            result.Comment("The controller reports it does not support setting the power mode - "
                           "(pIDControllerBuffer->pbFeaturesSupported[10] & (BIT0 | BIT1 | BIT2))");
        }
        return result;
    }
};

} // namespace

uint32_t WriteSetPowerMode::modeNumber(const std::string& mode)
{
    for (const ModeRow& row : Modes)
        if (mode == row.value)
            return row.number;
    return OtherTextMode;
}

std::string WriteSetPowerMode::nameImpl() const
{
    return Interface::ConfigMod::ArrayController::OPERATION_WRITE_SET_POWER_MODE;
}

Common::shared_ptr<Core::Filter> WriteSetPowerMode::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteSetPowerModeFilter>());
}

Common::shared_ptr<Core::Capability> WriteSetPowerMode::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    if (!device || !device->hasAttribute(Ctl::ATTR_NAME_POWER_MODE_OPERATIONAL))
        return root;
    const std::string operational = device->getValueFor(Ctl::ATTR_NAME_POWER_MODE_OPERATIONAL);
    Common::shared_ptr<Core::Capability> mode = PolicyCapability::closedStringClass(PowerModeArgument);
    for (const ModeRow& row : Modes)
        if (device->hasAttributeAndIs(row.supportName, row.supportedValue))
            PolicyCapability::addInstance(*mode, row.value, row.isDefault, operational == row.value);
    root->Subscribe(mode);
    return root;
}

Core::OperationReturn WriteSetPowerMode::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result;
    if (!hasArgument(PowerModeArgument)) {
        DeviceCommandReturn::ArgumentProblem("ATTR_VALUE_STATUS_ARGUMENT_MISSING", PowerModeArgument, result);
        return result;
    }
    std::vector<unsigned char> request(RequestSize, 0);
    Common::WireBytes(request.data(), request.size())
        .setLe32(PowerModeOffset, modeNumber(getArgValue(PowerModeArgument)));
    SetControllerCommand<SetPowerModeTrait> set(request.data(), request.size());
    DeviceCommandReturn::executeCommand(set, controller, result);
    return result;
}

} // namespace Operations
