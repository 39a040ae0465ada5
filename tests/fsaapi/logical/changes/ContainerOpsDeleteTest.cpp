// Deleting a logical drive by operation code, end to end against the
// simulated adapter: the refusals made before anything is sent, the
// request that destroys the drive, and the host's disk removed only when
// the drive really went.
#include "fsaapi/logical/changes/FsaContainerOps.h"
#include "fsaapi/base/fib/FsaBytes.h"
#include "tests/fsaapi/ContainerOpsWorld.h"
#include "simulator/aac/jobs/AacJobService.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr uint32_t CtDestroyContainer = 17;
constexpr uint32_t CtZeroContainerSpace = 59;
constexpr uint32_t CtPartitionEntryZero = 14;
constexpr uint32_t CtReConfig = 34;
constexpr uint32_t BroadcastEvent = 107;
constexpr size_t MemberCountField = 56;

// Logical drive 1 is a RAID 0 on drives 1 and 2; logical drive 2 a simple
// drive on drive 3, which the host driver presents as a disk.
class ContainerOpsDelete : public ::testing::Test, protected ContainerOpsWorld {
protected:
    ContainerOpsDelete() : ContainerOpsWorld(3)
    {
        PlaceLogicalDrive(table, set, 1, 3, {0, 1}, 128, 1000);
        PlaceLogicalDrive(table, set, 2, 1, {2}, 128, 1000);
        presentDisk(2);
    }
    static tag_FSA_CONTAINER address(uint32_t n) { return {n, ContainerOpsUid(n), Serial}; }
    std::vector<Sim::AacContainerRequest> sent(uint32_t sub) const
    {
        return Sim::containerRequestsOf(*adapter.adapter, sub);
    }
    FSA_STATUS run(uint32_t n, uint32_t code)
    {
        const tag_FSA_CONTAINER drive = address(n);
        return FsaContainer(adapter.handle(), &drive, code, nullptr);
    }
};

TEST_F(ContainerOpsDelete, DeleteDestroysTheDriveByIdentifierAndRemovesItsDisk)
{
    ASSERT_EQ(run(2, 12), FSA_STS_SUCCESS);
    ASSERT_EQ(ops->destroyed.size(), 1u);
    EXPECT_EQ(ops->destroyed[0].identifier, ContainerOpsUid(2));
    EXPECT_TRUE(ops->destroyed[0].byUid);
    EXPECT_EQ(ops->destroyed[0].force, 0u);
    EXPECT_EQ(table->drives.count(2), 0u);
    // The disk's start is cleared first (the host sees a valid disk).
    ASSERT_EQ(ops->cleared.size(), 1u);
    EXPECT_EQ(ops->cleared[0], std::make_pair(2u, 64u));
    EXPECT_EQ(driver.deleted(), std::vector<uint32_t>{2});
}

TEST_F(ContainerOpsDelete, OlderFirmwareDestroysByNumberAfterAConflictCheck)
{
    adapter->m_generalInfo.firmwareRevision.major = 2;
    ASSERT_EQ(run(1, 13), FSA_STS_SUCCESS);
    ASSERT_EQ(ops->destroyed.size(), 1u);
    EXPECT_EQ(ops->destroyed[0].identifier, 1u);
    EXPECT_FALSE(ops->destroyed[0].byUid);
    EXPECT_EQ(ops->destroyed[0].force, 1u) << "operation 13 forces";
}

