// The diagnostic data of an array controller: its identify section with
// the chosen members named, then its cache configuration status,
// parameters, maintenance flags, monitoring status (outside the VORN
// TALONIX family), subsystem parameters, surface status, expansion
// ability, erase progress (where drives and logical drives can be erased),
// identification pages, local NVRAM (for the boards and families that
// keep one) and power modes (where supported). A failed command leaves its
// error node and the visit goes on; the visit itself always succeeds.
#include "operations/diagnostics/decoders/controller/IdentifyControllerDecoders.h"
#include "operations/diagnostics/decoders/controller/LocalNvramDump.h"
#include "operations/diagnostics/decoders/controller/LogicalDriveNumbers.h"
#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"
#include "operations/diagnostics/decoders/sensing/SenseDecoding.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "transport/bmic/BmicCommandTemplates.h"

#include <string>

namespace Operations {

namespace {

namespace Ctl = Interface::StorageMod::ArrayController;

constexpr auto& IdentifyStructure = RegisteredStructures::registered("IDENTIFY_CONTROLLER");

// The identify section, decoded; answers the board it names ({0, 0} when
// the command failed).
LocalNvram::BoardId addIdentify(Schema::ArrayController& controller, const ReadDeviceDiagnosticInfo::CompositePtr& node)
{
    SenseControllerCommand<IdentifyControllerTrait> identify;
    const ReadDeviceDiagnosticInfo::CompositePtr structure =
        SenseDecoding::decodeCommand(identify, controller, IdentifyStructure, node);
    if (!structure)
        return {0, 0};
    const Common::WireBytes reply = SenseDecoding::answerOf(identify);
    IdentifyControllerDecoders::decode(structure, reply, controller.maxPhysicalUnits());
    return LocalNvram::boardOf(reply);
}

} // namespace

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::ArrayController& controller)
{
    CompositePtr node;
    Core::OperationReturn result = frame(controller, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, node);
    const LocalNvram::BoardId board = addIdentify(controller, node);

    GetSenseControllerCacheConfigStatus(controller, node);
    GetSenseControllerParameters(controller, controller, node);
    GetSenseMaintenance(controller, node);
    if (controller.getValueFor(Ctl::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY) !=
        Ctl::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_VORN_TALONIX)
        GetSenseMNPStatus(controller, node);
    GetSenseSubsystemInformation(controller, node);
    GetSenseSurfaceStatus(controller, node);
    Common::CompoundList logicalDrives = LogicalDriveNumbers::of(controller);
    GetSenseExpansionAbility(controller, node, logicalDrives);
    if (controller.hasAttributeAndIs(Ctl::ATTR_NAME_DRIVE_ERASE_SUPPORTED, Ctl::ATTR_VALUE_DRIVE_ERASE_SUPPORTED_TRUE) &&
        controller.hasAttributeAndIs(Ctl::ATTR_NAME_LOGICAL_DRIVE_ERASE_SUPPORTED,
                                     "ATTR_VALUE_LOGICAL_DRIVE_ERASE_SUPPORTED_TRUE"))
        GetSenseEraseProgress(controller, node);
    GetVPDPage80(controller, node);
    GetVPDPage83(controller, node);
    LocalNvram::addDump(
        LocalNvram::formFor(controller.getValueFor(Ctl::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY), board), controller,
        node);
    if (controller.hasAttributeAndIs(Ctl::ATTR_NAME_POWER_MODE_SUPPORTED, "ATTR_VALUE_POWER_MODE_SUPPORTED_TRUE"))
        GetPowerModeData(controller, node);
    return result;
}

} // namespace Operations
