#include "operations/config/enclosures/ReadSEPConfigurationMode.h"

#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/config/enclosures/SEPConfigurationModeVocabulary.h"
#include "operations/config/enclosures/SEPSupportFilter.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "transport/scsi/EnclosureCommands.h"

#include <iterator>

namespace Operations {

namespace {

namespace Sep = Interface::ConfigMod::SEP;

constexpr const char* CurrentMode = "ATTR_NAME_CURRENT_CONFIGURATION_MODE";

// By mode code.
constexpr const char* NvramModes[] = {
    Sep::ATTR_VALUE_NVRAM_CONFIGURATION_MODE_0, Sep::ATTR_VALUE_NVRAM_CONFIGURATION_MODE_1,
    Sep::ATTR_VALUE_NVRAM_CONFIGURATION_MODE_2, Sep::ATTR_VALUE_NVRAM_CONFIGURATION_MODE_3,
    Sep::ATTR_VALUE_NVRAM_CONFIGURATION_MODE_4, Sep::ATTR_VALUE_NVRAM_CONFIGURATION_MODE_5,
    Sep::ATTR_VALUE_NVRAM_CONFIGURATION_MODE_6, Sep::ATTR_VALUE_NVRAM_CONFIGURATION_MODE_7,
};
constexpr const char* CurrentModes[] = {
    "ATTR_VALUE_CURRENT_CONFIGURATION_MODE_0", "ATTR_VALUE_CURRENT_CONFIGURATION_MODE_1",
    "ATTR_VALUE_CURRENT_CONFIGURATION_MODE_2", "ATTR_VALUE_CURRENT_CONFIGURATION_MODE_3",
    "ATTR_VALUE_CURRENT_CONFIGURATION_MODE_4", "ATTR_VALUE_CURRENT_CONFIGURATION_MODE_5",
    "ATTR_VALUE_CURRENT_CONFIGURATION_MODE_6", "ATTR_VALUE_CURRENT_CONFIGURATION_MODE_7",
};

template <std::size_t N>
const char* textOf(const char* const (&texts)[N], uint8_t code)
{
    return code < N ? texts[code] : nullptr;
}

void publish(Schema::SEP& sep, const char* name, const char* text)
{
    if (text != nullptr)
        sep.Receive(Core::Attribute(name, text));
}

} // namespace

const char* ReadSEPConfigurationMode::nvramModeText(uint8_t code) { return textOf(NvramModes, code); }

const char* ReadSEPConfigurationMode::currentModeText(uint8_t code) { return textOf(CurrentModes, code); }

std::string ReadSEPConfigurationMode::nameImpl() const
{
    return Interface::ConfigMod::SEP::OPERATION_READ_SEP_CONFIGURATION_MODE;
}

Common::shared_ptr<Core::Filter> ReadSEPConfigurationMode::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new SEPSupportFilter(&Schema::SEP::SupportsStaticZoningModes));
}

Core::OperationReturn ReadSEPConfigurationMode::visit(Schema::SEP& sep)
{
    Core::OperationReturn result;
    // Zeroed: bytes a short answer leaves out read as 0.
    _SEP_CONFIGURATION_MODE_BUFFER modes;
    ::ReadSEPConfigurationMode read(modes);
    SCSIDevice& scsi = sep;
    if (!DeviceCommandReturn::executeCommand(read, scsi, result))
        return result;
    publish(sep, Sep::ATTR_NAME_NVRAM_CONFIGURATION_MODE, nvramModeText(modes.bytes[0]));
    publish(sep, CurrentMode, currentModeText(modes.bytes[1]));
    return result;
}

} // namespace Operations
