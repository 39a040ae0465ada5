#include "operations/config/controller/ControllerHBASwitch.h"

#include "common/text/Conversion.h"
#include "schema/logical/LogicalDriveRecords.h"

namespace Operations {

namespace {

constexpr const char* NotSupported = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED";
constexpr const char* Stellix = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STELLIX";
constexpr const char* Families[] = {"ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_VOXTRAL",
                                    "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TROLLAN", Stellix};

// _CONTROLLER_PARAMETERS
constexpr std::size_t NvramFlags = Schema::ControllerParametersField::NVRAMFlags;

} // namespace

void initializeCtrlFirmwareVersionMap(Common::map<std::string, float>& versions)
{
    versions[Stellix] = 4.86f;
}

namespace HBASwitch {

Core::FilterReturn unavailable(const char* reason, const char* comment, const char* advice)
{
    Core::FilterReturn result;
    result = reason;
    result.Comment(comment);
    if (advice != nullptr)
        result.Advice(advice);
    return result;
}

Core::FilterReturn supportTest(const Core::Device& controller)
{
    if (controller.hasAttributeAndIs("ATTR_NAME_HBA_MODE_SUPPORTED", "ATTR_VALUE_HBA_MODE_SUPPORTED_TRUE"))
        return Core::FilterReturn();
    return unavailable(NotSupported,
                   "The controller is reporting it does not support HBA mode - "
                   "(pIDControllerBuffer->dwYetMoreControllerFlags & BIT25)",
                   "Upgrade the controller and/or FW");
}

Core::FilterReturn familyTest(const Core::Device& controller)
{
    const std::string family = controller.getValueFor("ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY");
    for (const char* allowed : Families)
        if (family == allowed)
            return Core::FilterReturn();
    return unavailable(NotSupported,
                   "The operation is only supported on ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY: ORBENTA, TROLLAN and "
                   "STELLIX",
                   nullptr);
}

Core::FilterReturn firmwareTest(const Core::Device& controller)
{
    const std::string family = controller.getValueFor("ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY");
    if (family != Stellix)
        return Core::FilterReturn();
    Common::map<std::string, float> minimum;
    initializeCtrlFirmwareVersionMap(minimum);
    const auto found = minimum.find(family);
    if (found == minimum.end())
        return Core::FilterReturn();
    const float required = found->second;
    const float version = controller.hasAttribute("ATTR_NAME_FIRMWARE_VERSION")
                              ? Conversion::toNumber<float>(controller.getValueFor("ATTR_NAME_FIRMWARE_VERSION"))
                              : 0.0f;
    if (required != 0.0f && required > version)
        return unavailable(NotSupported, "This Stellix controller does not support HBA mode",
                       "Upgrade the FW to 4.86 or later");
    return Core::FilterReturn();
}

Core::FilterReturn encryptionTest(const Core::Device& controller)
{
    if (controller.hasAttributeAndIs("ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"))
        return unavailable("ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONFIG_LOCKOUT",
                       "Encryption is enabled on the controller", "Disable Encryption");
    return Core::FilterReturn();
}

Core::FilterReturn logicalDriveTest(const Core::Device& controller)
{
    if (controller.hasAttribute("ATTR_NAME_LOGICAL_DRIVE_COUNT") &&
        controller.getValueFor("ATTR_NAME_LOGICAL_DRIVE_COUNT") != "0")
        return unavailable("ATTR_VALUE_UNAVAILABLE_REASON_HAS_LOGICAL_VOLUMES",
                       "There are existing logical volumes on the controller",
                       "Delete all arrays and volumes prior to switching to HBA mode");
    return Core::FilterReturn();
}

unsigned char modeMask(const Core::Device& controller)
{
    return controller.hasAttributeAndIs("ATTR_NAME_OSTQUIN_MODE_SUPPORTED", "ATTR_VALUE_OSTQUIN_MODE_SUPPORTED_TRUE")
               ? 0x08
               : 0x0C;
}

bool rewriteNvramFlags(std::vector<unsigned char>& block, unsigned char mask, bool enable)
{
    if (block.size() <= NvramFlags)
        return false;
    if (enable)
        block[NvramFlags] = static_cast<unsigned char>(block[NvramFlags] | mask);
    else
        block[NvramFlags] = static_cast<unsigned char>(block[NvramFlags] & ~mask);
    return true;
}

} // namespace HBASwitch
} // namespace Operations
