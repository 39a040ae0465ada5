// The status record of a logical drive decoded from reply bytes: unit and
// spare status, spare replacements, media exchange, cache and expand
// failures, unit flags, drive maps, remap counts over the assigned drive
// map, the rebuilding drive, encryption and cabling flags, and above 128
// physical units the seven extended maps and arrays, each read only where
// it lies wholly inside the reply.
#include "tests/operations/diagnostics/LogicalDriveDecoderLines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace DiagnosticTest;
using Lines = std::vector<std::string>;

// Only the unit status table refers to its marks through these names; the other tables spell the
// marks out inside the entry lines they compare.
constexpr const char* Warning = "ATTR_VALUE_STATUS_WARNING";
constexpr const char* Critical = "ATTR_VALUE_STATUS_CRITICAL";
constexpr const char* Info = "ATTR_VALUE_STATUS_INFORMATIONAL";

// The defaults describe a controller at the 128-unit limit with no assigned drives, so a bare call
// gives neither extended members nor remap count entries. Tests of those pass 129 or more units,
// an assigned map, or both.
CompositePtr status(const Reply& reply, unsigned short units = 128, AssignedDriveMap assigned = {})
{
    return decodedRecord("LOGICAL_DRIVE_STATUS", reply.bytes, LogicalDriveDecoders::decodeStatus, units, assigned);
}

// Sets bit drive % 8 of byte drive / 8, so {2, 5} gives 0x24 in byte 0. The map holds 128 drives,
// so a drive number passed here has to stay below 128.
AssignedDriveMap assignedOf(std::initializer_list<unsigned> drives)
{
    // The empty braces zero the whole map, so a drive that is not listed reads as unassigned.
    AssignedDriveMap map{};
    for (unsigned drive : drives)
        map[drive / 8] |= uint8_t(1u << (drive % 8));
    return map;
}

// The status keeps its number as the value and gets a mark only for certain numbers: 1 and 13 are
// critical, 5 is a warning, 15 is informational, while 0, 2 and 16 stay unmarked.
TEST(LogicalDriveStatusDecoders, TheUnitStatusIsANumberGraded)
{
    const std::pair<uint8_t, std::string> cases[] = {
        {0, ""}, {2, ""}, {16, ""}, {1, Critical}, {13, Critical}, {5, Warning}, {15, Info},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.first));
        const CompositePtr structure = status(Reply(1536).set(0, 1, c.first));
        // The space belongs to the mark, so an unmarked status is compared without a trailing
        // blank: 2 gives "ATTR_NAME_STATUS=2", and 5 gives "ATTR_NAME_STATUS=5
        // ATTR_VALUE_STATUS_WARNING".
        const std::string grade = c.second.empty() ? "" : " " + c.second;
        EXPECT_EQ("ATTR_NAME_STATUS=" + std::to_string(c.first) + grade, codeOf(structure, "bUnitStatus"));
        using MetaValue = Common::pair<std::string, Core::AttributeValue>;
        // The line compared above is text and would look the same for a number stored as a string,
        // so the type held by the meta-value is checked separately: it has to stay a byte.
        EXPECT_TRUE(mapOf(childNamed(structure, "bUnitStatus"))
                        .find("ATTR_NAME_META_VALUE")
                        ->second.get<MetaValue>()
                        .second.holds<unsigned char>());
    }
}

