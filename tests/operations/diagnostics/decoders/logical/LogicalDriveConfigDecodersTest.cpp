// The identify and configuration records of a logical drive decoded from
// reply bytes: boot flags, distribution mode, surface-analysis switches,
// RAID level, configuration flags, assignment maps (and the assigned drive
// map they fill), drive-type mixing, the extended assignment maps (read
// only inside the reply) and the logical-unit cache members.
#include "tests/operations/diagnostics/LogicalDriveDecoderLines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace DiagnosticTest;
using Lines = std::vector<std::string>;
using ByteSets = std::vector<std::pair<std::size_t, uint8_t>>;

// Builds a zero-filled reply and then writes the listed (offset, value) pairs in order, so a later
// pair for the same offset wins. Each test names only the bytes it cares about; the rest decode as
// zero.
std::vector<uint8_t> replyWith(const ByteSets& bytes, std::size_t size = 1024)
{
    std::vector<uint8_t> reply(size, 0);
    // The bounds-checked at() throws std::out_of_range for an offset past the chosen size, so a
    // wrong offset in a test table fails the test instead of writing outside the vector.
    for (const auto& byte : bytes)
        reply.at(byte.first) = byte.second;
    return reply;
}

// Decodes a configuration record into a throwaway assigned drive map, for tests that look only at
// the published structure. The default of 128 units keeps the extended assignment maps out of the
// result; a test that checks the assigned map has to call decodedRecord with its own.
CompositePtr configuration(const ByteSets& bytes, unsigned short units = 128)
{
    AssignedDriveMap assigned{};
    return decodedRecord("LOGICAL_DRIVE_CONFIG", replyWith(bytes), LogicalDriveDecoders::decodeConfiguration, units,
                         assigned);
}

TEST(LogicalDriveConfigDecoders, TheBootFlagOfTheIdentifyAndOfTheConfiguration)
{
    // Only bit 0 decides, and a set bit means disabled: 0x01 gives DISABLED, while 0xFE, with
    // every other bit set, still gives ENABLED. The informational status goes with the disabled
    // identify entry and not with the configuration's.
    const struct {
        uint8_t flag;
        Lines identify;
        Lines configuration;
    } cases[] = {
        {0x01, {"0 ATTR_NAME_BOOT_SUPPORT=ATTR_VALUE_BOOT_SUPPORT_DISABLED ATTR_VALUE_STATUS_INFORMATIONAL"},
         {"0 ATTR_NAME_BOOT_SUPPORT=ATTR_VALUE_BOOT_SUPPORT_DISABLED"}},
        {0xFE, {"0 ATTR_NAME_BOOT_SUPPORT=ATTR_VALUE_BOOT_SUPPORT_ENABLED"},
         {"0 ATTR_NAME_BOOT_SUPPORT=ATTR_VALUE_BOOT_SUPPORT_ENABLED"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.flag));
        AssignedDriveMap assigned{};
        // The flag is byte 24 of the 512-byte identify reply but byte 73 of the configuration, so
        // the two decoders are fed separate replies.
        const CompositePtr identify = decodedRecord("IDENTIFY_LOGICAL_DRIVE", replyWith({{24, c.flag}}, 512),
                                                    LogicalDriveDecoders::decodeIdentify, 128, assigned);
        EXPECT_EQ(c.identify, entriesOf(identify, "bBIOSDisableFlag"));
        EXPECT_EQ(c.configuration, entriesOf(configuration({{73, c.flag}}), "bBIOSDisableFlag"));
    }
}

