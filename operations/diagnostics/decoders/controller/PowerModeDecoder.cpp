// A controller's power modes ("GET_POWER_MODE"): the low three bits of the
// operational word name the pending mode, those of the configured word the
// current one; the warning map is laid out only.
#include "operations/diagnostics/layouts/DecoderTable.h"
#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"
#include "operations/diagnostics/decoders/sensing/SenseDecoding.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "transport/bmic/BmicSenseRecords.h"
#include "transport/records/bmic/controller/PowerModeLayouts.h"

namespace Operations {

namespace {

namespace Ctl = Interface::StorageMod::ArrayController;
using SenseEnrichment::FlagBitRow;
using SenseEnrichment::setOnly;

constexpr const auto& PowerModeReply = StructureLayouts::GetPowerModeLayout::Members;

constexpr FlagBitRow PowerModes[] = {
    setOnly(0, Ctl::ATTR_VALUE_POWER_MODE_LOW),
    setOnly(1, Ctl::ATTR_VALUE_POWER_MODE_LOW_AUTOMATED),
    setOnly(2, Ctl::ATTR_VALUE_POWER_MODE_PERFORMANT),
};

constexpr auto& PowerModeStructure = RegisteredStructures::registered("GET_POWER_MODE");

// The operational word is the pending mode and the configured word the
// current one; the report's texts are keyed on these labels.
constexpr DecoderTable::DecoderMember PowerModeMembers[] = {
    DecoderTable::flags(PowerModeReply, "dwPowerModeOperational", 1, "Pending Power Mode", PowerModes),
    DecoderTable::flags(PowerModeReply, "dwPowerModeConfigured", 1, "Current Power Mode", PowerModes),
};

} // namespace

void ReadDeviceDiagnosticInfo::GetPowerModeData(BMICDevice& device, CompositePtr parent)
{
    GetPowerMode command;
    const CompositePtr structure = SenseDecoding::decodeCommand(command, device, PowerModeStructure, parent);
    if (!structure)
        return;
    DecoderTable::decodeMembers(structure, {SenseDecoding::answerOf(command), device.maxPhysicalUnits()},
                                PowerModeMembers, sizeof PowerModeMembers / sizeof PowerModeMembers[0]);
}

} // namespace Operations
