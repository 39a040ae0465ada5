// The mirror-pair record of a logical drive decoded from reply bytes: the
// paired drive (mirrored levels) or parity group (other levels) of each
// drive of the assigned drive map, and with more than 512 drives per unit
// the extended paired-drive array, read only where it lies wholly inside
// the reply.
#include "tests/operations/diagnostics/LogicalDriveDecoderLines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace DiagnosticTest;
using Lines = std::vector<std::string>;

// The RAID level is passed as its attribute text, and that text decides whether a word of the
// fixed array is shown as a paired drive or as a parity group.
CompositePtr pairs(const Reply& reply, const std::string& raid, AssignedDriveMap assigned,
                   unsigned short units = 128)
{
    return decodedRecord("MIRROR_DRIVE_PAIR_INFO", reply.bytes, LogicalDriveDecoders::decodeMirrorPairs, units,
                         assigned, raid);
}

// 0x03 sets bits 0 and 1 of the first byte, so only the first two words of an array can yield
// entries.
AssignedDriveMap drivesZeroAndOne()
{
    AssignedDriveMap map{};
    map[0] = 0x03;
    return map;
}

// The same words are read under four levels. RAID 1 and 10 give associations, RAID 50 and an empty
// level give parity groups, and 0xFFFF is published like any other number.
TEST(MirrorPairDecoder, PairsAtTheMirroredLevelsParityGroupsElsewhere)
{
    // Drive 2 has the word 9 but is not assigned, so a 9 in the result would mean that the
    // assigned map was ignored.
    const Reply reply = Reply(1024).set(0, 2, 1).set(2, 2, 0xFFFF).set(4, 2, 9);
    const struct {
        const char* raid;
        Lines entries;
    } cases[] = {
        {"ATTR_VALUE_RAID_1", {"0 ATTR_NAME_ASSOCIATION=#1 @0", "1 ATTR_NAME_ASSOCIATION=#65535 @1"}},
        {"ATTR_VALUE_RAID_10", {"0 ATTR_NAME_ASSOCIATION=#1 @0", "1 ATTR_NAME_ASSOCIATION=#65535 @1"}},
        {"ATTR_VALUE_RAID_50", {"0 ATTR_NAME_PARITY_GROUP=1 @0", "1 ATTR_NAME_PARITY_GROUP=65535 @1"}},
        {"", {"0 ATTR_NAME_PARITY_GROUP=1 @0", "1 ATTR_NAME_PARITY_GROUP=65535 @1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raid);
        EXPECT_EQ(c.entries, entriesOf(pairs(reply, c.raid, drivesZeroAndOne()), "pwPairedDrive"));
    }
    // With no assigned drives the same reply yields no entries, whatever its words hold.
    EXPECT_EQ(Lines{}, entriesOf(pairs(reply, "ATTR_VALUE_RAID_1", {}), "pwPairedDrive"));
}

// The extended array appears only if the word at 514 is above 512. Above 128 units it has one word
// per unit at the offset given at 512 and has to fit in the reply.
TEST(MirrorPairDecoder, TheExtendedPairedDrivesBeyondFiveHundredTwelveDrivesPerUnit)
{
    // A null count means that no extended member is expected. 200 units need 400 bytes: from 1024
    // - 400 = 624 they end exactly at 1024, from 625 they do not fit. In the 128-unit row the
    // member has 256 words and the entries show 1 and 0, the start of the fixed array, not the 5
    // and 6 stored at 600.
    const struct {
        const char* name;
        uint16_t perUnit;
        uint16_t offset;
        unsigned short units;
        std::size_t size;
        const char* count;
        Lines entries;
    } cases[] = {
        {"512 per unit", 512, 600, 200, 1024, nullptr, {}},
        {"513, small controller", 513, 600, 128, 1024, "256", {"0 ATTR_NAME_ASSOCIATION=#1 @0", "1 ATTR_NAME_ASSOCIATION=#0 @1"}},
        {"513, 200 units", 513, 600, 200, 1024, "200", {"0 ATTR_NAME_ASSOCIATION=#5 @0", "1 ATTR_NAME_ASSOCIATION=#6 @1"}},
        // Published wherever the offset points, as long as it lies inside.
        {"200 units at offset 0", 513, 0, 200, 1024, "200", {"0 ATTR_NAME_ASSOCIATION=#5 @0", "1 ATTR_NAME_ASSOCIATION=#6 @1"}},
        {"200 units inside the fixed array", 513, 400, 200, 1024, "200", {"0 ATTR_NAME_ASSOCIATION=#5 @0", "1 ATTR_NAME_ASSOCIATION=#6 @1"}},
        {"array at the end of the reply", 513, 1024 - 400, 200, 1024, "200", {"0 ATTR_NAME_ASSOCIATION=#5 @0", "1 ATTR_NAME_ASSOCIATION=#6 @1"}},
        {"array a byte past the reply", 513, 1024 - 399, 200, 1024, nullptr, {}},
        {"hostile offset", 513, 0xFFFF, 200, 1024, nullptr, {}},
        {"oversized unit count", 513, 600, 1024, 1536, nullptr, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reply reply(c.size);
        reply.set(0, 2, 1).set(512, 2, c.offset).set(514, 2, c.perUnit);
        // This has to follow the writes above, because at offset 0 it replaces the 1 in word 0
        // with 5. The condition keeps the two words inside the reply, so for offset 0xFFFF nothing
        // is written.
        if (c.offset < c.size - 4)
            reply.set(c.offset, 2, 5).set(c.offset + 2u, 2, 6);
        // Drive 127 is the last the map can hold; word 200 is never walked.
        AssignedDriveMap assigned = drivesZeroAndOne();
        // The level is RAID 50, yet the extended entries are associations and not parity groups:
        // the level steers the fixed array only.
        const CompositePtr structure = pairs(reply, "ATTR_VALUE_RAID_50", assigned, c.units);
        const CompositePtr extended = childNamed(structure, "wExtendedPairedDrive");
        // Ties the member's presence to the row in both directions, so a member that should have
        // been left out fails the test just as a lost one does.
        ASSERT_EQ(c.count != nullptr, static_cast<bool>(extended));
        if (!extended)
            continue;
        EXPECT_EQ("WORD []", text(extended, "ATTR_NAME_TYPE"));
        EXPECT_EQ(c.count, text(extended, "ATTR_NAME_SIZE"));
        // The offset shown is the field's own value, also in the 128-unit row, where the entries
        // come from the fixed array.
        EXPECT_EQ(std::to_string(c.offset), text(extended, "ATTR_NAME_OFFSET"));
        EXPECT_EQ(c.entries, entriesOf(structure, "wExtendedPairedDrive"));
    }
}

} // namespace
