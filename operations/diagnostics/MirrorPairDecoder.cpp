// The mirror-pair reply: for each drive of the logical drive, its paired
// drive (at the mirrored levels) or its parity group, and where a logical
// unit may hold more than 512 physical drives the extended paired-drive
// array.
#include "operations/diagnostics/DiagnosticAssociations.h"
#include "operations/diagnostics/LogicalDriveDiagnosticMaps.h"
#include "operations/diagnostics/LogicalDriveSteps.h"
#include "operations/diagnostics/ReadDeviceDiagnosticInfo.h"

#include <string>

namespace LogicalDriveDecoders {

namespace {

namespace Dc = Interface::DiagnosticMod::AttributeComposite;
using Operations::ReadDeviceDiagnosticInfo;

constexpr std::size_t PairedDrive = 0;
constexpr std::size_t OffsetToExtendedPairedDrive = 512;
constexpr std::size_t MaximumPhysicalDrivesPerLogicalUnit = 514;
constexpr unsigned short PairedDriveWords = 256;
constexpr uint16_t FixedArrayDrives = 512;

bool mirrored(const std::string& level) { return level == "ATTR_VALUE_RAID_1" || level == "ATTR_VALUE_RAID_10"; }

void addPairEntry(const Stage& stage, const char* member, unsigned short drive, uint16_t word, bool pair)
{
    SenseEnrichment::AttributeMap entry = SenseEnrichment::indexEntryMap(drive);
    if (pair)
        SenseEnrichment::putMetaValue(entry, Dc::ATTR_NAME_ASSOCIATION,
                                      Core::AttributeValue(deviceNumberAssociationBig(word)));
    else
        SenseEnrichment::putMetaValue(entry, "ATTR_NAME_PARITY_GROUP", Core::AttributeValue(std::to_string(word)));
    SenseEnrichment::putAssociation(entry, deviceNumberAssociationBig(drive));
    SenseEnrichment::publishIndexEntry(ReadDeviceDiagnosticInfo::findComposite(stage.structure, member), entry);
}

// Words 128 to 255 belong to no drive of the assigned drive map.
void pairedDrives(const Stage& stage)
{
    for (unsigned short i = 0; i < PairedDriveWords; ++i)
        if (assignedHas(stage.assigned, i))
            addPairEntry(stage, "pwPairedDrive", i, stage.reply.le16(PairedDrive + 2u * i),
                         mirrored(stage.raidLevel));
}

// Always pairs, whatever the level.
void extendedPairedDrives(const Stage& stage)
{
    if (stage.reply.le16(MaximumPhysicalDrivesPerLogicalUnit) <= FixedArrayDrives)
        return;
    const DriveFieldForms& form = LogicalDriveDiagnosticMaps::find("MIRROR_DRIVE_PAIR_INFO", "pwPairedDrive")->field;
    const DriveMapTemplateBase pairs(form, stage.reply, stage.maxPhysicalUnits);
    std::size_t offset = 0;
    if (!pairs.locate(offset))
        return;
    const unsigned long count = static_cast<unsigned long>(pairs.size());
    if (!SenseEnrichment::addExtendedMember(
            stage.structure, stage.reply,
            {"wExtendedPairedDrive", offset, count, 2, Core::AttributeValue(stage.reply.le16(OffsetToExtendedPairedDrive)),
             Core::AttributeValue(count)}))
        return;
    for (uint64_t i = 0; i < BigMapDrives && i < count; ++i)
        if (assignedHas(stage.assigned, i))
            addPairEntry(stage, "wExtendedPairedDrive", static_cast<unsigned short>(i),
                         static_cast<uint16_t>(pairs.entry(i)), true);
}

constexpr Step MirrorSteps[] = {
    step(pairedDrives),
    step(extendedPairedDrives),
};

} // namespace

void decodeMirrorPairs(const Stage& stage) { runSteps(stage, MirrorSteps); }

} // namespace LogicalDriveDecoders