// Each row sets one byte in an otherwise zero reply and lists the entries expected under its
// member. Flag bytes publish set bits only, while the media exchange and cache failure bytes
// publish bit 0 in both states.
TEST(LogicalDriveStatusDecoders, SpareStatusMediaCacheExpandAndUnitFlags)
{
    const struct {
        const char* member;
        std::size_t offset;
        uint8_t value;
        // Each line starts with the bit number, followed by the attribute and its value, then a
        // status mark if that bit has one. An empty list means that the byte publishes no entry,
        // as for spare status 0xC0, where only bits 6 and 7 are set.
        Lines entries;
    } cases[] = {
        {"bSpareStatus", 498, 0xC0, {}},
        {"bSpareStatus", 498, 0x3F,
         {"0 ATTR_NAME_SPARE_STATUS=ATTR_VALUE_SPARE_STATUS_ONE_OR_MORE_SPARES_ASSIGNED",
          "1 ATTR_NAME_SPARE_STATUS=ATTR_VALUE_SPARE_STATUS_ACTIVATED_SPARE_REBUILDING ATTR_VALUE_STATUS_WARNING",
          "2 ATTR_NAME_SPARE_STATUS=ATTR_VALUE_SPARE_STATUS_ACTIVATED_SPARE_REBUILT",
          "3 ATTR_NAME_SPARE_STATUS=ATTR_VALUE_SPARE_STATUS_ACTIVATED_SPARE_FAILED ATTR_VALUE_STATUS_CRITICAL",
          "4 ATTR_NAME_SPARE_STATUS=ATTR_VALUE_SPARE_STATUS_ONE_OR_MORE_SPARES_ACTIVATED "
          "ATTR_VALUE_STATUS_INFORMATIONAL",
          "5 ATTR_NAME_SPARE_STATUS=ATTR_VALUE_SPARE_STATUS_ONE_OR_MORE_SPARES_INACTIVE"}},
        {"bMediaExchanged", 535, 0x00, {"0 ATTR_NAME_MEDIA_EXCHANGE_READY=ATTR_VALUE_MEDIA_EXCHANGE_READY_FALSE"}},
        {"bMediaExchanged", 535, 0xFE, {"0 ATTR_NAME_MEDIA_EXCHANGE_READY=ATTR_VALUE_MEDIA_EXCHANGE_READY_FALSE"}},
        {"bMediaExchanged", 535, 0x01,
         {"0 ATTR_NAME_MEDIA_EXCHANGE_READY=ATTR_VALUE_MEDIA_EXCHANGE_READY_TRUE ATTR_VALUE_STATUS_INFORMATIONAL"}},
        {"bCacheFailure", 536, 0x01,
         {"0 ATTR_NAME_FAILED_FROM_CACHE_DATA_LOSS=ATTR_VALUE_FAILED_FROM_CACHE_DATA_LOSS_TRUE "
          "ATTR_VALUE_STATUS_CRITICAL"}},
        {"bCacheFailure", 536, 0x00,
         {"0 ATTR_NAME_FAILED_FROM_CACHE_DATA_LOSS=ATTR_VALUE_FAILED_FROM_CACHE_DATA_LOSS_FALSE"}},
        {"bUnitFlags", 538, 0xE0, {}},
        {"bUnitFlags", 538, 0x1F,
         {"0 ATTR_NAME_UNIT_FLAGS=ATTR_VALUE_UNIT_FLAGS_REBUILD_ABORTED_FROM_READ_ERROR ATTR_VALUE_STATUS_CRITICAL",
          "1 ATTR_NAME_UNIT_FLAGS=ATTR_VALUE_UNIT_FLAGS_REBUILD_ABORTED_FROM_WRITE_ERROR ATTR_VALUE_STATUS_CRITICAL",
          "2 ATTR_NAME_UNIT_FLAGS=ATTR_VALUE_UNIT_FLAGS_FAILED_DURING_PREVIOUS_POWER_CYCLE ATTR_VALUE_STATUS_WARNING",
          "3 ATTR_NAME_UNIT_FLAGS=ATTR_VALUE_UNIT_FLAGS_NEVER_ACCESSED_REGIONS_SKIPPED_DURING_EXPANSION",
          "4 ATTR_NAME_UNIT_FLAGS=ATTR_VALUE_UNIT_FLAGS_NEVER_ACCESSED_REGIONS_SKIPPED_DURING_REBUILD"}},
        {"bEncryptionFlags", 1026, 0xC0, {}},
        {"bEncryptionFlags", 1026, 0x21,
         {"0 ATTR_NAME_ENCRYPTION_FLAGS=ATTR_VALUE_ENCRYPTION_FLAGS_ENCRYPTION_ENABLED",
          "5 ATTR_NAME_ENCRYPTION_FLAGS=ATTR_VALUE_ENCRYPTION_FLAGS_ENCODE_RUNNING"}},
        {"bRedundantCablingFlags", 1027, 0xF8, {}},
        {"bRedundantCablingFlags", 1027, 0x07,
         {"0 ATTR_NAME_REDUNDANT_CABLING_FLAGS=ATTR_VALUE_REDUNDANT_CABLING_FLAGS_FULLY_PATH_REDUNDANT",
          "1 ATTR_NAME_REDUNDANT_CABLING_FLAGS=ATTR_VALUE_REDUNDANT_CABLING_FLAGS_DEGRADED_PATH_REDUNDANCY "
          "ATTR_VALUE_STATUS_WARNING",
          "2 ATTR_NAME_REDUNDANT_CABLING_FLAGS=ATTR_VALUE_REDUNDANT_CABLING_FLAGS_PATH_REDUNDANCY_CHECK_DISABLED "
          "ATTR_VALUE_STATUS_WARNING"}},
    };
    for (const auto& c : cases) {
        // Several rows share a member, so the trace adds the byte value to tell them apart. It
        // prints in decimal: the 0xC0 row of the spare status shows as "bSpareStatus 192".
        SCOPED_TRACE(std::string(c.member) + " " + std::to_string(c.value));
        EXPECT_EQ(c.entries, entriesOf(status(Reply(1536).set(c.offset, 1, c.value)), c.member));
    }
    // The table names only encryption bits 0 and 5 (0x21). Setting bits 0 to 5 together shows that
    // the four between them have entries too.
    EXPECT_EQ(6u, entriesOf(status(Reply(1536).set(1026, 1, 0x3F)), "bEncryptionFlags").size());
}

