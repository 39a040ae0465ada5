/*
 * Checks how normalise() decodes fixed-format sense when fewer bytes arrive than the device
 * prepared. One helper builds a complete 18-byte sample, and the tests pass it on with shrinking
 * delivered counts, comparing the presence flags with the values beside them. A value that did not
 * arrive reads 0 with its flag clear, so a missing code can be told from a zero one.
 */
#include "common/records/NormalisedSense.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Fixed sense, current error, NOT READY / 04h 1Bh with a progress of
// 8000h in the sense-key-specific bytes.
std::vector<uint8_t> notReadySense()
{
    std::vector<uint8_t> sense(18, 0);
    sense[0] = 0x70;
    sense[2] = 0xF2; // filemark, EOM and ILI bits above the key
    // Additional length counts the bytes from byte 8 on: 18 - 8 = 10.
    sense[7] = 10;
    sense[12] = 0x04;
    sense[13] = 0x1B;
    sense[15] = 0x80;
    sense[16] = 0x80;
    sense[17] = 0x00;
    return sense;
}

TEST(FixedSenseDecode, TakesOnlyTheMembersTheDeliveredBytesHold)
{
    const std::vector<uint8_t> sense = notReadySense();
    struct Case {
        std::size_t delivered;
        bool key, asc, ascq, specific;
        uint8_t expectedKey, expectedAsc, expectedAscq;
        uint8_t expectedSpecific[3];
    } const cases[] = {
        {18, true, true, true, true, 0x02, 0x04, 0x1B, {0x80, 0x80, 0x00}},
        // Cut inside the sense-key-specific bytes: the ones there are kept.
        {16, true, true, true, false, 0x02, 0x04, 0x1B, {0x80, 0x00, 0x00}},
        {13, true, true, false, false, 0x02, 0x04, 0x00, {0, 0, 0}},
        {3, true, false, false, false, 0x02, 0x00, 0x00, {0, 0, 0}},
        {2, false, false, false, false, 0x00, 0x00, 0x00, {0, 0, 0}},
        {0, false, false, false, false, 0x00, 0x00, 0x00, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delivered);
        const StructureLayouts::Sense::NormalisedSense decoded = StructureLayouts::Sense::normalise(sense.data(), c.delivered);
        EXPECT_EQ(c.key, decoded.hasKey);
        EXPECT_EQ(c.asc, decoded.hasAsc);
        EXPECT_EQ(c.ascq, decoded.hasAscq);
        EXPECT_EQ(c.specific, decoded.hasSpecific);
        // Byte 2 holds F2h; unless the upper bits are masked off, this would be F2h instead of
        // 02h.
        EXPECT_EQ(c.expectedKey, decoded.key);
        EXPECT_EQ(c.expectedAsc, decoded.asc);
        EXPECT_EQ(c.expectedAscq, decoded.ascq);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(c.expectedSpecific[i], decoded.specific[i]) << i;
    }
}

TEST(FixedSenseDecode, ProgressIsTheBigEndianFractionAndNullSenseReadsNothing)
{
    // The temporary vector lives until the end of the full expression, so its bytes are still
    // there while normalise() and progress() run.
    EXPECT_EQ(0x8000u, StructureLayouts::Sense::normalise(notReadySense().data(), 18).progress());
    const StructureLayouts::Sense::NormalisedSense none = StructureLayouts::Sense::normalise(nullptr, 18);
    EXPECT_FALSE(none.hasKey);
    EXPECT_EQ(0u, none.key);
}

} // namespace
