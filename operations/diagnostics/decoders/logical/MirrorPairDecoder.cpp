// The mirror-pair reply: for each drive of the logical drive, its paired
// drive (at the mirrored levels) or its parity group, and where a logical
// unit may hold more than 512 physical drives the extended paired-drive
// array.
#include "operations/diagnostics/module/DiagnosticAssociations.h"
#include "operations/diagnostics/decoders/logical/LogicalDriveSteps.h"
#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"
#include "operations/diagnostics/decoders/logical/LogicalDriveCommandErrors.h"
#include "transport/records/bmic/logical/MirrorDrivePairInfoLayout.h"

#include <string>

namespace LogicalDriveDecoders {

namespace {

namespace Dc = Interface::DiagnosticMod::AttributeComposite;
using Operations::ReadDeviceDiagnosticInfo;

namespace Pairs = StructureLayouts::MirrorDrivePairInfoLayout;
constexpr std::size_t PairedDrive = Pairs::at("pwPairedDrive");
constexpr std::size_t OffsetToExtendedPairedDrive = Pairs::at("wOffsetToExtendedPairedDrive");
constexpr std::size_t MaximumPhysicalDrivesPerLogicalUnit = Pairs::at("wMaximumPhysicalDrivesPerLogicalUnit");
constexpr unsigned short PairedDriveWords = Pairs::field("pwPairedDrive").size / 2;
constexpr uint16_t FixedArrayDrives = 512;

bool mirrored(const std::string& level) { return level == "ATTR_VALUE_RAID_1" || level == "ATTR_VALUE_RAID_10"; }

constexpr auto& PairedDriveMember =
    LogicalDriveDiagnosticRecords::MirrorPairsRecord.member("pwPairedDrive");

// The entry of `drive` (its pair or parity group), published into `member`.
void addPairEntry(const CompositePtr& member, unsigned short drive, uint16_t word, bool pair)
{
    SenseEnrichment::AttributeMap entry = SenseEnrichment::indexEntryMap(drive);
    if (pair)
        SenseEnrichment::putMetaValue(entry, Dc::ATTR_NAME_ASSOCIATION,
                                      Core::AttributeValue(deviceNumberAssociationBig(word)));
    else
        SenseEnrichment::putMetaValue(entry, "ATTR_NAME_PARITY_GROUP", Core::AttributeValue(std::to_string(word)));
    SenseEnrichment::putAssociation(entry, deviceNumberAssociationBig(drive));
    SenseEnrichment::publishIndexEntry(member, entry);
}

// Words 128 to 255 belong to no drive of the assigned drive map.
void pairedDrives(const Stage& stage)
{
    const CompositePtr member = ReadDeviceDiagnosticInfo::findComposite(stage.structure, PairedDriveMember);
    for (unsigned short i = 0; i < PairedDriveWords; ++i)
        if (assignedHas(stage.assigned, i))
            addPairEntry(member, i, stage.reply.le16(PairedDrive + 2u * i),
                         mirrored(stage.raidLevel));
}

// Always pairs, whatever the level. Above 128 physical units the array of
// one word per unit lies where the offset field says, whatever it holds;
// else it is the fixed array. Read only where it lies wholly inside the
// reply.
void extendedPairedDrives(const Stage& stage)
{
    if (stage.reply.le16(MaximumPhysicalDrivesPerLogicalUnit) <= FixedArrayDrives)
        return;
    const uint16_t offsetField = stage.reply.le16(OffsetToExtendedPairedDrive);
    const bool extended = stage.maxPhysicalUnits > BigMapDrives;
    const std::size_t offset = extended ? offsetField : PairedDrive;
    const std::size_t count = extended ? stage.maxPhysicalUnits : PairedDriveWords;
    const CompositePtr member = SenseEnrichment::addExtendedMember(
        stage.structure, stage.reply,
        {"wExtendedPairedDrive", offset, count, 2, Core::AttributeValue(offsetField),
         Core::AttributeValue(static_cast<unsigned long>(count))});
    if (!member)
        return;
    for (std::size_t i = 0; i < BigMapDrives && i < count; ++i)
        if (assignedHas(stage.assigned, i))
            addPairEntry(member, static_cast<unsigned short>(i),
                         stage.reply.le16(offset + 2 * i), true);
}

constexpr Step MirrorSteps[] = {
    step(pairedDrives),
    step(extendedPairedDrives),
};

} // namespace

void decodeMirrorPairs(const Stage& stage) { runSteps(stage, MirrorSteps); }

} // namespace LogicalDriveDecoders