// Zero is the one reason here without a mark. Different codes may share a text: 2 and 0x86 both
// read as ANY, while 0x83 has a text of its own.
TEST(LogicalDriveStatusDecoders, TheExpandFailureReasonIsCriticalUnlessZero)
{
    const std::pair<uint8_t, std::string> cases[] = {
        {0, "ATTR_NAME_EXPAND_FAILURE_REASON=ATTR_VALUE_EXPAND_FAILURE_REASON_SUCCESS"},
        {2, "ATTR_NAME_EXPAND_FAILURE_REASON=ATTR_VALUE_EXPAND_FAILURE_REASON_ANY ATTR_VALUE_STATUS_CRITICAL"},
        {0x86, "ATTR_NAME_EXPAND_FAILURE_REASON=ATTR_VALUE_EXPAND_FAILURE_REASON_ANY ATTR_VALUE_STATUS_CRITICAL"},
        {0x83,
         "ATTR_NAME_EXPAND_FAILURE_REASON=ATTR_VALUE_EXPAND_FAILURE_REASON_FATAL_ERROR ATTR_VALUE_STATUS_CRITICAL"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.second, codeOf(status(Reply(1536).set(537, 1, c.first)), "bExpandFailure"));
}

// A replacement byte counts only if the active spare map has the bit of the same index. The small
// array at 499 is governed by the four-byte map at 494, the big one at 843 by the map at 827.
TEST(LogicalDriveStatusDecoders, SpareReplacementsFollowTheActiveSpareMaps)
{
    Reply every(1536);
    // Fills all 32 bytes of both replacement arrays (499 to 530 and 843 to 874) and leaves both
    // active spare maps zero. Any entry that appears would have been made without consulting the
    // maps.
    for (std::size_t i = 0; i < 32; ++i)
        every.set(499 + i, 1, 0xFF).set(843 + i, 1, 0xFF);
    const CompositePtr none = status(every);
    EXPECT_EQ(Lines{}, entriesOf(none, "bSpareToReplaceMap"));
    EXPECT_EQ(Lines{}, entriesOf(none, "pbBigSpareToReplaceMap"));

    // 0x80000001 makes spares 0 and 31 active, whose replacements are bytes 499 + 0 and 499 + 31 =
    // 530. In the big map 0x10 is bit 4, so spare 4 takes its replacement from byte 843 + 4 = 847.
    const CompositePtr structure =
        status(Reply(1536).set(494, 4, 0x80000001u).set(499, 1, 7).set(530, 1, 9).set(827, 1, 0x10).set(847, 1, 12));
    EXPECT_EQ((Lines{"0 @7", "31 @9"}), entriesOf(structure, "bSpareToReplaceMap"));
    EXPECT_EQ((Lines{"4 @12"}), entriesOf(structure, "pbBigSpareToReplaceMap"));
    // The active spare map has entries of its own, and these name the spare itself (4), not the
    // drive 12 it stands in for.
    EXPECT_EQ((Lines{"4 @4"}), entriesOf(structure, "pbBigActiveSpareMap"));
}

// A drive map publishes its set bits. A remap count is published for each assigned drive, zero or
// not, and the warning mark is what sets a non-zero count apart.
TEST(LogicalDriveStatusDecoders, DriveMapsAndRemapCounts)
{
    const CompositePtr empty = status(Reply(1536));
    // An all-zero map still has its member but no entries below it. The map name is streamed into
    // the failure text because the loop sets no trace.
    for (const char* map : {"pbBigDriveFailureMap", "pbBigReplacementDriveMap", "pbBigActiveSpareMap",
                            "pbBigReplacedMarkedOKMap", "pbBigRedundantPathFailureMap"})
        EXPECT_EQ(Lines{}, entriesOf(empty, map)) << map;

    // The failure map covers bytes 539 to 554, so bit 7 of its last byte is drive 15 * 8 + 7 =
    // 127. Remap counts are two-byte words from 555, with drive n at 555 + 2n: drive 2 gets 0,
    // drive 5 gets 7 and drive 3 gets 9, but only 2 and 5 are assigned.
    const CompositePtr structure =
        status(Reply(1536).set(539, 1, 0x01).set(554, 1, 0x80).set(1043, 1, 0x80).set(555 + 4, 2, 0).set(
                   555 + 10, 2, 7).set(555 + 6, 2, 9),
               128, assignedOf({2, 5}));
    EXPECT_EQ((Lines{"0 @0", "127 @127"}), entriesOf(structure, "pbBigDriveFailureMap"));
    EXPECT_EQ((Lines{"127 @127"}), entriesOf(structure, "pbBigRedundantPathFailureMap"));
    // Drive 3 is absent in spite of its count of 9 because it is not assigned. Drive 2 has a zero
    // count and so an entry without a mark.
    EXPECT_EQ((Lines{"2 @2", "5 ATTR_VALUE_STATUS_WARNING @5"}), entriesOf(structure, "pwBigRemapCount"));
    // An empty assigned drive map (a failed configuration read): no count.
    EXPECT_EQ(Lines{}, entriesOf(status(Reply(1536).set(555 + 10, 2, 7)), "pwBigRemapCount"));
}

// The three rebuilding fields matter only while the unit status is 5; with status 4 the same bytes
// yield nothing.
TEST(LogicalDriveStatusDecoders, TheRebuildingDriveOfARebuildingUnit)
{
    // Bytes 425 and 987 hold 3 in each row, and only the status and the word at 1002 vary. With
    // 300 in the word the big byte yields no entry although it still reads 3, and with 0xFFFF the
    // word yields none either. The small byte does not depend on the word.
    const struct {
        uint8_t unitStatus;
        uint16_t extended;
        std::string small;
        std::string big;
        std::string word;
    } cases[] = {
        {5, 3, "@3", "@3", "@3"},
        {5, 300, "@3", "", "@300"},
        {5, 0xFFFF, "@3", "", ""},
        {4, 3, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.unitStatus) + "/" + std::to_string(c.extended));
        const CompositePtr structure =
            status(Reply(1536).set(0, 1, c.unitStatus).set(425, 1, 3).set(987, 1, 3).set(1002, 2, c.extended));
        EXPECT_EQ(c.small, codeOf(structure, "bDriveRebuilding"));
        EXPECT_EQ(c.big, codeOf(structure, "bBigDriveRebuilding"));
        EXPECT_EQ(c.word, codeOf(structure, "wExtendedDriveRebuilding"));
        // The member itself is there in each row, the one with status 4 included; only its drive
        // entry comes and goes.
        EXPECT_EQ("bDriveRebuilding", text(childNamed(structure, "bDriveRebuilding"), "ATTR_NAME_NAME"));
    }
}

