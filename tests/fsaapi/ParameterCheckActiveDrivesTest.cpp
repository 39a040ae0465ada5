#include "fsaapi/checks/PckDeviceChecks.h"
#include "fsaapi/partitions/CtPartitionCache.h"
#include "tests/fsaapi/DeadPartitionWorld.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t CtGetPartitionTable500 = 212;
constexpr uint32_t CtDestroyContainer = 17;

// Drive 1 carries a RAID 0 with drive 2; drive 3 carries nothing.
class ActiveDrivesCheck : public ::testing::Test, protected DeadPartitionWorld {
protected:
    ActiveDrivesCheck() : DeadPartitionWorld(3)
    {
        for (uint16_t i = 0; i < 2; ++i)
            set.add(Sim::AacPlacedPartition(i, 1, 3, 128, 1000).memberAt(i));
    }
    // The check on a cache that is up to date, so that any table read is
    // the refresh on the way out.
    FSA_STATUS check(uint32_t drive, int removeAllowed, int forced)
    {
        CT_UpdateCache(context());
        tableReads = table->asked[CtGetPartitionTable500];
        return raw(drive, removeAllowed, forced);
    }
    FSA_STATUS raw(uint32_t drive, int removeAllowed, int forced)
    {
        return DeadPartitionStatusOf([&] { return PCK_CheckAndRemoveActiveCtrs(context(), drive, removeAllowed, forced); });
    }
    // The partition cache was built again from the adapter on the way out.
    bool refreshed() { return adapter->m_cacheValid != 0 && table->asked[CtGetPartitionTable500] == tableReads + 1; }

    unsigned tableReads = 0;
};

TEST_F(ActiveDrivesCheck, UnusedDrivePasses)
{
    EXPECT_EQ(check(3, 0, 0), 1);
    EXPECT_TRUE(refreshed());
}

TEST_F(ActiveDrivesCheck, UsedDriveIsRefusedAndNothingDeleted)
{
    struct Case {
        int removeAllowed;
        int forced;
        FSA_STATUS expected;
    } const cases[] = {
        {0, 0, 137},
        {0, 1, 137},
        // Deleting the logical drive is not available: reported, not attempted.
        {1, 0, 66},
        {1, 1, 66},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(check(1, c.removeAllowed, c.forced), c.expected) << c.removeAllowed << c.forced;
        EXPECT_TRUE(refreshed()) << c.removeAllowed << c.forced;
    }
    EXPECT_TRUE(Sim::containerRequestsOf(*adapter.adapter, CtDestroyContainer).empty());
}

TEST_F(ActiveDrivesCheck, FailedCacheReadIsReported)
{
    table->refused = {CtGetPartitionTable500, 198, 85};
    EXPECT_NE(raw(3, 0, 0), 1);
}

} // namespace
