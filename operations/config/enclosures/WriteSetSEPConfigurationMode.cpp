#include "operations/config/enclosures/WriteSetSEPConfigurationMode.h"

#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/config/enclosures/SEPConfigurationModeVocabulary.h"
#include "operations/config/enclosures/SEPSupportFilter.h"
#include "operations/info/policy/PolicyCapability.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "transport/scsi/EnclosureCommands.h"


namespace Operations {

namespace {

using namespace Interface::ConfigMod::SEP;

struct ModeRow {
    const char* argument;
    unsigned char code;
    const char* keptValue;
};

constexpr ModeRow Modes[] = {
    {ATTR_VALUE_CONFIGURATION_MODE_0, 0, ATTR_VALUE_NVRAM_CONFIGURATION_MODE_0},
    {ATTR_VALUE_CONFIGURATION_MODE_1, 1, ATTR_VALUE_NVRAM_CONFIGURATION_MODE_1},
    {ATTR_VALUE_CONFIGURATION_MODE_2, 2, ATTR_VALUE_NVRAM_CONFIGURATION_MODE_2},
    {ATTR_VALUE_CONFIGURATION_MODE_3, 3, ATTR_VALUE_NVRAM_CONFIGURATION_MODE_3},
    {ATTR_VALUE_CONFIGURATION_MODE_4, 4, ATTR_VALUE_NVRAM_CONFIGURATION_MODE_4},
    {ATTR_VALUE_CONFIGURATION_MODE_5, 5, ATTR_VALUE_NVRAM_CONFIGURATION_MODE_5},
    {ATTR_VALUE_CONFIGURATION_MODE_6, 6, ATTR_VALUE_NVRAM_CONFIGURATION_MODE_6},
    {ATTR_VALUE_CONFIGURATION_MODE_7, 7, ATTR_VALUE_NVRAM_CONFIGURATION_MODE_7},
};

const ModeRow* modeNamed(const std::string& name)
{
    for (const ModeRow& row : Modes)
        if (name == row.argument)
            return &row;
    return nullptr;
}

} // namespace

std::string WriteSetSEPConfigurationMode::nameImpl() const { return OPERATION_WRITE_SET_SEP_CONFIGURATION_MODE; }

Core::OperationReturn WriteSetSEPConfigurationMode::visit(Schema::SEP& sep)
{
    Core::OperationReturn result;
    if (!hasArgument(ATTR_NAME_CONFIGURATION_MODE)) {
        DeviceCommandReturn::ArgumentProblem("ATTR_VALUE_STATUS_ARGUMENT_MISSING", ATTR_NAME_CONFIGURATION_MODE, result);
        return result;
    }
    // An unknown name is not taken for mode 0.
    const ModeRow* mode = modeNamed(getArgAnyValue(ATTR_NAME_CONFIGURATION_MODE).text());
    if (mode == nullptr) {
        DeviceCommandReturn::ArgumentProblem("ATTR_VALUE_STATUS_ARGUMENT_INVALID", ATTR_NAME_CONFIGURATION_MODE, result);
        return result;
    }
    WriteSEPConfigurationMode write(mode->code);
    SCSIDevice& scsi = sep;
    DeviceCommandReturn::executeCommand(write, scsi, result);
    return result;
}

Common::shared_ptr<Core::Capability> WriteSetSEPConfigurationMode::getCapabilityPtr(
    Common::shared_ptr<Core::Device> device)
{
    std::string current = ATTR_VALUE_NVRAM_CONFIGURATION_MODE_0;
    if (device && device->hasAttribute(ATTR_NAME_NVRAM_CONFIGURATION_MODE))
        current = device->getValueFor(ATTR_NAME_NVRAM_CONFIGURATION_MODE);
    Common::shared_ptr<Core::Capability> modes = PolicyCapability::closedStringClass(ATTR_NAME_CONFIGURATION_MODE);
    for (const ModeRow& row : Modes)
        PolicyCapability::addInstance(*modes, row.argument, row.code == 0, current == row.keptValue);
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    root->Subscribe(modes);
    return root;
}

Common::shared_ptr<Core::Filter> WriteSetSEPConfigurationMode::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new SEPSupportFilter(&Schema::SEP::SupportsStaticZoningModes));
}

} // namespace Operations