// The five extended bitmaps at 1040, 1060, 1080, 1100 and 1120, the two
// arrays where the case puts them, in a reply grown to 2048 bytes (as a
// learned length grows it).
constexpr std::size_t Grown = 2048;

// At 129 units a map takes 17 bytes, so maps placed 20 bytes apart do not overlap and the last
// ends at 1137, before 1140. An array takes 129 * 2 = 258 bytes, so arrays at 1140 and 1500 are
// clear of each other as well.
Reply extendedReply(uint16_t spareOffset, uint16_t remapOffset)
{
    return Reply(Grown)
        .set(1004, 2, 1040)
        .set(1006, 2, 1060)
        .set(1008, 2, 1080)
        .set(1010, 2, 1100)
        .set(1012, 2, spareOffset)
        .set(1014, 2, remapOffset)
        .set(1024, 2, 1120);
}

// The extended members in the order they are built.
const Lines SevenExtended = {"bExtendedDriveFailureMap",   "bExtendedReplacementDriveMap",
                             "bExtendedActiveSpareMap",    "bExtendedReplacedMarkedOKMap",
                             "wExtendedSpareToReplaceMap", "wExtendedRemapCount",
                             "bExtendedRedundantPathFailureMap"};

// The unit count turns the extended members on, and they follow the registered ones in a fixed
// order. The sizes come from the count: 129 units need 17 map bytes and 129 array words.
TEST(LogicalDriveStatusDecoders, SevenExtendedMembersAboveOneHundredTwentyEightUnits)
{
    // At 128 units filled offset fields change nothing: the structure has as many children as one
    // decoded from an all-zero reply.
    const std::size_t registered = children(status(Reply(1536), 128)).size();
    EXPECT_EQ(registered, children(status(extendedReply(1140, 1500), 128)).size());

    Reply reply = extendedReply(1140, 1500);
    reply.set(1040, 2, 0x0201)   // failures: drives 0 and 9
        .set(1080 + 16, 1, 0x05) // active spares 128 and 130 (beyond the 129 elements)
        .set(1140, 2, 0x0102)    // spare 0 (not active) would replace 0x0102
        .set(1140 + 256, 2, 7)   // spare 128 replaces 7
        .set(1500 + 4, 2, 5)     // drive 2 remapped
        .set(1500 + 400, 2, 9);  // element 200: beyond the assigned drive map
    const CompositePtr structure = status(reply, 129, assignedOf({2, 3}));
    const std::vector<std::string> names = childNames(structure);
    // Compares the last seven names as an ordered list, so an extended member that is missing,
    // moved or followed by another child fails here.
    EXPECT_EQ(SevenExtended, Lines(names.end() - 7, names.end()));
    const CompositePtr failures = childNamed(structure, "bExtendedDriveFailureMap");
    EXPECT_EQ("BYTE []", text(failures, "ATTR_NAME_TYPE"));
    EXPECT_EQ("17", text(failures, "ATTR_NAME_SIZE"));
    EXPECT_EQ("1040", text(failures, "ATTR_NAME_OFFSET"));
    // A find result of 0 means that the value begins with these bytes, which saves spelling out
    // all 17.
    EXPECT_EQ(0u, text(failures, "ATTR_NAME_VALUE").find("0x01 0x02 0x00"));
    EXPECT_EQ((Lines{"0 @0", "9 @9"}), entriesOf(structure, "bExtendedDriveFailureMap"));
    const CompositePtr spares = childNamed(structure, "wExtendedSpareToReplaceMap");
    EXPECT_EQ("WORD []", text(spares, "ATTR_NAME_TYPE"));
    EXPECT_EQ("129", text(spares, "ATTR_NAME_SIZE"));
    // The value shows the raw words, so spare 0 appears here as 0x0102 although it is not active
    // and gets no entry below.
    EXPECT_EQ(0u, text(spares, "ATTR_NAME_VALUE").find("0x0102 0x0000"));
    // Spare 128 is the last of the 129 words, at 1140 + 256. Spare 130 is active too, but the
    // array has no word for it, so the walk has to stop at the array's end and not at the map's.
    EXPECT_EQ((Lines{"128 @7"}), entriesOf(structure, "wExtendedSpareToReplaceMap"));
    EXPECT_EQ((Lines{"2 ATTR_VALUE_STATUS_WARNING @2", "3 @3"}), entriesOf(structure, "wExtendedRemapCount"));
    // The map is walked by whole bytes: 17 bytes hold 136 bits, so drive 130 is published even
    // though the unit count is 129.
    EXPECT_EQ((Lines{"128 @128", "130 @130"}), entriesOf(structure, "bExtendedActiveSpareMap"));
}

