#include "fsaapi/logical/changes/PckCheckAndRemoveActiveCtrs.h"
#include "fsaapi/partitions/CtPartitionCache.h"
#include "tests/fsaapi/ContainerOpsWorld.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t CtGetPartitionTable500 = 212;
constexpr uint32_t CtDestroyContainer = 17;

// Drive 1 carries a RAID 0 (logical drive 1) with drive 2 and a simple
// logical drive 2 after it; drive 3 carries nothing.
struct ActiveDrives : ContainerOpsWorld {
    ActiveDrives() : ContainerOpsWorld(3)
    {
        PlaceLogicalDrive(table, set, 1, 3, {0, 1}, 128, 1000);
        PlaceLogicalDrive(table, set, 2, 1, {0}, 2000, 1000);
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

class ActiveDrivesCheck : public ::testing::Test, protected ActiveDrives {};

TEST_F(ActiveDrivesCheck, UnusedDrivePasses)
{
    EXPECT_EQ(check(3, 0, 0), 1);
    EXPECT_TRUE(refreshed());
}

TEST_F(ActiveDrivesCheck, UsedDriveIsRefusedAndNothingDeleted)
{
    for (int forced : {0, 1}) {
        EXPECT_EQ(check(1, 0, forced), 137) << forced;
        EXPECT_TRUE(refreshed()) << forced;
    }
    EXPECT_TRUE(Sim::containerRequestsOf(*adapter.adapter, CtDestroyContainer).empty());
}

TEST_F(ActiveDrivesCheck, EveryLogicalDriveOnTheDriveIsDeletedInTurn)
{
    struct Case {
        int forced;
        uint32_t force;
    } const cases[] = {{0, 0}, {1, 1}};
    for (const Case& c : cases) {
        ActiveDrives world;
        EXPECT_EQ(world.check(1, 1, c.forced), 1) << c.forced;
        EXPECT_NE(world.adapter->m_cacheValid, 0u) << "the cache is read again on the way out";
        ASSERT_EQ(world.ops->destroyed.size(), 2u) << c.forced;
        for (const auto& destroyed : world.ops->destroyed)
            EXPECT_EQ(destroyed.force, c.force) << c.forced;
        EXPECT_TRUE(world.table->drives.empty());
    }
}

TEST_F(ActiveDrivesCheck, AFailedDeletionStopsTheRemoval)
{
    ops->refuseDestroy = 3;
    EXPECT_EQ(check(1, 1, 0), 42);
    EXPECT_TRUE(refreshed());
    EXPECT_EQ(ops->destroyed.size(), 1u) << "nothing after the failure is tried";
    EXPECT_EQ(table->drives.size(), 2u);
}

TEST_F(ActiveDrivesCheck, ADriveStillListedAfterItsDeletionIsNotDeletedAgain)
{
    // The controller answers the destroy as done but keeps the drive.
    adapter.adapter->setContainerHandler(Sim::AacVmContainerConfig, CtDestroyContainer,
                                         [](const Sim::AacContainerRequest&) {
        Sim::AacContainerAnswer answer;
        answer.ctStatus = 59;
        return answer;
    });
    EXPECT_EQ(check(1, 1, 0), 137);
    EXPECT_EQ(Sim::containerRequestsOf(*adapter.adapter, CtDestroyContainer).size(), 1u);
}

TEST_F(ActiveDrivesCheck, FailedCacheReadIsReported)
{
    table->refused = {CtGetPartitionTable500, 198, 85};
    EXPECT_NE(raw(3, 0, 0), 1);
}

} // namespace