TEST(LogicalDriveConfigDecoders, SurfaceAnalysisControlGivesSevenEntriesEitherWay)
{
    // The leading number of each line is the bit it comes from. Bits 0 to 4 are inverted switches,
    // where clear means enabled; bits 5 and 7 are protections, where set means enabled and brings
    // a warning.
    const Lines clear = {
        "0 ATTR_NAME_SURFACE_ANALYSIS_CONSISTENCY=ATTR_VALUE_SURFACE_ANALYSIS_CONSISTENCY_ENABLED",
        "1 ATTR_NAME_SURFACE_ANALYSIS_CONSISTENCY_REPAIR=ATTR_VALUE_SURFACE_ANALYSIS_CONSISTENCY_REPAIR_ENABLED",
        "2 ATTR_NAME_SURFACE_ANALYSIS=ATTR_VALUE_SURFACE_ANALYSIS_ENABLED",
        "3 ATTR_NAME_QUICK_REBUILD=ATTR_VALUE_QUICK_REBUILD_ENABLED",
        "4 ATTR_NAME_SURFACE_ANALYSIS_SKIP_NEVER_ACCESSED_REGIONS="
        "ATTR_VALUE_SURFACE_ANALYSIS_SKIP_NEVER_ACCESSED_REGIONS_ENABLED",
        "5 ATTR_NAME_READ_PROTECT=ATTR_VALUE_READ_PROTECT_DISABLED",
        "7 ATTR_NAME_WRITE_PROTECT=ATTR_VALUE_WRITE_PROTECT_DISABLED",
    };
    const Lines set = {
        "0 ATTR_NAME_SURFACE_ANALYSIS_CONSISTENCY=ATTR_VALUE_SURFACE_ANALYSIS_CONSISTENCY_DISABLED",
        "1 ATTR_NAME_SURFACE_ANALYSIS_CONSISTENCY_REPAIR=ATTR_VALUE_SURFACE_ANALYSIS_CONSISTENCY_REPAIR_DISABLED",
        "2 ATTR_NAME_SURFACE_ANALYSIS=ATTR_VALUE_SURFACE_ANALYSIS_DISABLED",
        "3 ATTR_NAME_QUICK_REBUILD=ATTR_VALUE_QUICK_REBUILD_DISABLED",
        "4 ATTR_NAME_SURFACE_ANALYSIS_SKIP_NEVER_ACCESSED_REGIONS="
        "ATTR_VALUE_SURFACE_ANALYSIS_SKIP_NEVER_ACCESSED_REGIONS_DISABLED",
        "5 ATTR_NAME_READ_PROTECT=ATTR_VALUE_READ_PROTECT_ENABLED ATTR_VALUE_STATUS_WARNING",
        "7 ATTR_NAME_WRITE_PROTECT=ATTR_VALUE_WRITE_PROTECT_ENABLED ATTR_VALUE_STATUS_WARNING",
    };
    // Bit 6 has no entry: 0x40 sets it alone and must give the same seven lines as 0x00, and 0xFF
    // gives no eighth line.
    const std::pair<uint8_t, Lines> cases[] = {{0x00, clear}, {0xFF, set}, {0x40, clear}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.first));
        EXPECT_EQ(c.second, entriesOf(configuration({{7, c.first}}), "bSurfaceAnalysisControl"));
    }
}

