/*
 * Exercises the calls that fail partitions, clear them and check the partition limit, against a
 * simulated adapter. A test places partitions with set.add, calls forget() to start a fresh
 * record, makes the call and then compares its status with the requests the adapter received, in
 * order, and in some tests with the simulated time slept. Where a test makes a second call after
 * changing the layout or clearing partitions, it may first set m_cacheValid to 0 so that the
 * adapter's state is read anew.
 */
#include "fsaapi/checks/CtDeadPartitions.h"
#include "fsaapi/partitions/FsaPartitionRecords.h"
#include "tests/fsaapi/DeadPartitionWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Subcommand numbers of container requests. The first three are those changes() looks for; the
// last one only reads a count.
constexpr uint32_t CtZeroPartitionEntry = 14;
constexpr uint32_t CtReconfig = 34;
constexpr uint32_t CtSetDead = 72;
constexpr uint32_t CtGetContainerCount = 4;

// Four drives, handles 1 to 4.
class DeadPartitions : public ::testing::Test, protected DeadPartitionWorld {
protected:
    DeadPartitions() : DeadPartitionWorld(4) {}
    std::vector<Sim::AacContainerRequest> sent(uint32_t subcommand)
    {
        return Sim::containerRequestsOf(*adapter.adapter, subcommand);
    }
    // The requests that change the adapter, as (subcommand, parameter 0).
    std::vector<std::pair<uint32_t, uint32_t>> changes()
    {
        // Requests that merely read are left out, so the expected lists do not depend on how often
        // the configuration is fetched. Order is kept, because a reconfigure must follow the
        // clearing it completes.
        std::vector<std::pair<uint32_t, uint32_t>> out;
        for (const Sim::AacContainerRequest& r : adapter.adapter->containerRequests())
            if (r.subcommand == CtZeroPartitionEntry || r.subcommand == CtReconfig || r.subcommand == CtSetDead)
                out.emplace_back(r.subcommand, r.parameters[0]);
        return out;
    }
    // Belongs after the setup and directly before the call under test; otherwise earlier requests
    // and sleeps are counted as well.
    void forget()
    {
        adapter.adapter->clearRequests();
        slept = sim.kernel().sleptMicroseconds();
    }
    uint64_t sleptSince() { return sim.kernel().sleptMicroseconds() - slept; }

    uint64_t slept = 0;
};

using Changes = std::vector<std::pair<uint32_t, uint32_t>>;

TEST_F(DeadPartitions, FailingThePartitionAtOnePlace)
{
    set.add(Sim::AacPlacedPartition(0, 1, 2, 128, 1000).numbered(2));
    set.add(Sim::AacPlacedPartition(0, 2, 1, 1128, 2000).lockedPartition());
    set.add(Sim::AacPlacedPartition(1, 1, 2, 128, 1000).memberAt(1).numbered(5));

    // Drive, start and count must all match: 999 sectors at 128 give status 14 although a
    // partition starts there. The last case begins at 1128 + 2000 = 3128, right behind the locked
    // partition.
    struct Case {
        uint32_t drive;
        uint32_t start;
        uint32_t count;
        FSA_STATUS expected;
        Changes changes;
    } const cases[] = {
        {1, 128, 1000, 1, {{CtSetDead, 1}}},
        {2, 128, 1000, 1, {{CtSetDead, 1}}},
        {1, 1128, 2000, 350, {}},   // locked: nothing is failed
        {3, 128, 1000, 14, {}},     // nothing on that drive
        {1, 128, 999, 14, {}},
        {1, 3128, 997000, 14, {}},  // the free stretch behind the partitions is no partition
    };
    for (const Case& c : cases) {
        forget();
        EXPECT_EQ(DeadPartitionStatusOf([&] { return CT_SetDeadPartition(context(), c.drive, c.start, c.count); }), c.expected)
            << "drive " << c.drive << " at " << c.start;
        EXPECT_EQ(changes(), c.changes) << "drive " << c.drive << " at " << c.start;
        // Only a successful request is followed by the wait of five seconds; refused calls return
        // without sleeping.
        EXPECT_EQ(sleptSince(), c.expected == 1 ? 5000000u : 0u);
    }
    forget();
    // The partition on drive 2 is member 1 but numbered 5, so the check below tells the two values
    // apart.
    CT_SetDeadPartition(context(), 2, 128, 1000);
    ASSERT_EQ(sent(CtSetDead).size(), 1u);
    EXPECT_EQ(sent(CtSetDead)[0].parameters[1], 5u); // the partition's number within its logical drive
}

