/*
 * Runs a decoder table in order, sending each step to its own function or to the shared member
 * decoder, and builds the index entries that those functions publish.
 */
#include "operations/diagnostics/decoders/logical/LogicalDriveSteps.h"

#include "operations/diagnostics/module/DiagnosticAssociations.h"

namespace LogicalDriveDecoders {

void runSteps(const Stage& stage, const Step* steps, std::size_t count)
{
    const DecoderTable::DecoderInput input{stage.reply, stage.maxPhysicalUnits};
    for (std::size_t i = 0; i < count; ++i) {
        // A step with its own function ignores its member, which step() leaves
        // default-constructed.
        if (steps[i].own != nullptr)
            steps[i].own(stage);
        else
            DecoderTable::decodeMember(stage.structure, input, steps[i].member);
    }
}

void addIndexEntry(const CompositePtr& member, unsigned short index, unsigned short device, const char* status)
{
    // The map is completed before it is published.
    SenseEnrichment::AttributeMap entry = SenseEnrichment::indexEntryMap(index);
    SenseEnrichment::putAssociation(entry, deviceNumberAssociationBig(device));
    if (status != nullptr)
        SenseEnrichment::putStatusMark(entry, status);
    SenseEnrichment::publishIndexEntry(member, entry);
}

} // namespace LogicalDriveDecoders