TEST(LogicalDriveConfigDecoders, CodesOfDistributionRaidLevelAndDriveTypeMixing)
{
    // The RAID level is worked out from three fields. Mode 2 depends on the 16-bit value at 14: 1
    // gives RAID 1, 2 gives RAID 10, and bytes 1 and 1 (0x0101, or 257) give RAID 10, so the high
    // byte counts. Modes 3 and 6 also look at the distribution mode in byte 6. For the mode
    // itself, bytes 3 and 1 at 12 still give RAID 5, so its high byte is ignored. A combination
    // with no level keeps the attribute name with an empty value.
    const struct {
        ByteSets bytes;
        const char* member;
        std::string code;
    } cases[] = {
        {{{6, 8}}, "bDataDistributionMode",
         "ATTR_NAME_DATA_DISTRIBUTION_MODE=ATTR_VALUE_DATA_DISTRIBUTION_MODE_UNKNOWN"},
        {{{6, 9}}, "bDataDistributionMode",
         "ATTR_NAME_DATA_DISTRIBUTION_MODE=ATTR_VALUE_DATA_DISTRIBUTION_MODE_UNKNOWN"},
        {{{6, 10}}, "bDataDistributionMode",
         "ATTR_NAME_DATA_DISTRIBUTION_MODE=ATTR_VALUE_DATA_DISTRIBUTION_MODE_DUAL_PARITY_GROUP_INTERLEAVE_MAPPING"},
        {{{12, 0}}, "wFaultToleranceMode", "ATTR_NAME_RAID=ATTR_VALUE_RAID_0"},
        {{{12, 2}, {14, 1}}, "wFaultToleranceMode", "ATTR_NAME_RAID=ATTR_VALUE_RAID_1"},
        {{{12, 2}, {14, 2}}, "wFaultToleranceMode", "ATTR_NAME_RAID=ATTR_VALUE_RAID_10"},
        {{{12, 2}, {14, 1}, {15, 1}}, "wFaultToleranceMode", "ATTR_NAME_RAID=ATTR_VALUE_RAID_10"},
        {{{12, 3}, {6, 2}}, "wFaultToleranceMode", "ATTR_NAME_RAID=ATTR_VALUE_RAID_5"},
        {{{12, 3}, {6, 7}}, "wFaultToleranceMode", "ATTR_NAME_RAID=ATTR_VALUE_RAID_50"},
        {{{12, 3}, {13, 1}, {6, 2}}, "wFaultToleranceMode", "ATTR_NAME_RAID=ATTR_VALUE_RAID_5"},
        {{{12, 6}, {6, 2}, {14, 2}}, "wFaultToleranceMode", "ATTR_NAME_RAID=ATTR_VALUE_RAID_1ZDQ"},
        {{{12, 6}, {6, 2}, {14, 3}}, "wFaultToleranceMode", "ATTR_NAME_RAID=ATTR_VALUE_RAID_10ZDQ"},
        {{{12, 6}, {6, 1}}, "wFaultToleranceMode", "ATTR_NAME_RAID="},
        {{{12, 9}}, "wFaultToleranceMode", "ATTR_NAME_RAID="},
        {{{131, 3}}, "bDriveTypeMixFlag", "ATTR_NAME_DRIVE_TYPE_MIXING=ATTR_VALUE_DRIVE_TYPE_MIXING_SATA_ONLY"},
        {{{131, 4}}, "bDriveTypeMixFlag", "ATTR_NAME_DRIVE_TYPE_MIXING=ATTR_VALUE_DRIVE_TYPE_MIXING_NOT_ALLOWED"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(c.code, codeOf(configuration(c.bytes), c.member));
    }
}

TEST(LogicalDriveConfigDecoders, ConfigurationFlagsNameOnlyTheStripeSizeLockUp)
{
    // 0xFE sets all bits but the lowest and must publish nothing.
    EXPECT_EQ(Lines{}, entriesOf(configuration({{57, 0xFE}}), "bConfigurationFlags"));
    EXPECT_EQ(Lines{"0 ATTR_NAME_STATE=ATTR_VALUE_STATE_POTENTIAL_STRIPE_SIZE_LOCK_UP ATTR_VALUE_STATUS_CRITICAL"},
              entriesOf(configuration({{57, 0x01}}), "bConfigurationFlags"));
}

TEST(LogicalDriveConfigDecoders, TheAssignmentMapsGiveDriveEntriesAndFillTheAssignedDriveMap)
{
    // The drive map starts at byte 98 and the spare map at 114, 16 bytes each. Drive n is bit n %
    // 8 of byte n / 8, so 0x80 in byte 113, the drive map's last, is drive 127.
    AssignedDriveMap assigned{};
    // Bit 4 of byte 3 stands for drive 28, which neither map in the reply names. It survives only
    // if the decoder ORs its maps into the assigned map instead of overwriting it.
    assigned[3] = 0x10; // cleared by the visit before the configuration, kept here
    const CompositePtr structure =
        decodedRecord("LOGICAL_DRIVE_CONFIG", replyWith({{98, 0x05}, {113, 0x80}, {114, 0x04}}),
                      LogicalDriveDecoders::decodeConfiguration, 128, assigned);
    EXPECT_EQ((Lines{"0 @0", "2 @2", "127 @127"}), entriesOf(structure, "pbBigDriveAssignmentMap"));
    EXPECT_EQ((Lines{"2 @2"}), entriesOf(structure, "pbBigSpareAssignmentMap"));
    // Byte 0 stays 0x05 after both merges because the spare, drive 2, is already set in the drive
    // map.
    AssignedDriveMap expected{};
    expected[0] = 0x05;
    expected[3] = 0x10;
    expected[15] = 0x80;
    EXPECT_EQ(expected, assigned);
}

// (offset word of the drive map, units, present, size, entries)
TEST(LogicalDriveConfigDecoders, TheExtendedAssignmentMapsLieWhollyInsideTheReply)
{
    // An extended map exists only above 128 units and takes the unit count rounded up to whole
    // bytes: 129 units need 17. At offset 1007 those bytes end exactly at 1024 and are read; at
    // 1008 they would end at 1025, so the map is left out. 1024 units need 128 bytes, which from
    // 900 would end at 1028.
    const struct {
        const char* name;
        uint16_t offset;
        unsigned short units;
        bool present;
        Lines entries;
    } cases[] = {
        {"128 units", 600, 128, false, {}},
        {"129 units", 600, 129, true, {"0 @0", "135 @135"}},
        {"last bytes of the reply", 1024 - 17, 129, true, {"0 @0", "135 @135"}},
        {"a byte past the reply", 1024 - 16, 129, false, {}},
        {"hostile offset", 0xFFFF, 129, false, {}},
        {"oversized unit count", 900, 1024, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both offset words are little-endian: the drive map's at 250 and the spare map's at 252,
        // where 0x58 and 0x02 make 600.
        ByteSets bytes{{250, uint8_t(c.offset)}, {251, uint8_t(c.offset >> 8)}, {252, 0x58}, {253, 0x02}};
        // The map's first and last bytes are written only where all 17 fit, since replyWith would
        // throw otherwise. The unsigned sum cannot wrap at 16 bits, so 0xFFFF is correctly
        // skipped.
        if (c.offset + 17u <= 1024) {
            bytes.emplace_back(c.offset, 0x01);
            bytes.emplace_back(c.offset + 16u, 0x80);
        }
        const CompositePtr structure = configuration(bytes, c.units);
        const CompositePtr extended = childNamed(structure, "bExtendedDriveAssignmentMap");
        // Presence is asserted before the node is used, and the cases without a map end here
        // because there are no attributes to compare.
        ASSERT_EQ(c.present, static_cast<bool>(extended));
        if (!extended)
            continue;
        EXPECT_EQ("BYTE []", text(extended, "ATTR_NAME_TYPE"));
        // 136 is 17 bytes times 8, not the 129 units. Bits in the padding of the last byte are
        // therefore decoded too, which is why drive 135 appears among the entries.
        EXPECT_EQ("136", text(extended, "ATTR_NAME_SIZE"));
        EXPECT_EQ(std::to_string(c.offset), text(extended, "ATTR_NAME_OFFSET"));
        // Finding the text at position 0 checks only how the dump begins, not all 17 bytes.
        EXPECT_EQ(0u, text(extended, "ATTR_NAME_VALUE").find("0x01 0x00"));
        EXPECT_EQ(c.entries, entriesOf(structure, "bExtendedDriveAssignmentMap"));
        // The spare map's word (600) names its own place.
        EXPECT_EQ("600", text(childNamed(structure, "bExtendedSpareAssignmentMap"), "ATTR_NAME_OFFSET"));
    }
}

TEST(LogicalDriveConfigDecoders, TheLogicalUnitCacheMembers)
{
    // Flags and state are bit fields, while algorithm and policy are codes with separate value
    // tables: 5 is a known policy but no known algorithm. In the first row 0xF8 sets only unnamed
    // flag bits, and algorithm 0 and policy 6 are unknown, so nothing is published. In the second,
    // state 0x81 gives bits 0 and 7.
    const struct {
        ByteSets bytes;
        Lines flags;
        Lines state;
        std::string algorithm;
        std::string policy;
    } cases[] = {
        {{{268, 0xF8}, {273, 0}, {274, 6}}, {}, {}, "", ""},
        {{{268, 0x07}, {269, 0x81}, {273, 4}, {274, 3}},
         {"0 ATTR_NAME_LU_CACHE_FLAGS=ATTR_VALUE_LU_CACHE_FLAGS_CACHE_LU",
          "1 ATTR_NAME_LU_CACHE_FLAGS=ATTR_VALUE_LU_CACHE_FLAGS_PRIMARY_LU",
          "2 ATTR_NAME_LU_CACHE_FLAGS=ATTR_VALUE_LU_CACHE_FLAGS_DIRTY_DATA"},
         {"0 ATTR_NAME_LU_CACHE_STATE=ATTR_VALUE_LU_CACHE_STATE_GOOD",
          "7 ATTR_NAME_LU_CACHE_STATE=ATTR_VALUE_LU_CACHE_STATE_CONFIG_FAILED"},
         "ATTR_NAME_LU_CACHING_ALGORITHM=ATTR_VALUE_LU_CACHING_ALGORITHM_SIMPLE_LRU",
         "ATTR_NAME_LU_CACHE_WRITE_POLICY=ATTR_VALUE_LU_CACHE_WRITE_WRITE_BACK_SAFE"},
        {{{273, 5}, {274, 5}}, {}, {}, "",
         "ATTR_NAME_LU_CACHE_WRITE_POLICY=ATTR_VALUE_LU_CACHE_WRITE_POLICY_WRITE_THROUGH_NO_LOADS"},
        {{{273, 1}, {274, 1}}, {}, {}, "ATTR_NAME_LU_CACHING_ALGORITHM=ATTR_VALUE_LU_CACHING_ALGORITHM_HASHING_LRU",
         "ATTR_NAME_LU_CACHE_WRITE_POLICY=ATTR_VALUE_LU_CACHE_WRITE_POLICY_READ_ONLY"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.algorithm + c.policy);
        const CompositePtr structure = configuration(c.bytes);
        EXPECT_EQ(c.flags, entriesOf(structure, "bLUCacheBits"));
        EXPECT_EQ(c.state, entriesOf(structure, "bLUCacheState"));
        EXPECT_EQ(c.algorithm, codeOf(structure, "bLUCacheCachingAlgorithm"));
        EXPECT_EQ(c.policy, codeOf(structure, "bLUCacheWritePolicy"));
        // A code keeps what the layout gave the member.
        EXPECT_EQ("bLUCacheWritePolicy", text(childNamed(structure, "bLUCacheWritePolicy"), "ATTR_NAME_NAME"));
        EXPECT_EQ("274", text(childNamed(structure, "bLUCacheWritePolicy"), "ATTR_NAME_OFFSET"));
        // A code is held on the member's own node and adds no child, unlike the bit fields, whose
        // entries are children.
        EXPECT_TRUE(children(childNamed(structure, "bLUCacheCachingAlgorithm")).empty());
    }
    // All eight state bits have an entry, whereas only the lowest three cache flags do.
    EXPECT_EQ(8u, entriesOf(configuration({{269, 0xFF}}), "bLUCacheState").size());
}

} // namespace

namespace {

// A structure without the members (a layout that lacks them) publishes
// nothing, while the assignment maps still reach the assigned drive map.
TEST(LogicalDriveConfigDecoders, AStructureWithoutTheMembersGetsNothingButTheMapStillMerges)
{
    startDecoding();
    // The bytes are nonzero for members that would otherwise publish entries or codes, so the
    // empty structure below results from the missing members and not from a blank reply.
    std::vector<uint8_t> reply = replyWith({{7, 0xFF}, {98, 0x01}, {114, 0x02}, {268, 0x07}, {273, 4}});
    const CompositePtr structure = structureNode("LOGICAL_DRIVE_CONFIG");
    AssignedDriveMap assigned{};
    const Common::WireBytes bytes(reply.data(), reply.size());
    LogicalDriveDecoders::decodeConfiguration({structure, bytes, 128, assigned, ""});
    EXPECT_TRUE(children(structure).empty());
    // Drive 0 from the drive map (0x01) and drive 1 from the spare map (0x02) combine to 0x03,
    // which shows that both maps are merged from the reply bytes without needing their member
    // nodes.
    EXPECT_EQ(0x03, assigned[0]);
}

} // namespace