// The offset fields are taken as they are: an extended map at offset 0, or
// over fields of the registered layout (its own offset field included), is
// published as long as it lies inside the reply.
TEST(LogicalDriveStatusDecoders, AnExtendedMemberIsPublishedWhereverItsOffsetPoints)
{
    Reply reply(1536);
    // Bytes 0 and 1 are read in three ways below: as map bits 0, 2 and 8, as the single bit 0 of
    // the map that starts at offset 1, and as the little-endian word 0x0105, which is drive 261.
    reply.set(0, 1, 0x05)          // bUnitStatus: bits 0 and 2
        .set(1, 1, 0x01)           // and bit 8 in the next byte
        .set(1004, 2, 0)           // failures at offset 0
        .set(1006, 2, 2)           // replacements at offset 2
        .set(1008, 2, 0)           // active spares at offset 0
        .set(1010, 2, 1)           // replaced-marked-OK at offset 1
        .set(1012, 2, 0)           // spare to replace: words at offset 0
        .set(1014, 2, 1004)        // remap counts over the offset fields
        .set(1024, 2, 1024);       // redundant-path failures over their own offset field
    const CompositePtr structure = status(reply, 129, assignedOf({0, 1}));
    const std::vector<std::string> names = childNames(structure);
    // Stops the test before the next line steps back seven names from the end, which needs at
    // least seven to be there.
    ASSERT_LE(7u, names.size());
    EXPECT_EQ(SevenExtended, Lines(names.end() - 7, names.end()));
    const CompositePtr failures = childNamed(structure, "bExtendedDriveFailureMap");
    EXPECT_EQ("0", text(failures, "ATTR_NAME_OFFSET"));
    EXPECT_EQ("17", text(failures, "ATTR_NAME_SIZE"));
    EXPECT_EQ(0u, text(failures, "ATTR_NAME_VALUE").find("0x05 0x01 0x00"));
    EXPECT_EQ((Lines{"0 @0", "2 @2", "8 @8"}), entriesOf(structure, "bExtendedDriveFailureMap"));
    EXPECT_EQ("2", text(childNamed(structure, "bExtendedReplacementDriveMap"), "ATTR_NAME_OFFSET"));
    // Bytes 2 to 18 of the reply are zero, so this map is published with no entries. An offset
    // inside the registered layout does not suppress the member.
    EXPECT_EQ(Lines{}, entriesOf(structure, "bExtendedReplacementDriveMap"));
    EXPECT_EQ((Lines{"0 @0"}), entriesOf(structure, "bExtendedReplacedMarkedOKMap"));
    // Active spares 0, 2 and 8 replace the drives words 0, 2 and 8 name.
    EXPECT_EQ((Lines{"0 @261", "2 @0", "8 @0"}), entriesOf(structure, "wExtendedSpareToReplaceMap"));
    // Word 0 of the remap counts is the failure map's offset (0), word 1
    // the replacement map's (2): drive 1 is remapped.
    EXPECT_EQ((Lines{"0 @0", "1 ATTR_VALUE_STATUS_WARNING @1"}), entriesOf(structure, "wExtendedRemapCount"));
    // Its own offset field, 0x0400, is the map's first two bytes: drive 10.
    EXPECT_EQ("1024", text(childNamed(structure, "bExtendedRedundantPathFailureMap"), "ATTR_NAME_OFFSET"));
    EXPECT_EQ((Lines{"10 @10"}), entriesOf(structure, "bExtendedRedundantPathFailureMap"));
}