TEST_F(ContainerOpsDelete, ADriveInUseIsRefusedBeforeAnythingChanges)
{
    presentDisk(2, 1); // the host has the disk open
    struct Case {
        uint32_t code;
        FSA_STATUS expected;
    } const cases[] = {
        {10, 93},
        {11, 93},
        // Operation 12 does not ask about data, but the host will not let
        // an open disk go without force.
        {12, FSA_STS_UX_DISK_OPEN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(2, c.code), c.expected) << c.code;
    EXPECT_TRUE(sent(CtDestroyContainer).empty());
    EXPECT_TRUE(sent(CtZeroContainerSpace).empty());
    EXPECT_TRUE(driver.deleted().empty());
    EXPECT_EQ(table->drives.count(2), 1u);

    ASSERT_EQ(run(2, FSA_CO_DELETE_UNCONDITIONAL), FSA_STS_SUCCESS);
    EXPECT_EQ(driver.deleted(), std::vector<uint32_t>{2});
}

TEST_F(ContainerOpsDelete, ARefusedDestroyLeavesTheHostDiskInPlace)
{
    ops->refuseDestroy = 3;
    EXPECT_EQ(run(2, 12), 42);
    EXPECT_EQ(table->drives.count(2), 1u);
    EXPECT_TRUE(driver.deleted().empty()) << "the prepared removal is completed as failed";
}

TEST_F(ContainerOpsDelete, AHiddenDriveLeftAsPartitionsIsRemovedEntryByEntry)
{
    // Hidden drive 25 survives only as live partitions on drives 1 and 3;
    // it lies beyond the numbers the host driver presents.
    adapter->m_generalInfo.fsaMaxContainerNumber = 24;
    std::vector<uint32_t> entries;
    for (uint32_t slice : {0u, 2u}) {
        entries.push_back(set.add(Sim::AacPlacedPartition(slice, 25, 1, 5000, 1000)));
        table->table[entries.back()].u16(MemberCountField, 1);
    }
    table->partitionUids[25] = ContainerOpsUid(25);
    Sim::AacJobService jobs{*adapter.adapter};

    ASSERT_EQ(run(25, 12), FSA_STS_SUCCESS);
    EXPECT_EQ(ops->zeroedEntries, entries);
    EXPECT_TRUE(ops->destroyed.empty()) << "the controller has no drive 25 to destroy";
    EXPECT_EQ(sent(CtReConfig).size(), 1u);
    std::vector<uint32_t> events;
    for (const auto& request : jobs.requests())
        if (request.code == BroadcastEvent)
            events.push_back(FsaByteReader(request.payload.data(), request.payload.size()).u32(8));
    EXPECT_EQ(events, std::vector<uint32_t>{0x40000}) << "the host hears the drive went";
    // The other drives' partitions stay.
    EXPECT_EQ(table->drives.size(), 2u);
}

TEST_F(ContainerOpsDelete, AHiddenDriveWithoutIdentifierTakesOnlyItsOwnEntries)
{
    // Hidden drive 25 and drive 20 both survive only as live partitions
    // whose identifier reads as 0; deleting 25 must leave 20's entry.
    adapter->m_generalInfo.fsaMaxContainerNumber = 24;
    std::vector<uint32_t> own, other;
    for (uint32_t slice : {0u, 2u}) {
        own.push_back(set.add(Sim::AacPlacedPartition(slice, 25, 1, 5000, 1000)));
        table->table[own.back()].u16(MemberCountField, 1);
    }
    other.push_back(set.add(Sim::AacPlacedPartition(1, 20, 1, 5000, 1000)));
    table->table[other.back()].u16(MemberCountField, 1);
    table->partitionUids[25] = 0;
    table->partitionUids[20] = 0;
    Sim::AacJobService jobs{*adapter.adapter};

    const tag_FSA_CONTAINER drive{25, 0, Serial};
    ASSERT_EQ(FsaContainer(adapter.handle(), &drive, 12, nullptr), FSA_STS_SUCCESS);
    EXPECT_EQ(ops->zeroedEntries, own) << "drive 20's entry survives";
}

TEST_F(ContainerOpsDelete, MissingDrivesAndUnknownCodesSendNothing)
{
    EXPECT_EQ(run(7, 12), FSA_STS_CONTAINER_NOT_FOUND);
    for (uint32_t code : {24u, 31u, 0xFFFFFFFFu})
        EXPECT_EQ(run(2, code), 92) << code;
    EXPECT_TRUE(sent(CtDestroyContainer).empty());
    EXPECT_TRUE(sent(CtPartitionEntryZero).empty());
}

} // namespace