TEST_F(DeadPartitions, FailedRequestIsReportedAndTheCacheDropped)
{
    set.add(Sim::AacPlacedPartition(0, 1, 2, 128, 1000));
    // Makes the simulated adapter turn the request down, which must surface as status 351.
    set.setDeadStatus = 0;
    EXPECT_EQ(DeadPartitionStatusOf([&] { return CT_SetDeadPartition(context(), 1, 128, 1000); }), 351);
    EXPECT_EQ(adapter->m_cacheValid, 0u);
}

TEST_F(DeadPartitions, FailingEveryPartitionOfADrive)
{
    set.add(Sim::AacPlacedPartition(0, 1, 2, 128, 1000).numbered(1));
    set.add(Sim::AacPlacedPartition(0, 3, 1, 1128, 500).memoryOnly()); // in memory only
    set.add(Sim::AacPlacedPartition(0, 4, 1, 1628, 500).numbered(2));
    set.add(Sim::AacPlacedPartition(1, 1, 2, 128, 1000).memberAt(1));

    forget();
    // Logical drive 3 gets no request because its partition is not on disk, and logical drive 1
    // gets one only for its member on this drive. The wait comes once for the whole drive, not
    // once per partition.
    EXPECT_EQ(CT_SetDeadPartitions(context(), 1), 1);
    EXPECT_EQ(changes(), (Changes{{CtSetDead, 1}, {CtSetDead, 4}}));
    EXPECT_EQ(sleptSince(), 5000000u);

    // A locked partition is skipped; the others are failed before it is reported.
    set.add(Sim::AacPlacedPartition(2, 5, 1, 128, 100).lockedPartition());
    // Placed behind the locked partition, so a loop that stopped at the lock would never reach it.
    set.add(Sim::AacPlacedPartition(2, 6, 1, 228, 100));
    adapter->m_cacheValid = 0;
    forget();
    EXPECT_EQ(DeadPartitionStatusOf([&] { return CT_SetDeadPartitions(context(), 3); }), 350);
    EXPECT_EQ(changes(), (Changes{{CtSetDead, 6}}));
    EXPECT_EQ(sleptSince(), 5000000u);
}

TEST_F(DeadPartitions, ClearingThePartitionAtOnePlace)
{
    // The value set.add returns identifies the partition entry; it is expected as parameter 0 of
    // the zeroing request.
    const uint32_t first = set.add(Sim::AacPlacedPartition(0, 1, 2, 128, 1000));
    set.add(Sim::AacPlacedPartition(0, 2, 1, 1128, 2000).lockedPartition());

    struct Case {
        uint64_t start;
        uint64_t count;
        FSA_STATUS expected;
        Changes changes;
    } const cases[] = {
        {128, 1000, 1, {{CtZeroPartitionEntry, first}, {CtReconfig, 0}}},
        {1128, 2000, 350, {}},
        {128, 2000, 14, {}},
    };
    for (const Case& c : cases) {
        forget();
        EXPECT_EQ(DeadPartitionStatusOf([&] { return CT_ClearDeadPartition(context(), 1, c.start, c.count); }), c.expected) << c.start;
        EXPECT_EQ(changes(), c.changes) << c.start;
    }
}

class DeadPartitionRemoval : public DeadPartitions {
protected:
    DeadPartitionRemoval()
    {
        // Drive 1: member 1 of a RAID 5 that the adapter marked dead, a dead
        // partition that is locked, and a healthy one.
        raid5 = set.add(Sim::AacPlacedPartition(0, 1, 4, 128, 1000).memberAt(1).deadMembers(0x2));
        set.add(Sim::AacPlacedPartition(0, 2, 1, 1128, 1000).notLive().lockedPartition());
        set.add(Sim::AacPlacedPartition(0, 3, 1, 2128, 1000));
        // Drive 2: a partition no longer in the running configuration.
        stale = set.add(Sim::AacPlacedPartition(1, 4, 1, 128, 1000).notLive());
        // Bit 1 is set in the map but this is member 0, whose own bit is 0x1, so the partition
        // does not count as dead.
        set.add(Sim::AacPlacedPartition(1, 5, 1, 1128, 1000).memberAt(0).deadMembers(0x2));
    }
    // Addresses are in bytes while the layout is in sectors: at(128, 1000) gives start 65536 and
    // size 512000.
    FSA_PARTITION at(uint64_t startSector, uint64_t sectorCount)
    {
        FSA_PARTITION address{};
        address.memberStart = startSector * 512;
        address.memberSize = sectorCount * 512;
        return address;
    }
    uint32_t raid5 = 0;
    uint32_t stale = 0;
};