// Each extended member is checked against the reply on its own: one that does not fit disappears
// and the others stay in their usual order.
TEST(LogicalDriveStatusDecoders, AnExtendedMemberOutsideTheReplyIsLeftOut)
{
    // At 129 units an array needs 258 bytes. From 2048 - 257 = 1791 it would end at 2049 and is
    // left out; from 1790 it ends exactly at 2048 and is kept. At 1024 units the maps need 128
    // bytes and still fit (1120 + 128 = 1248), but the arrays need 2048 bytes and do not.
    const struct {
        const char* name;
        Reply reply;
        unsigned short units;
        Lines present;
    } cases[] = {
        {"hostile spare offset", extendedReply(0xFFFF, 1500), 129,
         {"bExtendedDriveFailureMap", "bExtendedReplacementDriveMap", "bExtendedActiveSpareMap",
          "bExtendedReplacedMarkedOKMap", "wExtendedRemapCount", "bExtendedRedundantPathFailureMap"}},
        {"remap array a byte short", extendedReply(1140, Grown - 257), 129,
         {"bExtendedDriveFailureMap", "bExtendedReplacementDriveMap", "bExtendedActiveSpareMap",
          "bExtendedReplacedMarkedOKMap", "wExtendedSpareToReplaceMap", "bExtendedRedundantPathFailureMap"}},
        {"remap array at the end", extendedReply(1140, Grown - 258), 129,
         {"bExtendedDriveFailureMap", "bExtendedReplacementDriveMap", "bExtendedActiveSpareMap",
          "bExtendedReplacedMarkedOKMap", "wExtendedSpareToReplaceMap", "wExtendedRemapCount",
          "bExtendedRedundantPathFailureMap"}},
        {"oversized unit count", extendedReply(1140, 1500), 1024,
         {"bExtendedDriveFailureMap", "bExtendedReplacementDriveMap", "bExtendedActiveSpareMap",
          "bExtendedReplacedMarkedOKMap", "bExtendedRedundantPathFailureMap"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Lines present;
        // The filter has to drop the registered members that also carry "Extended" in their names,
        // namely the offset fields and the rebuilding drive word. They are present in each row and
        // would hide what the case is about.
        for (const std::string& name : childNames(status(c.reply, c.units, assignedOf({1}))))
            if (name.find("Extended") != std::string::npos && name.find("wOffset") != 0 &&
                name != "wExtendedDriveRebuilding")
                present.push_back(name);
        EXPECT_EQ(c.present, present);
    }
}

} // namespace
