// The modes a controller can run its drives in (RAID arrays, a plain host
// bus adapter, or both at once), the mode it runs in now, and from its
// NVRAM flags the mode set for the next power-up. Controllers that support
// Ostquin mode keep HBA and mixed mode in two NVRAM bits; the others take
// either bit as HBA mode.
#include "operations/info/controller/ControllerAttributes.h"
#include "operations/info/controller/IdentifyFields.h"
#include "operations/info/controller/ReadArrayControllerInfo.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/records/bmic/controller/ControllerParametersLayout.h"

namespace Operations {

using namespace Interface::StorageMod::ArrayController;
using namespace ControllerAttributes;
using StructureLayouts::IdentifyControllerLayout::field;

namespace {

constexpr unsigned HbaSupportedBit = 25;     // dwYetMoreControllerFlags
constexpr unsigned OstquinSupportedBit = 5;  // dwExtraControllerFlags
constexpr unsigned MixedSupportedBit = 12;   // dwExtraControllerFlags

constexpr std::size_t NvramFlagsOffset = StructureLayouts::ControllerParametersLayout::field("bNVRAMFlags").offset;
constexpr uint8_t NvramHbaMode = 0x08;
constexpr uint8_t NvramMixedMode = 0x04;
constexpr uint8_t NvramModeBits = NvramHbaMode | NvramMixedMode;

std::string pendingMode(uint8_t nvramFlags)
{
    switch (nvramFlags & NvramModeBits) {
    case NvramHbaMode:
        return ATTR_VALUE_PENDING_CONTROLLER_MODE_HBA;
    case 0:
        return ATTR_VALUE_PENDING_CONTROLLER_MODE_BRISNEL;
    default:
        return ATTR_VALUE_PENDING_CONTROLLER_MODE_UNKNOWN;
    }
}

} // namespace

static constexpr const auto& PowerUpNVRAMFlags = field("bPowerUpNVRAMFlags");

void ReadArrayControllerInfo::publishControllerAndHBAModeInfo(Schema::ArrayController& controller,
                                                              const Identify& identify, const EnumerationSenses& senses)
{
    const IdentifyFields fields(identify);
    const bool extraValid = isExtraControllerFlagsValid(identify);
    const bool hba = fields.bit(StructureLayouts::IdentifyControllerLayout::YetMoreControllerFlags, HbaSupportedBit);
    const bool ostquin = extraValid && fields.bit(StructureLayouts::IdentifyControllerLayout::ExtraControllerFlags, OstquinSupportedBit);
    const bool mixed = extraValid && fields.bit(StructureLayouts::IdentifyControllerLayout::ExtraControllerFlags, MixedSupportedBit);
    publishFlag(controller, ATTR_NAME_HBA_MODE_SUPPORTED, hba);
    publishFlag(controller, ATTR_NAME_OSTQUIN_MODE_SUPPORTED, ostquin);
    publishFlag(controller, ATTR_NAME_HBA_MIXED_MODE_SUPPORTED, mixed);

    if (mixed) {
        publish(controller, ATTR_NAME_CONTROLLER_MODE, ATTR_VALUE_CONTROLLER_MODE_MIXED);
    } else if (isControllerModeFieldValid(identify)) {
        switch (fields.value(StructureLayouts::IdentifyControllerLayout::CurrentControllerMode)) {
        case 0:
            publish(controller, ATTR_NAME_CONTROLLER_MODE, ATTR_VALUE_CONTROLLER_MODE_BRISNEL);
            break;
        case 1:
            publish(controller, ATTR_NAME_CONTROLLER_MODE, ATTR_VALUE_CONTROLLER_MODE_HBA);
            break;
        default:
            publish(controller, ATTR_NAME_CONTROLLER_MODE, ATTR_VALUE_CONTROLLER_MODE_UNKNOWN);
            return;
        }
    }
    if (!hba && !ostquin && !mixed)
        return;

    // The sense's outcome is the step's alone: the read goes on either way.
    // The run's later asks for the parameters take this answer.
    SenseControllerCommand<SenseControllerParametersTrait> sense;
    Core::OperationReturn senseResult;
    if (!senses.execute<SenseControllerParametersTrait>(sense, controller, 0, senseResult) || mixed)
        return;
    const uint8_t nvramFlags = Common::WireBytes(sense.payload.bytes(), sense.payload.size()).u8(NvramFlagsOffset);
    publishFlag(controller, ATTR_NAME_HBA_MODE_CHANGED, fields.value(PowerUpNVRAMFlags) != nvramFlags);
    if (ostquin) {
        publishFlag(controller, ATTR_NAME_HBA_MODE_ENABLED, (nvramFlags & NvramHbaMode) != 0);
        publishFlag(controller, ATTR_NAME_HBA_MIXED_MODE_ENABLED, (nvramFlags & NvramMixedMode) != 0);
        publish(controller, ATTR_NAME_PENDING_CONTROLLER_MODE, pendingMode(nvramFlags));
    } else {
        publishFlag(controller, ATTR_NAME_HBA_MODE_ENABLED, (nvramFlags & NvramModeBits) != 0);
    }
}

} // namespace Operations
