// The logical drive's record code maps and the drive-count rule per RAID
// level.
#include "schema/logical/LogicalDriveVocabulary.h"
#include "tests/support/rigs/SchemaTree.h"

#include <gtest/gtest.h>

#include <functional>

using Schema::LogicalDrive;
using namespace Interface::StorageMod::LogicalDrive;

namespace {

TEST(LogicalDriveCodeMaps, RaidLevelDistributionExpandFailureAndTransformationTexts)
{
    struct Case {
        const char* what;
        // A function instead of a finished text, so that calls with different functions and
        // argument counts fit in one table and run inside the loop, next to the name of their
        // case.
        std::function<std::string()> text;
        // Empty where the code has no text, as for fault tolerance modes 7 and 9.
        std::string expected;
    };
    // The mode alone does not settle the level. Mode 3 with (2, 1) is RAID 5 and with (7, 2) RAID
    // 50; mode 6 with (2, 2) is RAID 1ZDQ and with (2, 3) RAID 10ZDQ, but with (0, 3) it has no
    // text. Unknown codes end differently per map: fault tolerance gives an empty text,
    // distribution 8 and 255 give UNKNOWN although 10 is known, and expand code 0x86, one past the
    // last special one tested, gives the general ANY.
    const Case cases[] = {
        {"mode 0", [] { return LogicalDrive::faultTolerance(0, 0, 0); }, ATTR_VALUE_RAID_0},
        {"mode 1", [] { return LogicalDrive::faultTolerance(1, 2, 1); }, ATTR_VALUE_RAID_4},
        {"mirror of one", [] { return LogicalDrive::faultTolerance(2, 0, 1); }, ATTR_VALUE_RAID_1},
        {"mirror of two", [] { return LogicalDrive::faultTolerance(2, 2, 2); }, ATTR_VALUE_RAID_10},
        {"parity, one group", [] { return LogicalDrive::faultTolerance(3, 2, 1); }, ATTR_VALUE_RAID_5},
        {"parity, groups", [] { return LogicalDrive::faultTolerance(3, 7, 2); }, ATTR_VALUE_RAID_50},
        {"mode 4", [] { return LogicalDrive::faultTolerance(4, 0, 2); }, ATTR_VALUE_RAID_51},
        {"dual parity, one group", [] { return LogicalDrive::faultTolerance(5, 2, 2); }, ATTR_VALUE_RAID_6},
        {"dual parity, groups", [] { return LogicalDrive::faultTolerance(5, 10, 4); }, ATTR_VALUE_RAID_60},
        {"n-way of 2", [] { return LogicalDrive::faultTolerance(6, 2, 2); }, ATTR_VALUE_RAID_1ZDQ},
        {"n-way of 3", [] { return LogicalDrive::faultTolerance(6, 2, 3); }, ATTR_VALUE_RAID_10ZDQ},
        {"n-way, nested", [] { return LogicalDrive::faultTolerance(6, 0, 3); }, ""},
        {"mode 7", [] { return LogicalDrive::faultTolerance(7, 2, 2); }, ""},
        {"mode 9", [] { return LogicalDrive::faultTolerance(9, 2, 2); }, ""},
        {"distribution 0", [] { return LogicalDrive::dataDistributionMode(0); },
         ATTR_VALUE_DATA_DISTRIBUTION_MODE_OS_MAPPING},
        {"distribution 7", [] { return LogicalDrive::dataDistributionMode(7); },
         ATTR_VALUE_DATA_DISTRIBUTION_MODE_MULTIPLE_PARITY_GROUP_MAPPING},
        {"distribution 8", [] { return LogicalDrive::dataDistributionMode(8); },
         ATTR_VALUE_DATA_DISTRIBUTION_MODE_UNKNOWN},
        {"distribution 10", [] { return LogicalDrive::dataDistributionMode(10); },
         ATTR_VALUE_DATA_DISTRIBUTION_MODE_DUAL_PARITY_GROUP_INTERLEAVE_MAPPING},
        {"distribution 255", [] { return LogicalDrive::dataDistributionMode(255); },
         ATTR_VALUE_DATA_DISTRIBUTION_MODE_UNKNOWN},
        {"expand 0", [] { return LogicalDrive::expandFailureReason(0); }, ATTR_VALUE_EXPAND_FAILURE_REASON_SUCCESS},
        {"expand 2", [] { return LogicalDrive::expandFailureReason(2); }, ATTR_VALUE_EXPAND_FAILURE_REASON_ANY},
        {"expand 0x81", [] { return LogicalDrive::expandFailureReason(0x81); },
         ATTR_VALUE_EXPAND_FAILURE_REASON_CACHE_BOARD_MISSING},
        {"expand 0x85", [] { return LogicalDrive::expandFailureReason(0x85); },
         ATTR_VALUE_EXPAND_FAILURE_REASON_FATAL_CACHE_ERROR},
        {"expand 0x86", [] { return LogicalDrive::expandFailureReason(0x86); }, ATTR_VALUE_EXPAND_FAILURE_REASON_ANY},
        {"transformation 3", [] { return LogicalDrive::transformationCapabilityStatus(3); },
         ATTR_VALUE_TRANSFORMATION_CAPABILITY_STATUS_NO_RESERVED_SECTORS},
        {"transformation 4", [] { return LogicalDrive::transformationCapabilityStatus(4); },
         ATTR_VALUE_TRANSFORMATION_CAPABILITY_STATUS_OK},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, c.text()) << c.what;
}

// Checks two results of one call: whether the level accepts the drive count, and the number of
// data drives written to the last argument, which some refusals set as well.
TEST(LogicalDriveCountRule, DriveCountsAndDataDrivesPerLevel)
{
    // A marker that none of the expected counts equals. If it is still there after the call, the
    // function did not write its last argument.
    constexpr unsigned short Untouched = 999;
    struct Case {
        const char* level;
        unsigned short drives;
        // Counts for RAID 50 and 60 only; the rows of the other levels pass 0 and can still be
        // valid.
        unsigned char groups;
        bool valid;
        // Also filled in for simple levels whose count is refused, so a caller must look at the
        // result before using it. RAID 5 of 0 drives gives 0 - 1, which wraps to 65535 in an
        // unsigned short, and RAID 61 of 2 gives 2 / 2 - 2, which wraps the same way.
        unsigned short dataDrives;
    };
    // Mirrored parity halves first: RAID 51 of 7 gives 7 / 2 - 1 = 2 but is refused as odd.
    // Grouped levels lose drives per group: RAID 50 of 9 in 3 keeps 9 - 3 = 6, and RAID 60 of 12
    // in 3 keeps 12 - 6 = 6. They are refused with the count untouched when the drives do not
    // divide evenly (9 in 2), the groups are too small (12 in 4 leaves 3 each), or there is one
    // group or none. Unknown levels also leave the count alone.
    const Case cases[] = {
        {ATTR_VALUE_RAID_0, 1, 0, true, 1},
        {ATTR_VALUE_RAID_0, 0, 0, false, 0},
        {ATTR_VALUE_RAID_1, 2, 0, true, 1},
        {ATTR_VALUE_RAID_1, 4, 0, false, 2},
        {ATTR_VALUE_RAID_1ZDQ, 3, 0, true, 1},
        {ATTR_VALUE_RAID_10, 4, 0, true, 2},
        {ATTR_VALUE_RAID_10, 5, 0, false, 2},
        {ATTR_VALUE_RAID_10ZDQ, 6, 0, true, 2},
        {ATTR_VALUE_RAID_10ZDQ, 9, 0, true, 3},
        {ATTR_VALUE_RAID_10ZDQ, 3, 0, false, 1},
        {ATTR_VALUE_RAID_5, 3, 0, true, 2},
        {ATTR_VALUE_RAID_5, 0, 0, false, 65535},
        {ATTR_VALUE_RAID_4, 2, 0, false, 1},
        {ATTR_VALUE_RAID_6, 4, 0, true, 2},
        {ATTR_VALUE_RAID_6, 3, 0, false, 1},
        {ATTR_VALUE_RAID_51, 6, 0, true, 2},
        {ATTR_VALUE_RAID_51, 7, 0, false, 2},
        {ATTR_VALUE_RAID_61, 8, 0, true, 2},
        {ATTR_VALUE_RAID_61, 2, 0, false, 65535},
        {ATTR_VALUE_RAID_50, 9, 3, true, 6},
        {ATTR_VALUE_RAID_50, 9, 2, false, Untouched},
        {ATTR_VALUE_RAID_50, 6, 1, false, Untouched},
        {ATTR_VALUE_RAID_50, 6, 0, false, Untouched},
        {ATTR_VALUE_RAID_60, 12, 2, true, 8},
        {ATTR_VALUE_RAID_60, 12, 3, true, 6},
        {ATTR_VALUE_RAID_60, 12, 4, false, Untouched},
        {ATTR_VALUE_RAID_60, 12, 0, false, Untouched},
        {ATTR_VALUE_RAID_1E, 4, 0, false, Untouched},
        {"", 4, 0, false, Untouched},
        {"ATTR_VALUE_RAID_7", 4, 0, false, Untouched},
    };
    for (const Case& c : cases) {
        // Set again for each case, so a count left by the case before cannot pass for a fresh one.
        unsigned short dataDrives = Untouched;
        // The call stands in a statement of its own, ahead of the check of dataDrives, because it
        // fills that variable. The group count is cast for the message, as an unsigned char would
        // print as a character.
        EXPECT_EQ(c.valid, LogicalDrive::isDriveCountValidFor(c.level, c.drives, c.groups, dataDrives))
            << c.level << " of " << c.drives << " in " << unsigned(c.groups);
        EXPECT_EQ(c.dataDrives, dataDrives) << c.level << " of " << c.drives << " in " << unsigned(c.groups);
    }
}

} // namespace
