// The status reply's members: unit and spare status, spare replacements,
// media exchange, cache and expand failures and unit flags; then the drive
// maps, remap counts, rebuilding drive, encryption and cabling flags, and
// on controllers of more than 128 physical units the seven extended maps
// and arrays.
#include "operations/diagnostics/module/DiagnosticAssociations.h"
#include "operations/diagnostics/decoders/logical/LogicalDriveSteps.h"
#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"
#include "operations/diagnostics/decoders/logical/LogicalDriveCommandErrors.h"
#include "schema/logical/LogicalDrive.h"
#include "transport/records/bmic/logical/LogicalDriveStatusLayout.h"

#include <string>

namespace LogicalDriveDecoders {

namespace {

namespace Dc = Interface::DiagnosticMod::AttributeComposite;
using Operations::ReadDeviceDiagnosticInfo;
using SenseEnrichment::FlagBitRow;
using SenseEnrichment::setOnly;
using SenseEnrichment::setOrClear;
using namespace DecoderTable;
namespace Status = StructureLayouts::LogicalDriveStatusLayout;

// These offsets are resolved by member name at compile time and are used to read the reply's
// bytes. The member references further down serve the other half of the work, finding the decoded
// node that an entry is attached to.
constexpr std::size_t UnitStatus = Status::at("bUnitStatus");
// The unit status at which unitStatus and rebuildingDrive both name a drive; in any other state
// the rebuilding fields are not read.
constexpr uint8_t Rebuilding = 5;
constexpr std::size_t DriveRebuilding = Status::at("bDriveRebuilding");
// The spare maps come in two sizes with the same scheme: a 32-bit map with 32 replacement bytes,
// and a big map of 128 bits with 128 replacement bytes. A set bit i makes byte i meaningful.
constexpr std::size_t ActiveSpareMap = Status::at("dwActiveSpareMap");
constexpr std::size_t SpareToReplaceMap = Status::at("bSpareToReplaceMap");
constexpr std::size_t BigRemapCount = Status::at("pwBigRemapCount");
constexpr std::size_t BigActiveSpareMap = Status::at("pbBigActiveSpareMap");
constexpr std::size_t BigSpareToReplaceMap = Status::at("pbBigSpareToReplaceMap");
constexpr std::size_t BigDriveRebuilding = Status::at("bBigDriveRebuilding");
constexpr std::size_t ExtendedDriveRebuilding = Status::at("wExtendedDriveRebuilding");
// A word value, so it also lies above 0xFF: rebuildingDrive then gives neither the byte member nor
// the word member an association.
constexpr unsigned short NoDrive = 0xFFFF;

constexpr auto& StatusStructure = LogicalDriveDiagnosticRecords::StatusRecord;
constexpr auto& UnitStatusMember = StatusStructure.member("bUnitStatus");
constexpr auto& DriveRebuildingMember = StatusStructure.member("bDriveRebuilding");
constexpr auto& BigDriveRebuildingMember = StatusStructure.member("bBigDriveRebuilding");
constexpr auto& ExtendedDriveRebuildingMember =
    StatusStructure.member("wExtendedDriveRebuilding");
constexpr auto& SpareToReplaceMember = StatusStructure.member("bSpareToReplaceMap");
constexpr auto& BigRemapCountMember = StatusStructure.member("pwBigRemapCount");
constexpr auto& BigSpareToReplaceMember = StatusStructure.member("pbBigSpareToReplaceMap");

// --- the leading members

// Unit status codes 0, 2 and 16 up carry no status.
const char* unitStatusGrade(uint8_t code)
{
    // A null result means that unitStatus sets no mark at all, which differs from an informational
    // mark. Code 5, the rebuilding state, grades as a warning.
    switch (code) {
    case 1: case 8: case 9: case 13:
        return Critical;
    case 3: case 4: case 5: case 6: case 7:
        return Warning;
    case 10: case 11: case 12: case 14: case 15:
        return Info;
    default:
        return nullptr;
    }
}

void associateRebuilding(const Stage& stage, const StructureLayout::Member& member, unsigned short device)
{
    // The association is set on the member's own node, not on a child entry, so a second call for
    // the same member would replace the first. setEntry passes over a null node.
    SenseEnrichment::setEntry(ReadDeviceDiagnosticInfo::findComposite(stage.structure, member),
                              Dc::ATTR_NAME_ASSOCIATION, Core::AttributeValue(deviceNumberAssociationBig(device)));
}

// The status byte itself as the meta-value (a number), then its grade;
// a rebuilding unit names the drive it rebuilds.
void unitStatus(const Stage& stage)
{
    const uint8_t code = stage.reply.u8(UnitStatus);
    const CompositePtr member = ReadDeviceDiagnosticInfo::findComposite(stage.structure, UnitStatusMember);
    SenseEnrichment::setMetaValue(member, "ATTR_NAME_STATUS", Core::AttributeValue(code));
    if (const char* grade = unitStatusGrade(code))
        SenseEnrichment::setStatusMark(member, grade);
    // Only the byte-wide field is used here. The wider fields for the same drive are handled by
    // rebuildingDrive later in the table, under the same status test.
    if (code == Rebuilding)
        associateRebuilding(stage, DriveRebuildingMember, stage.reply.u8(DriveRebuilding));
}

// Bits 6 and 7 have no row and so leave no entry. A byte of 0x12 has bits 1 and 4 set and matches
// the rebuilding row, a warning, and the activated row, informational.
constexpr FlagBitRow SpareStatusRows[] = {
    setOnly(0, "ATTR_VALUE_SPARE_STATUS_ONE_OR_MORE_SPARES_ASSIGNED"),
    setOnly(1, "ATTR_VALUE_SPARE_STATUS_ACTIVATED_SPARE_REBUILDING", Warning),
    setOnly(2, "ATTR_VALUE_SPARE_STATUS_ACTIVATED_SPARE_REBUILT"),
    setOnly(3, "ATTR_VALUE_SPARE_STATUS_ACTIVATED_SPARE_FAILED", Critical),
    setOnly(4, "ATTR_VALUE_SPARE_STATUS_ONE_OR_MORE_SPARES_ACTIVATED", Info),
    setOnly(5, "ATTR_VALUE_SPARE_STATUS_ONE_OR_MORE_SPARES_INACTIVE"),
};

// Active spare i (bit i of the 32-bit map) replaces the drive byte i names.
void spareToReplace(const Stage& stage)
{
    // With no active spare the replacement bytes mean nothing, so the member is not even looked
    // up.
    const uint32_t active = stage.reply.le32(ActiveSpareMap);
    if (active == 0)
        return;
    const CompositePtr member = ReadDeviceDiagnosticInfo::findComposite(stage.structure, SpareToReplaceMember);
    // The shift binds tighter than the mask, so this tests bit i alone. A map of 0x00000005 gives
    // entries for index 0 and index 2, whose devices are the bytes at SpareToReplaceMap + 0 and +
    // 2.
    for (unsigned short i = 0; i < 32; ++i)
        if ((active >> i & 1u) != 0)
            addIndexEntry(member, i, stage.reply.u8(SpareToReplaceMap + i));
}

// Unlike the setOnly rows, this row and the cache failure row name a text for both states of bit
// 0, so a clear bit is reported as well.
constexpr FlagBitRow MediaExchangeRows[] = {
    setOrClear(0, "ATTR_VALUE_MEDIA_EXCHANGE_READY_TRUE", "ATTR_VALUE_MEDIA_EXCHANGE_READY_FALSE", Info)};
constexpr FlagBitRow CacheFailureRows[] = {setOrClear(0, "ATTR_VALUE_FAILED_FROM_CACHE_DATA_LOSS_TRUE",
                                                      "ATTR_VALUE_FAILED_FROM_CACHE_DATA_LOSS_FALSE", Critical)};

std::string expandFailureReason(uint32_t code)
{
    // Only the low eight bits of the code reach the lookup: 0x0103 would be looked up as 3.
    return Schema::LogicalDrive::expandFailureReason(static_cast<unsigned char>(code));
}

// The flags are independent, so several can be reported at once: 0x05 matches the read-error row,
// critical, and the power-cycle row, a warning. Bits 5 to 7 have no row.
constexpr FlagBitRow UnitFlagRows[] = {
    setOnly(0, "ATTR_VALUE_UNIT_FLAGS_REBUILD_ABORTED_FROM_READ_ERROR", Critical),
    setOnly(1, "ATTR_VALUE_UNIT_FLAGS_REBUILD_ABORTED_FROM_WRITE_ERROR", Critical),
    setOnly(2, "ATTR_VALUE_UNIT_FLAGS_FAILED_DURING_PREVIOUS_POWER_CYCLE", Warning),
    setOnly(3, "ATTR_VALUE_UNIT_FLAGS_NEVER_ACCESSED_REGIONS_SKIPPED_DURING_EXPANSION"),
    setOnly(4, "ATTR_VALUE_UNIT_FLAGS_NEVER_ACCESSED_REGIONS_SKIPPED_DURING_REBUILD"),
};

// --- maps, counts and flags

// Every drive of the logical drive gets an entry; a count that is not 0 a
// warning.
void remapCounts(const Stage& stage)
{
    // The drives come from the assigned map, which the configuration stage fills; with an empty
    // map no entry is added. The counts are little-endian words indexed by drive, so drive 5 is
    // read at BigRemapCount + 10, and index and device are the same number.
    const CompositePtr member = ReadDeviceDiagnosticInfo::findComposite(stage.structure, BigRemapCountMember);
    for (unsigned short i = 0; i < BigMapDrives; ++i)
        if (assignedHas(stage.assigned, i))
            addIndexEntry(member, i, i,
                          stage.reply.le16(BigRemapCount + 2u * i) != 0 ? Warning : nullptr);
}

void bigSpareToReplace(const Stage& stage)
{
    // The bits are taken from the big active spare map and the drives from the replacement array.
    // Spare 19 is bit 3 of map byte 2, and the byte at BigSpareToReplaceMap + 19 names the drive
    // it replaces.
    const CompositePtr member = ReadDeviceDiagnosticInfo::findComposite(stage.structure, BigSpareToReplaceMember);
    for (unsigned short i = 0; i < BigMapDrives; ++i)
        if ((stage.reply.u8(BigActiveSpareMap + i / 8) >> (i % 8) & 1u) != 0)
            addIndexEntry(member, i, stage.reply.u8(BigSpareToReplaceMap + i));
}

// Past 255 only the word names the drive; 0xFFFF names none.
void rebuildingDrive(const Stage& stage)
{
    if (stage.reply.u8(UnitStatus) != Rebuilding)
        return;
    // The word decides which members get an association. 0x0012 marks both, the byte member with
    // the byte's own value and the word member with 18; 0x0130 marks only the word member, with
    // 304, because a byte cannot hold that number.
    const uint16_t extended = stage.reply.le16(ExtendedDriveRebuilding);
    if (extended <= 0xFF)
        associateRebuilding(stage, BigDriveRebuildingMember, stage.reply.u8(BigDriveRebuilding));
    if (extended != NoDrive)
        associateRebuilding(stage, ExtendedDriveRebuildingMember, extended);
}

// None of these rows gives a status, so they report text without a grade. A byte of 0x09 matches
// encryption enabled and rekey running.
constexpr FlagBitRow EncryptionFlagRows[] = {
    setOnly(0, "ATTR_VALUE_ENCRYPTION_FLAGS_ENCRYPTION_ENABLED"),
    setOnly(1, "ATTR_VALUE_ENCRYPTION_FLAGS_ENCRYPTION_KEY_WAIT"),
    setOnly(2, "ATTR_VALUE_ENCRYPTION_FLAGS_REKEY_REQUESTED"),
    setOnly(3, "ATTR_VALUE_ENCRYPTION_FLAGS_REKEY_RUNNING"),
    setOnly(4, "ATTR_VALUE_ENCRYPTION_FLAGS_ENCODE_REQUESTED"),
    setOnly(5, "ATTR_VALUE_ENCRYPTION_FLAGS_ENCODE_RUNNING"),
};

constexpr FlagBitRow RedundantCablingRows[] = {
    setOnly(0, "ATTR_VALUE_REDUNDANT_CABLING_FLAGS_FULLY_PATH_REDUNDANT"),
    setOnly(1, "ATTR_VALUE_REDUNDANT_CABLING_FLAGS_DEGRADED_PATH_REDUNDANCY", Warning),
    setOnly(2, "ATTR_VALUE_REDUNDANT_CABLING_FLAGS_PATH_REDUNDANCY_CHECK_DISABLED", Warning),
};

// --- the extended maps and arrays

// Where an extended map or array of the status begins: the value its
// offset field (the layout's member of that name) holds, whatever it is
// (0 included).
uint16_t extendedOffset(const Stage& stage, const StructureLayout::Member& offsetField)
{
    // The result counts from the start of the reply and comes unchecked from the device;
    // addExtended tests it against the reply's size before an array is published.
    return stage.reply.le16(offsetField.offset);
}

// These members are the fields that hold the offsets, not the maps themselves. The maps have no
// fixed place in the layout, and their nodes are added by name in extendedMaps.
constexpr auto& DriveFailureMapOffset =
    StatusStructure.member("wOffsetToExtendedDriveFailureMap");
constexpr auto& ReplacementDriveMapOffset =
    StatusStructure.member("wOffsetToExtendedReplacementDriveMap");
constexpr auto& ActiveSpareMapOffset =
    StatusStructure.member("wOffsetToExtendedActiveSpareMap");
constexpr auto& ReplacedMarkedOKMapOffset =
    StatusStructure.member("wOffsetToExtendedReplacedMarkedOKMap");
constexpr auto& SpareToReplaceMapOffset =
    StatusStructure.member("wOffsetToExtendedSpareToReplaceMap");
constexpr auto& RemapCountOffset = StatusStructure.member("wOffsetToExtendedRemapCount");
constexpr auto& RedundantPathFailureMapOffset =
    StatusStructure.member("wOffsetToExtendedRedundantPathFailureMap");

// The bytes of one extended drive bitmap: one bit per physical unit.
std::size_t extendedMapBytes(const Stage& stage) { return (stage.maxPhysicalUnits + 7u) / 8u; }

// The extended member of `count` elements of `width` bytes at `offset`;
// null where they do not all lie inside the reply.
CompositePtr addExtended(const Stage& stage, const char* name, uint16_t offset, std::size_t count, unsigned width)
{
    // The offset and count are passed twice: as numbers for the bounds check and the read, and as
    // attribute values to publish. The published size is therefore the number of elements: 256
    // words are given as 256, not 512.
    return SenseEnrichment::addExtendedMember(
        stage.structure, stage.reply,
        {name, offset, count, width, Core::AttributeValue(offset),
         Core::AttributeValue(static_cast<unsigned long>(count))});
}

void extendedBitmap(const Stage& stage, const StructureLayout::Member& offsetField, const char* name)
{
    const uint16_t offset = extendedOffset(stage, offsetField);
    // The division rounds up so that a last partial byte is included: 300 units need 38 bytes, not
    // 37. The entries are read only when addExtended returned a member, which proves that all
    // these bytes lie inside the reply.
    const std::size_t bytes = extendedMapBytes(stage);
    if (const CompositePtr member = addExtended(stage, name, offset, bytes, 1))
        addDriveEntries(member, stage.reply, offset, bytes);
}

void extendedMaps(const Stage& stage)
{
    // At or below this limit the offset fields are not consulted and no extended member is added.
    // The calls that follow publish their members in the order they are made.
    if (stage.maxPhysicalUnits <= SmallPhysicalUnits)
        return;
    extendedBitmap(stage, DriveFailureMapOffset, "bExtendedDriveFailureMap");
    extendedBitmap(stage, ReplacementDriveMapOffset, "bExtendedReplacementDriveMap");
    extendedBitmap(stage, ActiveSpareMapOffset, "bExtendedActiveSpareMap");
    extendedBitmap(stage, ReplacedMarkedOKMapOffset, "bExtendedReplacedMarkedOKMap");

    // Spare i replaces the drive element i names, for the spares of the
    // extended active spare map (none where that map lies outside the
    // reply).
    const std::size_t units = stage.maxPhysicalUnits;
    const uint16_t active = extendedOffset(stage, ActiveSpareMapOffset);
    // The result of publishing the active spare map is not kept, so its bounds are tested again
    // here before its bits steer the loop. The replacement array can lie inside the reply while
    // this map does not; its member is then published without index entries.
    const bool activeInside = stage.reply.has(active, extendedMapBytes(stage));
    const uint16_t spares = extendedOffset(stage, SpareToReplaceMapOffset);
    const CompositePtr spareMember = addExtended(stage, "wExtendedSpareToReplaceMap", spares, units, 2);
    // Spare 130 is bit 2 of map byte 16, and its replaced drive is the word at spares + 260. The
    // narrowing of i loses nothing, since units comes from an unsigned short.
    if (spareMember && activeInside)
        for (std::size_t i = 0; i < units; ++i)
            if ((stage.reply.u8(active + i / 8) >> (i % 8) & 1u) != 0)
                addIndexEntry(spareMember, static_cast<unsigned short>(i),
                              stage.reply.le16(spares + 2 * i));

    // Only drives 0 to 127 can be in the assigned drive map.
    const uint16_t counts = extendedOffset(stage, RemapCountOffset);
    // The member's text covers every unit, but index entries are added only for assigned drives.
    // The bound on units keeps the reads within the words that addExtended checked.
    if (const CompositePtr countMember = addExtended(stage, "wExtendedRemapCount", counts, units, 2))
        for (std::size_t i = 0; i < BigMapDrives && i < units; ++i)
            if (assignedHas(stage.assigned, i))
                addIndexEntry(countMember, static_cast<unsigned short>(i),
                              static_cast<unsigned short>(i),
                              stage.reply.le16(counts + 2 * i) != 0 ? Warning : nullptr);

    extendedBitmap(stage, RedundantPathFailureMapOffset, "bExtendedRedundantPathFailureMap");
}

// The order here is the order of decoding. bExpandFailure has two rows: the first gives the reason
// for whatever code is there, the second adds the critical mark only when the byte is 1 to 255, so
// a 0 is not marked.
constexpr Step StatusSteps[] = {
    step(unitStatus),
    row(flags(Status::Members, "bSpareStatus", 1, "ATTR_NAME_SPARE_STATUS", SpareStatusRows)),
    step(spareToReplace),
    row(flags(Status::Members, "bMediaExchanged", 1, "ATTR_NAME_MEDIA_EXCHANGE_READY", MediaExchangeRows)),
    row(flags(Status::Members, "bCacheFailure", 1, "ATTR_NAME_FAILED_FROM_CACHE_DATA_LOSS", CacheFailureRows)),
    row(code(Status::Members, "bExpandFailure", 1, "ATTR_NAME_EXPAND_FAILURE_REASON", expandFailureReason, nullptr,
             nullptr)),
    row(code(Status::Members, "bExpandFailure", 1, nullptr, nullptr, Critical,
             byteIn<Status::ExpandFailure, 1, 255>)),
    row(flags(Status::Members, "bUnitFlags", 1, "ATTR_NAME_UNIT_FLAGS", UnitFlagRows)),
    row(driveMap(Status::Members, "pbBigDriveFailureMap", 16)),
    step(remapCounts),
    row(driveMap(Status::Members, "pbBigReplacementDriveMap", 16)),
    row(driveMap(Status::Members, "pbBigActiveSpareMap", 16)),
    step(bigSpareToReplace),
    row(driveMap(Status::Members, "pbBigReplacedMarkedOKMap", 16)),
    step(rebuildingDrive),
    row(flags(Status::Members, "bEncryptionFlags", 1, "ATTR_NAME_ENCRYPTION_FLAGS", EncryptionFlagRows)),
    row(flags(Status::Members, "bRedundantCablingFlags", 1, "ATTR_NAME_REDUNDANT_CABLING_FLAGS",
              RedundantCablingRows)),
    row(driveMap(Status::Members, "pbBigRedundantPathFailureMap", 16)),
    step(extendedMaps),
};

} // namespace

// Call this after decodeConfiguration on the same assigned map, because both remap count steps
// take their drives from it.
void decodeStatus(const Stage& stage) { runSteps(stage, StatusSteps); }

} // namespace LogicalDriveDecoders
