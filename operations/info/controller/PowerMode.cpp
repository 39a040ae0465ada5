// The controller's power modes: which it supports, the one configured and
// the one it runs in, the warnings of a mode change, and the power the
// board draws. The step sends its own two reads; their failures stay in
// returns of the step's own and leave only their attributes absent.
#include "operations/info/controller/CodeTexts.h"
#include "operations/info/controller/ControllerAttributes.h"
#include "operations/info/controller/IdentifyFields.h"
#include "operations/info/controller/ReadArrayControllerInfo.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "transport/bmic/BmicSenseRecords.h"
#include "transport/records/bmic/controller/PowerModeLayouts.h"
#include "transport/records/bmic/controller/TotalBoardPowerLayout.h"

namespace Operations {

using namespace Interface::StorageMod::ArrayController;
using namespace ControllerAttributes;

namespace {

// Publishes power attributes in three stages, each depending less on the identify reply than the
// one before. publishPowerMode first clears all the attributes it owns, then takes the supported
// modes from a feature byte and stops if there are none. It next reads the board power and the
// power mode with two separate commands, where a failure of the first does not prevent the second.
// The mode answer supplies the configured and operational codes and a warning map, which
// rebootWarning reduces to one text.
constexpr std::size_t PowerModeFeatureByte = 10;
constexpr uint8_t PerformantSupported = 0x01;
constexpr uint8_t LowSupported = 0x02;
constexpr uint8_t LowAutomatedSupported = 0x04;

// The Get Power Mode answer.
namespace Answer = StructureLayouts::GetPowerModeLayout;
constexpr std::size_t OperationalOffset = Answer::at("dwPowerModeOperational");
constexpr std::size_t ConfiguredOffset = Answer::at("dwPowerModeConfigured");
constexpr std::size_t WarningMapOffset = Answer::at("dwWarningMap");

constexpr uint32_t RebootRequired = 0x01;
constexpr uint32_t TemperatureWarning = 0x02;
constexpr uint32_t ModeChanged = 0x04;
constexpr uint32_t DriveChanged = 0x08;
constexpr uint32_t RebootForPowerSavings = 0x10;
constexpr uint32_t RebootForPerformance = 0x20;

// A marker in the answer, not a quantity; it is published as zero.
constexpr uint32_t NoBoardPowerReading = 0xFFFFFFFFu;

// A code without a value leaves its attribute unpublished.
constexpr CodeText PowerModeCodes[] = {
    {0, ATTR_VALUE_POWER_MODE_INVALID},
    {1, ATTR_VALUE_POWER_MODE_LOW},
    {2, ATTR_VALUE_POWER_MODE_LOW_AUTOMATED},
    {4, ATTR_VALUE_POWER_MODE_PERFORMANT},
};

// The reason bits count only when the reboot bit is set, and power savings wins over performance
// when both are present. So 0x30 gives not required, 0x31 power savings, 0x21 performance, and
// 0x01 required with no reason.
std::string rebootWarning(uint32_t warnings)
{
    if ((warnings & RebootRequired) == 0)
        return ATTR_VALUE_POWER_MODE_WARNING_REBOOT_NOT_REQUIRED;
    if (warnings & RebootForPowerSavings)
        return ATTR_VALUE_POWER_MODE_WARNING_REBOOT_REQUIRED_POWER_SAVINGS;
    if (warnings & RebootForPerformance)
        return ATTR_VALUE_POWER_MODE_WARNING_REBOOT_REQUIRED_PERFORMANCE;
    return ATTR_VALUE_POWER_MODE_WARNING_REBOOT_REQUIRED_NO_REASON;
}

} // namespace

constexpr auto TotalBoardPowerTotalBoardPower = StructureLayouts::TotalBoardPowerLayout::at("dwTotalBoardPower");

void ReadArrayControllerInfo::publishPowerMode(Schema::ArrayController& controller, const Identify& identify)
{
    // Clearing comes before the reads because the later steps can return early or skip a value; an
    // attribute they do not reach is then absent instead of keeping its value from an earlier
    // pass.
    for (const char* name :
         {ATTR_NAME_POWER_MODE_SUPPORTED, ATTR_NAME_POWER_MODE_PERFORMANT_SUPPORTED, ATTR_NAME_POWER_MODE_LOW_SUPPORTED,
          ATTR_NAME_POWER_MODE_LOW_AUTOMATED_SUPPORTED, ATTR_NAME_POWER_MODE_CONFIGURED,
          ATTR_NAME_POWER_MODE_OPERATIONAL, ATTR_NAME_POWER_MODE_WARNING_TEMPERATURE,
          ATTR_NAME_POWER_MODE_WARNING_CHANGED_MODE, ATTR_NAME_POWER_MODE_WARNING_CHANGED_DRIVE,
          ATTR_NAME_POWER_MODE_WARNING_REBOOT, ATTR_NAME_POWER_CONSUMPTION})
        controller.Clear(name);

    const uint8_t modes = IdentifyFields(identify).feature(PowerModeFeatureByte);
    // Bits outside these three are ignored: a feature byte of 0x08 counts as no support, while
    // 0x06 reports both low modes and not the performant one.
    const uint8_t known = PerformantSupported | LowSupported | LowAutomatedSupported;
    publishFlag(controller, ATTR_NAME_POWER_MODE_SUPPORTED, (modes & known) != 0);
    // The support flag has already been published as false here, and neither command is sent to
    // such a controller.
    if ((modes & known) == 0)
        return;
    publishFlag(controller, ATTR_NAME_POWER_MODE_PERFORMANT_SUPPORTED, (modes & PerformantSupported) != 0);
    publishFlag(controller, ATTR_NAME_POWER_MODE_LOW_SUPPORTED, (modes & LowSupported) != 0);
    publishFlag(controller, ATTR_NAME_POWER_MODE_LOW_AUTOMATED_SUPPORTED, (modes & LowAutomatedSupported) != 0);

    GetTotalBoardPower board;
    Core::OperationReturn boardResult;
    // A failed read leaves the consumption absent, which differs from the zero published when the
    // board answers without a reading. The result stays in a local return, so it does not reach
    // the caller.
    if (DeviceCommandReturn::executeCommand(board, controller, boardResult)) {
        const uint32_t power = Common::WireBytes(board.payload.bytes(), board.payload.size())
                                   .le32(TotalBoardPowerTotalBoardPower);
        publishU32(controller, ATTR_NAME_POWER_CONSUMPTION, power == NoBoardPowerReading ? 0 : power);
    }

    GetPowerMode mode;
    Core::OperationReturn modeResult;
    // From here on the configured and operational modes and the warnings all depend on this one
    // answer, so a failure leaves them all cleared.
    if (!DeviceCommandReturn::executeCommand(mode, controller, modeResult))
        return;
    const Common::WireBytes answer(mode.payload.bytes(), mode.payload.size());
    // The codes are looked up as whole values, not as bit masks: 4 is performant, but 3 matches no
    // row and publishes nothing.
    publishIfNotEmpty(controller, ATTR_NAME_POWER_MODE_CONFIGURED,
                      textForCode(PowerModeCodes, answer.le32(ConfiguredOffset)));
    publishIfNotEmpty(controller, ATTR_NAME_POWER_MODE_OPERATIONAL,
                      textForCode(PowerModeCodes, answer.le32(OperationalOffset)));
    const uint32_t warnings = answer.le32(WarningMapOffset);
    publishFlag(controller, ATTR_NAME_POWER_MODE_WARNING_TEMPERATURE, (warnings & TemperatureWarning) != 0);
    publishFlag(controller, ATTR_NAME_POWER_MODE_WARNING_CHANGED_MODE, (warnings & ModeChanged) != 0);
    publishFlag(controller, ATTR_NAME_POWER_MODE_WARNING_CHANGED_DRIVE, (warnings & DriveChanged) != 0);
    publish(controller, ATTR_NAME_POWER_MODE_WARNING_REBOOT, rebootWarning(warnings));
}

} // namespace Operations
