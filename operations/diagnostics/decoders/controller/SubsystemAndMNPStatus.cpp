// Two controller sections of the diagnostic data: the subsystem parameters,
// with the host bus adapter's firmware and option ROM revisions as
// meta-values, and the monitoring-and-performance status, decoded as it
// stands.
#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"
#include "operations/diagnostics/decoders/sensing/SenseDecoding.h"
#include "operations/diagnostics/decoders/sensing/SenseEnrichment.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/records/bmic/subsystem/SubsystemParametersLayout.h"

#include <cstddef>

namespace Operations {

namespace {

namespace Ctl = Interface::StorageMod::ArrayController;

// A revision text of the subsystem parameters: the member, where it lies
// (from the parameters' table, by the member's name) and the meta-value it
// gives.
struct RevisionText {
    const StructureLayout::Member* member;
    std::size_t offset;
    std::size_t width;
    const char* attribute;
};
constexpr RevisionText revisionText(const char* member, const char* attribute)
{
    const StructureLayout::Member& place = StructureLayouts::SubsystemParametersLayout::field(member);
    return RevisionText{&place, place.offset, place.size, attribute};
}
constexpr RevisionText RevisionTexts[] = {
    revisionText("sHBAFirmwareRev", Ctl::ATTR_NAME_MERCAN_HBA_FIRMWARE_REV),
    revisionText("sHBAModeOptionROMRev", Ctl::ATTR_NAME_MERCAN_HBA_MODE_OPTION_ROM_REV),
};

constexpr auto& Subsystem = RegisteredStructures::registered("SUBSYSTEM_PARAMETERS");
constexpr auto& MnpStatus = RegisteredStructures::registered("MNP_STATUS");

} // namespace

void ReadDeviceDiagnosticInfo::GetSenseSubsystemInformation(BMICDevice& device, CompositePtr parent)
{
    SenseControllerCommand<SenseSubsystemInformationTrait> command;
    const CompositePtr structure = SenseDecoding::decodeCommand(command, device, Subsystem, parent);
    if (!structure)
        return;
    const Common::WireBytes reply = SenseDecoding::answerOf(command);
    for (const RevisionText& revision : RevisionTexts)
        SenseEnrichment::setMetaValue(findComposite(structure, *revision.member), revision.attribute,
                                      Core::AttributeValue(SenseEnrichment::textAt(reply, revision.offset,
                                                                                   revision.width)));
}

void ReadDeviceDiagnosticInfo::GetSenseMNPStatus(BMICDevice& device, CompositePtr parent)
{
    SenseControllerCommand<SenseMNPStatusTrait> command;
    SenseDecoding::decodeCommand(command, device, MnpStatus, parent);
}

} // namespace Operations