TEST_F(DeadPartitionRemoval, ClearsTheUnlockedThenReportsTheLocked)
{
    forget();
    // Status 285 comes only after the RAID 5 partition has been cleared and the reconfigure sent,
    // so an error here does not mean that nothing changed.
    EXPECT_EQ(DeadPartitionStatusOf([&] { return CT_RemoveDeadPartitions(context(), 1, nullptr); }), 285);
    EXPECT_EQ(changes(), (Changes{{CtZeroPartitionEntry, raid5}, {CtReconfig, 0}}));

    // A partition not live in memory and on disk is dead; a dead bit of
    // another member is not this partition's.
    adapter->m_cacheValid = 0;
    forget();
    EXPECT_EQ(CT_RemoveDeadPartitions(context(), 2, nullptr), 1);
    EXPECT_EQ(changes(), (Changes{{CtZeroPartitionEntry, stale}, {CtReconfig, 0}}));
}

TEST_F(DeadPartitionRemoval, AnAddressNarrowsWhatIsCleared)
{
    const FSA_PARTITION elsewhere = at(5000, 1000);
    forget();
    // An address that matches no partition is no error: nothing is zeroed, but the reconfigure is
    // still sent.
    EXPECT_EQ(CT_RemoveDeadPartitions(context(), 2, &elsewhere), 1);
    EXPECT_EQ(changes(), (Changes{{CtReconfig, 0}}));

    const FSA_PARTITION exact = at(128, 1000);
    adapter->m_cacheValid = 0;
    forget();
    EXPECT_EQ(CT_RemoveDeadPartitions(context(), 2, &exact), 1);
    EXPECT_EQ(changes(), (Changes{{CtZeroPartitionEntry, stale}, {CtReconfig, 0}}));
}

TEST_F(DeadPartitionRemoval, DriveWithoutPartitionTableChangesNothing)
{
    // Both partitions added below have their own dead bit set, 0x1 for member 0 and 0x4 for member
    // 2, so they would qualify for clearing if the drive were accepted.
    const uint32_t bare = set.addDrive(7, false);
    set.add(Sim::AacPlacedPartition(bare, 6, 4, 128, 1000).memberAt(0).deadMembers(0x1).memoryOnly());
    set.add(Sim::AacPlacedPartition(bare, 7, 4, 1128, 1000).memberAt(2).deadMembers(0x4).memoryOnly());
    forget();
    EXPECT_EQ(DeadPartitionStatusOf([&] { return CT_RemoveDeadPartitions(context(), 7, nullptr); }), 28);
    EXPECT_EQ(changes(), Changes{});
}

TEST_F(DeadPartitions, PartitionLimitCountsOwnAndSharedPartitions)
{
    adapter.adapter->setContainerHandler(2, CtGetContainerCount, [](const Sim::AacContainerRequest&) {
        Sim::AacContainerAnswer answer;
        answer.ctStatus = 64;
        answer.result1 = 6; // the adapter's partition capacity
        return answer;
    });
    for (uint16_t i = 0; i < 4; ++i) {
        Sim::AacPlacedPartition own(0, static_cast<uint16_t>(1 + i), 1, 128 + 100u * i, 100);
        set.add(i % 2 == 0 ? own : own.memoryOnly());
    }
    // Another adapter's partitions: counted only when known in memory and on disk.
    set.add(Sim::AacPlacedPartition(1, 9, 1, 128, 100).ownedBy(0x1234));
    set.add(Sim::AacPlacedPartition(1, 9, 1, 228, 100).ownedBy(0x1234).memoryOnly());

    // All four own partitions count, in memory only or not, plus one of the other adapter's, which
    // makes 5 of 6. Adding 1 just fits and adding 2 does not. With 0xFFFFFFFF a 32-bit sum would
    // wrap to 4 and pass, so the check must not be fooled by overflow.
    struct Case {
        uint32_t adding;
        FSA_STATUS expected;
    } const cases[] = {{0, 1}, {1, 1}, {2, 528}, {0xFFFFFFFF, 528}};
    for (const Case& c : cases)
        EXPECT_EQ(DeadPartitionStatusOf([&] { return CT_CheckMaxNumberOfPartitions(context(), c.adding); }), c.expected) << c.adding;
    EXPECT_EQ(changes(), Changes{});
}

} // namespace
