// The per-drive fields of the controller buffers: which piece each field
// takes for a controller's drive count, how many entries it then has, what
// preparing a buffer for writing clears, and that a piece outside the
// buffer is neither read nor cleared.
#include "operations/diagnostics/decoders/DiagnosticDriveFields.h"
#include "operations/diagnostics/decoders/LogicalDriveDiagnosticMaps.h"
#include "operations/diagnostics/layouts/StructureProxy.h"
#include "transport/records/bmic/logical/LogicalDriveConfigLayout.h"
#include "tests/operations/diagnostics/DiagnosticTree.h"
#include "transport/cache/ConcreteBMICDevice.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

namespace F = DiagnosticDriveFields;
using Bytes = std::vector<unsigned char>;
using Common::WireBytes;

// A buffer whose every byte tells where it stands, so entries show the
// offset they were taken from.
Bytes patterned(std::size_t length)
{
    // Offsets 0, 1 and 2 hold 03, 0A and 11. The pattern repeats after 256 bytes, so the tests
    // check the located offset as well as the bytes.
    Bytes bytes(length);
    for (std::size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<unsigned char>(i * 7 + 3);
    return bytes;
}

// Writes the low `width` bytes of `value`, lowest first, and drops the rest: 0x0200 with width 2
// becomes 00 02. The caller sees to it that the bytes lie within the buffer.
void putLe(Bytes& bytes, std::size_t offset, std::size_t width, uint64_t value)
{
    for (std::size_t i = 0; i < width; ++i)
        bytes[offset + i] = static_cast<unsigned char>(value >> (8 * i));
}

// The field taken out of `buffer` for a controller of `units` drives.
DriveMapTemplateBase take(const DriveFieldForms& field, Bytes& buffer, unsigned short units)
{
    // `units` counts whichever drives the field is kept for: logical ones for the cache map,
    // physical ones for the bus map.
    return DriveMapTemplateBase(field, Common::WireBytes(buffer.data(), buffer.size()), units);
}

// Fields of the logical-drive status and mirror-pair records, of the kinds
// the logical-drive records use.
const DriveFieldForms& RemapCount = LogicalDriveDiagnosticMaps::find("LOGICAL_DRIVE_STATUS", "pwBigRemapCount")->field;
// The lookup's result is dereferenced while this file's statics are being set up, before a test
// could report an unknown name. The record and member names must therefore match the table
// exactly.
const DriveFieldForms& SpareToReplace =
    LogicalDriveDiagnosticMaps::find("LOGICAL_DRIVE_STATUS", "pbBigSpareToReplaceMap")->field;
const DriveFieldForms& RedundantPathFailureMap =
    LogicalDriveDiagnosticMaps::find("LOGICAL_DRIVE_STATUS", "pbBigRedundantPathFailureMap")->field;
const DriveFieldForms& PairedDrive = LogicalDriveDiagnosticMaps::find("MIRROR_DRIVE_PAIR_INFO", "pwPairedDrive")->field;

// One choice of piece: a field, the drive count it is taken for, and what must come out.
struct Selection {
    const char* name;
    const DriveFieldForms* field;
    std::size_t structure; // the buffer's fixed length; an extended piece follows it
    unsigned short units;
    // Differs from size() by the width of an entry: a map has eight entries per byte, while
    // counters take several bytes each. 129 installed drives need 17 bytes, and those hold 136
    // entries.
    uint64_t bytes;       // the entries' byte count
    uint64_t size;        // size()
    long at;              // where the entries were read, -1 for none
    // What byteOrderFlag() must say: true in the rows that take the single 32-bit cache map, and
    // in those where the field has no piece at all.
    bool wholeInteger;
};

TEST(DriveMapFields, EachFieldTakesThePieceThatFitsTheControllersDriveCount)
{
    // The rows stand in pairs around the count at which a field moves to its extended piece. The
    // entry can grow with the move: the inconsistent-block counters take 32 x 4 = 128 bytes in the
    // fixed piece and 33 x 8 = 264 in the extended one. A fixed piece may have more entries than
    // drives, as the bus map does with 128 for 100 drives. The erase states have no fixed piece,
    // so small counts give no entries, and the analysis status is taken from the extended piece
    // even for 16 drives.
    const Selection cases[] = {
        {"cache disabled, 32 logical", &F::CacheDisabledMap, 512, 32, 4, 32, 0, true},
        {"cache disabled, 64 logical", &F::CacheDisabledMap, 512, 64, 8, 64, 512, false},
        {"installed, 128 physical", &F::InstalledDriveMap, 1536, 128, 16, 128, 216, false},
        {"installed, 129 physical", &F::InstalledDriveMap, 1536, 129, 17, 136, 1536, false},
        {"bus map, 100 physical", &F::BusMap, 1536, 100, 16, 128, 232, false},
        {"bus map, 200 physical", &F::BusMap, 1536, 200, 25, 200, 1536, false},
        {"maintenance, 100 physical", &F::MaintenanceFlags, 512, 100, 100, 100, 8, false},
        {"maintenance, 128 physical", &F::MaintenanceFlags, 512, 128, 128, 128, 8, false},
        {"maintenance, 200 physical", &F::MaintenanceFlags, 512, 200, 200, 200, 512, false},
        {"physical erase, 128 physical", &F::PhysicalDriveEraseState, 512, 128, 0, 0, -1, true},
        {"physical erase, 200 physical", &F::PhysicalDriveEraseState, 512, 200, 400, 200, 512, false},
        {"logical erase, 32 logical", &F::LogicalDriveEraseState, 512, 32, 0, 0, -1, true},
        {"logical erase, 33 logical", &F::LogicalDriveEraseState, 512, 33, 66, 33, 512, false},
        {"transformation, 32 logical", &F::TransformationCapabilityStatus, 512, 32, 32, 32, 8, false},
        {"transformation, 33 logical", &F::TransformationCapabilityStatus, 512, 33, 33, 33, 512, false},
        {"analysis status, 16 logical", &F::SurfaceAnalysisStatus, 8192, 16, 32, 16, 8192, false},
        {"analysis status, 64 logical", &F::SurfaceAnalysisStatus, 8192, 64, 128, 64, 8192, false},
        {"pass time, 32 logical", &F::SurfaceAnalysisPassTime, 8192, 32, 128, 32, 270, false},
        {"pass time, 33 logical", &F::SurfaceAnalysisPassTime, 8192, 33, 132, 33, 8192, false},
        {"pass count, 32 logical", &F::SurfaceAnalysisPassCount, 8192, 32, 128, 32, 398, false},
        {"resets, 32 logical", &F::ControllerResets, 8192, 32, 64, 32, 526, false},
        {"resets, 33 logical", &F::ControllerResets, 8192, 33, 66, 33, 8192, false},
        {"reassigned, 33 logical", &F::BlocksReassigned, 8192, 33, 132, 33, 8192, false},
        {"inconsistent, 32 logical", &F::InconsistentBlock, 8192, 32, 128, 32, 1262, false},
        {"inconsistent, 33 logical", &F::InconsistentBlock, 8192, 33, 264, 33, 8192, false},
        {"current block, 128 physical", &F::CurrentBlock, 8192, 128, 512, 128, 718, false},
        {"current block, 129 physical", &F::CurrentBlock, 8192, 129, 1032, 129, 8192, false},
        {"remap count, 128 physical", &RemapCount, 1536, 128, 256, 128, 555, false},
        {"remap count, 130 physical", &RemapCount, 1536, 130, 260, 130, 1536, false},
        {"spare to replace, 128 physical", &SpareToReplace, 1536, 128, 128, 128, 843, false},
        {"spare to replace, 129 physical", &SpareToReplace, 1536, 129, 258, 129, 1536, false},
        {"path failures, 128 physical", &RedundantPathFailureMap, 1536, 128, 16, 128, 1028, false},
        {"path failures, 256 physical", &RedundantPathFailureMap, 1536, 256, 32, 256, 1536, false},
        {"paired drives, 16 physical", &PairedDrive, 1024, 16, 512, 256, 0, false},
        {"paired drives, 200 physical", &PairedDrive, 1024, 200, 400, 200, 1024, false},
    };
    for (const Selection& c : cases) {
        SCOPED_TRACE(c.name);
        // The 4096 bytes behind the structure leave room for any extended piece in the table; the
        // largest is 129 x 8 = 1032 bytes.
        Bytes buffer = patterned(c.structure + 4096);
        // Points the extended piece to the first byte after the structure. Without this the
        // pattern's own bytes would be taken as the offset.
        putLe(buffer, c.field->offsetFieldOffset(), c.field->offsetFieldWidth(), c.structure);
        const DriveMapTemplateBase field = take(*c.field, buffer, c.units);
        EXPECT_EQ(c.bytes, field.byteCount());
        EXPECT_EQ(c.size, field.size());
        EXPECT_EQ(c.wholeInteger, field.byteOrderFlag());
        // In this table a field starts at the end of the structure exactly when its extended piece
        // was taken; -1 never equals that length.
        EXPECT_EQ(c.at == static_cast<long>(c.structure), field.extendedSelected());
        std::size_t at = 0;
        // Fatal for this test, because `at` is used as an index below and means nothing when
        // locate fails.
        ASSERT_EQ(c.at >= 0, field.locate(at));
        if (c.at < 0)
            continue;
        EXPECT_EQ(static_cast<std::size_t>(c.at), at);
        // Compares every byte of the entries with the buffer, so a field that reports the right
        // place but holds other bytes is caught.
        for (uint64_t i = 0; i < c.bytes; ++i)
            ASSERT_EQ(buffer[at + i], field.byteAt(i)) << "byte " << i;
    }
}

TEST(DriveMapFields, BitsAndEntriesReadAsTheControllerNumbersTheDrives)
{
    Bytes cache(512, 0);
    // Bits 0, 2 and 31 are set. Drive 0 is the lowest bit of the first byte and drive 31 the
    // highest bit of the last.
    putLe(cache, 0, 4, 0x80000005); // 05 00 00 80
    const DriveMapTemplateBase disabled = take(F::CacheDisabledMap, cache, 32);
    for (uint64_t d = 0; d < 32; ++d)
        EXPECT_EQ(d == 0 || d == 2 || d == 31, disabled.isSet(d)) << d;

    // 64-bit counters in the extended piece, 32-bit ones in the fixed piece.
    Bytes surface(8192 + 33 * 8, 0);
    // Sets the field's offset to 8192, where the extended counters begin.
    putLe(surface, 1414, 4, 8192);
    // Entry 32, the last for 33 drives, at 8448 to 8455; the buffer ends right after it. Both
    // halves of the value are non-zero, so reading only 32 bits would give 2 and be noticed.
    putLe(surface, 8192 + 8 * 32, 8, 0x0000000100000002ull);
    // Entry 31, the last of the fixed piece, at 1386 to 1389. Both forms are filled in the same
    // buffer, so the drive count alone decides which one the checks below read.
    putLe(surface, 1262 + 4 * 31, 4, 0x01020304);
    EXPECT_EQ(0x0000000100000002ull, take(F::InconsistentBlock, surface, 33).entry(32));
    EXPECT_EQ(0x01020304u, take(F::InconsistentBlock, surface, 32).entry(31));
    EXPECT_EQ(0u, take(F::InconsistentBlock, surface, 32).entry(32)); // beyond the entries
}

// Built over a sense command's buffer, a field follows the controller's
// logical or physical drive count as its kind says.
TEST(DriveMapFields, AFieldOverACommandBufferFollowsItsControllersDriveCount)
{
    // The two counts lie on different sides of the fields' limits: 64 is beyond the 32 logical
    // drives of the pass time's fixed piece, and 100 is within the 128 physical drives of the
    // current block's. Using the wrong count changes what is selected.
    const ConcreteBMICDevice controller("controller-handle", 64, 100);
    Common::copy_ptr<unsigned char> surface(std::size_t(8192 + 512));
    Common::WireBytes bytes(surface.bytes(), surface.size());
    // The pass time's offset field, set before the field is built. The 512 bytes behind the
    // structure hold its 64 x 4 = 256 bytes. The current block needs no offset here, as it stays
    // in its fixed piece.
    bytes.setLe32(1398, 8192);
    const DriveMapTemplateBase passTime(F::SurfaceAnalysisPassTime, surface, controller);
    EXPECT_TRUE(passTime.extendedSelected()); // 64 logical drives
    EXPECT_EQ(64u, passTime.size());
    const DriveMapTemplateBase current(F::CurrentBlock, surface, controller);
    EXPECT_FALSE(current.extendedSelected()); // 100 physical drives
    // The size is that of the fixed piece, not the controller's 100 drives. Code that walks the
    // entries has to stop at the drive count by itself.
    EXPECT_EQ(128u, current.size());
}

// A piece the buffer does not wholly hold, or one the offset field places
// over the fields before its own end, is not read at all.
TEST(DriveMapFields, APieceOutsideTheBufferIsNotRead)
{
    // In the first case 129 drives need 17 bytes and only 16 follow the structure, so the check
    // has to be exact to the byte. Offset 0 would lay the map over the structure's own fields. In
    // the short-answer case the fixed piece would run from 718 to 1230 in a buffer of 1000 bytes.
    const struct {
        const char* name;
        const DriveFieldForms* field;
        std::size_t length;
        uint64_t offset; // the offset field's value
        unsigned short units;
    } cases[] = {
        {"extended map past the end", &F::InstalledDriveMap, 1536 + 16, 1536, 129},
        {"extended map far past the end", &F::BusMap, 1536, 0xFFFF, 200},
        {"extended map at offset 0", &F::InstalledDriveMap, 1536, 0, 129},
        {"offset field past the end", &F::CurrentBlock, 1420, 8192, 129},
        {"fixed piece past a short answer", &F::CurrentBlock, 1000, 0, 128},
        {"32-bit offset past the end", &F::PhysicalDriveEraseState, 512, 0xFFFFFFF0u, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes buffer = patterned(c.length);
        // Where the buffer ends before the offset field, there is nothing to write to; the field
        // must then cope without an offset.
        if (c.field->offsetFieldOffset() + c.field->offsetFieldWidth() <= c.length)
            putLe(buffer, c.field->offsetFieldOffset(), c.field->offsetFieldWidth(), c.offset);
        // Taken after the offset is written, so that any later difference comes from the field
        // itself.
        const Bytes before = buffer;
        const DriveMapTemplateBase field = take(*c.field, buffer, c.units);
        std::size_t at = 0;
        EXPECT_FALSE(field.locate(at));
        EXPECT_EQ(0u, field.size());
        // Storing is refused just as reading is, and the buffer must come out unchanged: a piece
        // is not written in part.
        EXPECT_FALSE(field.store(Common::WireBytes(buffer.data(), buffer.size())));
        EXPECT_EQ(before, buffer);
    }
}

// The byte ranges WriteToPreProcess clears, per field and selection; the
// rest of the buffer keeps its bytes.
TEST(DriveMapFields, PreparingABufferClearsOnlyThePiecesTheFieldLeaves)
{
    using Ranges = std::vector<std::pair<std::size_t, std::size_t>>; // (offset, length)
    // Clearing drops the forms the controller is not meant to use, so no stale copy contradicts
    // the one in use. For 129 drives the current block loses its 32-drive piece (102, 32 x 4
    // bytes) and its 128-drive piece (718, 128 x 4 bytes); for 128 drives it loses the first
    // alone. The erase states have no fixed piece and clear nothing. Maintenance flags in fixed
    // form also clear an old extended area, one byte per drive, but only one that lies behind the
    // structure and inside the buffer: 4550 + 100 passes the 4608 bytes there are.
    const struct {
        const char* name;
        const DriveFieldForms* field;
        std::size_t structure;
        unsigned short units;
        uint64_t offsetValue; // written into the offset field first
        Ranges cleared;
    } cases[] = {
        {"cache disabled, extended", &F::CacheDisabledMap, 512, 64, 512, {{0, 4}}},
        {"cache disabled, fixed", &F::CacheDisabledMap, 512, 32, 512, {}},
        {"pass time, extended", &F::SurfaceAnalysisPassTime, 8192, 33, 8192, {{270, 128}}},
        {"pass time, fixed", &F::SurfaceAnalysisPassTime, 8192, 32, 8192, {}},
        {"reassigned, extended", &F::BlocksReassigned, 8192, 40, 8192, {{590, 128}}},
        {"resets, extended", &F::ControllerResets, 8192, 40, 8192, {{526, 64}}},
        {"inconsistent, extended", &F::InconsistentBlock, 8192, 33, 8192, {{1262, 128}}},
        {"analysis status, always extended", &F::SurfaceAnalysisStatus, 8192, 8, 8192, {{1230, 32}}},
        {"transformation, extended", &F::TransformationCapabilityStatus, 512, 33, 512, {{8, 32}}},
        {"transformation, fixed", &F::TransformationCapabilityStatus, 512, 32, 512, {}},
        {"physical erase, extended", &F::PhysicalDriveEraseState, 512, 200, 512, {}},
        {"physical erase, none", &F::PhysicalDriveEraseState, 512, 100, 512, {}},
        {"logical erase, extended", &F::LogicalDriveEraseState, 512, 40, 512, {}},
        {"maintenance, extended", &F::MaintenanceFlags, 512, 200, 512, {{8, 256}}},
        {"maintenance, fixed, no extended area", &F::MaintenanceFlags, 512, 100, 0, {}},
        {"maintenance, fixed, a stale extended area", &F::MaintenanceFlags, 512, 100, 512, {{512, 100}}},
        {"maintenance, fixed, area past the end", &F::MaintenanceFlags, 512, 100, 4550, {}},
        {"maintenance, fixed, area over the fixed fields", &F::MaintenanceFlags, 512, 100, 100, {}},
        {"current block, extended", &F::CurrentBlock, 8192, 129, 8192, {{102, 128}, {718, 512}}},
        {"current block, fixed", &F::CurrentBlock, 8192, 128, 8192, {{102, 128}}},
        {"installed, extended", &F::InstalledDriveMap, 1536, 129, 1536, {{37, 4}, {216, 16}}},
        // The offset field alone goes with the 32-drive map; the fields
        // after it keep their bytes.
        {"installed, fixed", &F::InstalledDriveMap, 1536, 128, 1536, {{37, 4}, {405, 2}}},
        {"bus map, fixed", &F::BusMap, 1536, 64, 1536, {{200, 4}, {407, 2}}},
        {"remap count, extended", &RemapCount, 1536, 200, 1536, {{426, 64}, {555, 256}}},
        {"remap count, fixed", &RemapCount, 1536, 128, 1536, {{426, 64}}},
        {"path failures, extended", &RedundantPathFailureMap, 1536, 200, 1536, {{1028, 16}}},
        {"path failures, fixed", &RedundantPathFailureMap, 1536, 128, 1536, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled with a non-zero byte, so each cleared byte shows, whether it was meant to be
        // cleared or not.
        Bytes buffer(c.structure + 4096, 0xAA);
        putLe(buffer, c.field->offsetFieldOffset(), c.field->offsetFieldWidth(), c.offsetValue);
        // Copied after the offset field is written. Unless a range covers that field, its value
        // must survive the call.
        Bytes expected = buffer;
        for (const auto& range : c.cleared)
            std::fill(expected.begin() + range.first, expected.begin() + range.first + range.second, 0);
        const DriveMapTemplateBase field = take(*c.field, buffer, c.units);
        // Only a pointer is handed over, so the buffer must be at least as long as the one the
        // field was taken from.
        field.WriteToPreProcess(buffer.data());
        EXPECT_EQ(expected, buffer);
    }
}

// The logical-drive configuration sent to the controller: with the 128-drive
// map in use, preparing it clears the 32-drive map and the map's own offset
// field, and leaves the spare map's offset field, the drive order list's,
// the total length and the maximum-drive fields as they were.
TEST(DriveMapFields, TheLogicalDriveConfigurationKeepsTheFieldsAfterTheOffsetField)
{
    namespace L = StructureLayouts::LogicalDriveConfigLayout;
    // Three pairs of offset and length: the 32-drive map, the 128-drive map and the offset field.
    // They are taken from the layout by member name at compile time, while the checks below use
    // plain offsets and so test the layout as well.
    constexpr PhysicalDriveDriveMapTemplate3 data{L::field("dwDriveAssignmentMap").offset, 4,
                                                  L::field("pbBigDriveAssignmentMap").offset, 16,
                                                  L::field("wOffsetToExtendedDriveAssignmentMap").offset, 2};
    Bytes config = patterned(1024);
    // The bytes as they were before preparation, for comparing the fields that must not change.
    const Bytes sent = config;
    // 128 drives are the most the 16-byte map can hold, so that map stays in use and the extended
    // one is not selected.
    const DriveMapTemplateBase field = take(data, config, 128);
    field.WriteToPreProcess(config.data());
    // These fields would be lost if clearing ran on past the two bytes of the offset field.
    // Setting them to zero would send the controller a configuration with wrong lengths and
    // limits.
    static constexpr const StructureLayout::Member* Kept[] = {
        &L::field("wOffsetToExtendedSpareAssignmentMap"), &L::field("wOffsetToExtendedPhysicalDriveOrderList"),
        &L::field("dwTotalStructureLength"),              &L::field("wMaximumPhysicalDevicesSupported"),
        &L::field("wMaximumPhysicalDrivesPerLogicalUnit"), &L::field("dwFixedStructureLength")};
    for (const StructureLayout::Member* kept : Kept) {
        const StructureLayout::Member& m = *kept;
        EXPECT_EQ(Bytes(sent.begin() + m.offset, sent.begin() + m.end()),
                  Bytes(config.begin() + m.offset, config.begin() + m.end()))
            << m.name;
    }
    // The map's own offset field, two bytes at 250.
    EXPECT_EQ(Bytes(2, 0), Bytes(config.begin() + 250, config.begin() + 252));
    // The 32-drive map, four bytes at 46.
    EXPECT_EQ(Bytes(4, 0), Bytes(config.begin() + 46, config.begin() + 50));
    // The map itself is then stored in its 128-drive place.
    DriveMapTemplateBase changed = take(data, config, 128);
    // The field was taken from a patterned buffer, so it starts with stray bits. Without this call
    // they would be stored beside drive 5.
    changed.clearAll();
    changed.set(5);
    // store writes the changed entries back into the buffer; until then `config` still holds the
    // old map.
    ASSERT_TRUE(changed.store(Common::WireBytes(config.data(), config.size())));
    // Drive 5 is bit 5 of the map's first byte, 0x20 at offset 98. The other 15 bytes, up to 113,
    // must be zero.
    EXPECT_EQ(0x20, config[98]);
    EXPECT_EQ(Bytes(15, 0), Bytes(config.begin() + 99, config.begin() + 114));
}

// Every field's pieces are the members of its buffer's registered layout.
TEST(DriveMapFields, EachFieldsPiecesAreItsLayoutsMembers)
{
    // Registers the structure layouts, which the StructureProxy lookups below depend on.
    DiagnosticTest::startDecoding();
    // Ties the numbers in the field table to the layouts. A member that is moved or resized in a
    // layout without the table following is caught here, before the field reads or clears its
    // neighbours' bytes.
    const struct {
        const DriveFieldForms* field;
        const char* structure;
        const char* first;  // null: no first fixed piece
        const char* second; // null: no fixed piece
        const char* offsetField;
    } cases[] = {
        {&F::PhysicalDriveEraseState, "ERASE_STATE", nullptr, nullptr, "wOffsetToPhysicalDriveEraseState"},
        {&F::LogicalDriveEraseState, "ERASE_STATE", nullptr, nullptr, "wOffsetToLogicalDriveEraseState"},
        {&F::TransformationCapabilityStatus, "SENSE_EXPANSION_ABILITY", nullptr, "pbTransformationCapabilityStatus",
         "wOffsetToExtendedTransformationCapabilityStatus"},
        {&F::MaintenanceFlags, "MAINTENANCE_OPERATION", nullptr, "pbMaintenanceFlags",
         "wOffsetToExtendedMaintenanceFlags"},
        {&F::SurfaceAnalysisStatus, "SURFACE_STATUS", nullptr, "pbBigSurfaceAnalysisStatus",
         "dwOffsetToExtendedSurfaceAnalysisStatus"},
        {&F::SurfaceAnalysisPassTime, "SURFACE_STATUS", nullptr, "pdwSurfaceAnalysisPassTime",
         "dwOffsetToExtendedSurfaceAnalysisPassTime"},
        {&F::SurfaceAnalysisPassCount, "SURFACE_STATUS", nullptr, "pdwSurfaceAnalysisPassCount",
         "dwOffsetToExtendedSurfaceAnalysisPassCount"},
        {&F::ControllerResets, "SURFACE_STATUS", nullptr, "pwControllerResets", "dwOffsetToExtendedControllerResets"},
        {&F::BlocksReassigned, "SURFACE_STATUS", nullptr, "pdwBlocksReassigned", "dwOffsetToExtendedBlocksReassigned"},
        {&F::InconsistentBlock, "SURFACE_STATUS", nullptr, "pdwBigInconsistentBlock",
         "dwOffsetToExtendedInconsistentBlock"},
        {&F::CurrentBlock, "SURFACE_STATUS", "pdwCurrentBlock", "pdwBigCurrentBlock", "dwOffsetToExtendedCurrentBlock"},
        {&F::CacheDisabledMap, "CACHE_CONFIG_STATUS", nullptr, "dwCacheDisabledMap",
         "wOffsetToExtendedCacheDisabledMap"},
        {&F::InstalledDriveMap, "SENSE_BUS_PARAMETERS", "dwInstalledDriveMap", "pbBigInstalledDriveMap",
         "wOffsetToExtendedInstalledDriveMap"},
        {&F::BusMap, "SENSE_BUS_PARAMETERS", "dwBusMap", "pbBigBusMap", "wOffsetToExtendedBusMap"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offsetField);
        const StructureProxy layout(c.structure);
        // Looks a member up by name and returns its offset and size in that order, to match the
        // pairs built from the field's accessors. MemberInfo hands them out the other way round,
        // size first.
        const auto place = [&layout](const char* member) {
            std::string type;
            unsigned long size = 0, offset = 0;
            bool nested = false;
            layout.MemberInfo(member, type, size, offset, nested);
            return std::make_pair(static_cast<std::size_t>(offset), static_cast<std::size_t>(size));
        };
        // A field without such a piece must say so with length 0. That is what keeps clearing and
        // reading off it, as its offset would still look like a valid place.
        if (c.first != nullptr)
            EXPECT_EQ(place(c.first), std::make_pair(c.field->firstPieceOffset(), c.field->firstPieceLength()));
        else
            EXPECT_EQ(0u, c.field->firstPieceLength());
        if (c.second != nullptr)
            EXPECT_EQ(place(c.second), std::make_pair(c.field->fixedPieceOffset(), c.field->fixedPieceLength()));
        else
            EXPECT_EQ(0u, c.field->fixedPieceLength());
        // The width is compared too: reading a two-byte offset as four would mix the next member
        // into it.
        EXPECT_EQ(place(c.offsetField), std::make_pair(c.field->offsetFieldOffset(), c.field->offsetFieldWidth()));
    }
}

} // namespace
