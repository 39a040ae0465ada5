// The logical drives related to one drive, ending their copy, rebuild and
// morph tasks before a deletion, and the checks of a composite drive's
// source drives, against the simulated adapter.
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/logical/changes/CtEndApiTasks.h"
#include "fsaapi/logical/creation/CtRemoveSourceContainers.h"
#include "fsaapi/partitions/FsaPartitionRecords.h"
#include "tests/support/rigs/FsaTestAdapter.h"
#include "simulator/aac/logical/AacContainerInfo.h"
#include "simulator/aac/AacDiskNodes.h"
#include "simulator/aac/logical/AacLogicalDriveCommands.h"
#include "simulator/aac/jobs/AacJobService.h"
#include "simulator/aac/logical/AacPartitionTable.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Sim::AacPartitionRecord;
// This value goes into adapterSerial[0], the partition records and the drive addresses alike, so
// all three agree on which adapter they belong to.
constexpr uint32_t Owner = 0xC0FFEE;
// finished() picks out exactly these two request codes; a request with another code is not counted
// as ending a task.
constexpr uint32_t StopJob = 104;
constexpr uint32_t FinishJob = 110;

class ContainerRemovalTasksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        adapter.setLargeFibs(true);
        adapter->m_generalInfo.adapterSerial[0] = Owner;
        adapter->m_generalInfo.maxLogicalDriveMembers = 16;
        // This is the highest drive number, not a count: numbers 0 to 15 make the 16 drives set in
        // the next two lines.
        adapter->m_generalInfo.fsaMaxContainerNumber = 15;
        adapter->m_generalInfo.fsaMaxAccessibleContainers = 16;
        adapter.adapter->model().containerLimit = 16;
        Sim::AacPartitionSlice slice;
        slice.handle = 0x100;
        slice.sizeSectors = 100000;
        table->slices.push_back(slice);
        // Drives 1 and 2 on partitions of drive 0x100.
        drive(1, 1, {add(AacPartitionRecord::make(Owner, 0x100, 1, 1, 128, 100))});
        // Starts at 228 = 128 + 100, right behind drive 1's partition, so the two do not overlap
        // on the slice.
        drive(2, 1, {add(AacPartitionRecord::make(Owner, 0x100, 2, 1, 228, 100))});
        // Drive 5 stripes drives 1 and 2; it also lists a pass-through
        // device and a logical drive that is gone.
        drive(5, 3, {add(lower(1, 5)), add(lower(2, 5)), add(AacPartitionRecord::make(Owner, 3, 5, 8, 0, 100)),
                     add(lower(4, 5))});
    }
    // A member entry standing for logical drive `member` inside `owner`.
    static AacPartitionRecord lower(uint32_t member, uint16_t owner)
    {
        // The member's drive number takes the place that holds the disk handle 0x100 in a plain
        // partition record; type 3 is the type of the owning stripe.
        return AacPartitionRecord::make(Owner, member, owner, 3, 0, 100);
    }
    // Appends the record and returns its index, which is what a drive's member list holds. Records
    // are not removed during a test, so the indices stay good.
    uint32_t add(const AacPartitionRecord& record)
    {
        table->table.push_back(record);
        return static_cast<uint32_t>(table->table.size() - 1);
    }
    // Enters the drive in all three models that describe it: its type and members, its state, and
    // its extra information. The extras are returned by reference so that a test can fill in
    // further fields, as the morph test does with related.
    Sim::AacContainerExtras& drive(uint32_t number, uint32_t type, std::vector<uint32_t> members)
    {
        table->drives[number] = {type, std::move(members)};
        // The bare index expression is there for its side effect: it creates a default state entry
        // for the drive.
        states->drives[number];
        Sim::AacContainerExtras& extras = info->extras[number];
        extras.sizeSectors = 100;
        return extras;
    }
    std::vector<uint32_t> tree(uint32_t number)
    {
        // GetContainerTree fills a caller's array of fixed size and returns how many entries it
        // wrote; only those are copied, in their order.
        uint32_t list[CT_CONTAINER_TREE_MAX];
        const uint32_t count = GetContainerTree(adapter.context.get(), number, list);
        return std::vector<uint32_t>(list, list + count);
    }
    // The jobs asked to stop or finish, in order.
    std::vector<uint32_t> finished()
    {
        // Stop and finish requests go into one list, so the tests fix which jobs end and in what
        // order, but not by which of the two codes.
        std::vector<uint32_t> ids;
        for (const auto& request : jobs.requests())
            if (request.code == StopJob || request.code == FinishJob)
                ids.push_back(request.argument);
        return ids;
    }

    // The declaration order matters: each member is built from earlier ones (the adapter from the
    // kernel, the models from the adapter, info from table) and is destroyed before them.
    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel()};
    Sim::AacPartitionTable table{*adapter.adapter};
    std::shared_ptr<Sim::AacLogicalDriveModel> states = Sim::AacLogicalDriveModel::install(*adapter.adapter);
    Sim::AacContainerInfo info{*adapter.adapter, table};
    Sim::AacDiskDriver disks{*adapter.adapter};
    Sim::AacJobService jobs{*adapter.adapter};
};

TEST_F(ContainerRemovalTasksTest, TreesListExistingLowerDrivesThenTheDriveItself)
{
    // Entries 3 and 4 drop out: one is the pass-through device, the other names a drive that
    // table->drives does not hold.
    EXPECT_EQ(tree(5), (std::vector<uint32_t>{1, 2, 5}));
    EXPECT_EQ(tree(1), (std::vector<uint32_t>{1})) << "a drive of partitions only";
    EXPECT_EQ(tree(9), (std::vector<uint32_t>{9})) << "a drive that cannot be read";
}

TEST_F(ContainerRemovalTasksTest, CopyRebuildAndMorphTasksAreEndedAndWaitedFor)
{
    // The fields are job id, job type and drive number. On drive 1, types 300 and 302 are ended
    // and 101 is not, which gives 11 and 13.
    jobs.add({11, 300, 1});
    jobs.add({12, 101, 1}); // a verify keeps running
    jobs.add({13, 302, 1});
    jobs.add({14, 301, 2}); // another drive's task
    // Sleeping is counted by the simulated kernel, so the wait is measured as a difference: at
    // least 2,000,000 microseconds, or two seconds.
    const uint64_t before = sim.kernel().sleptMicroseconds();
    ASSERT_EQ(EndAllApiTasksOnContainer(adapter.context.get(), 1, 1), FSA_STS_SUCCESS);
    EXPECT_EQ(finished(), (std::vector<uint32_t>{11, 13}));
    EXPECT_GE(sim.kernel().sleptMicroseconds() - before, 2000000u);
}

TEST_F(ContainerRemovalTasksTest, AStripesTasksAndThoseOfItsLowerDrivesAreEnded)
{
    // Job 21 runs on a member and job 22 on the stripe itself. Both are found because the request
    // for drive 5 covers its whole tree.
    jobs.add({21, 301, 2});
    jobs.add({22, 300, 5});
    ASSERT_EQ(EndAllApiTasksOnContainer(adapter.context.get(), 5, 1), FSA_STS_SUCCESS);
    EXPECT_EQ(finished(), (std::vector<uint32_t>{21, 22}));
}

TEST_F(ContainerRemovalTasksTest, WithoutEndingOrForAMissingDriveNoTaskIsTouched)
{
    jobs.add({11, 300, 1});
    // The last argument decides whether tasks are ended; with 0 the call succeeds and job 11
    // stays.
    EXPECT_EQ(EndAllApiTasksOnContainer(adapter.context.get(), 1, 0), FSA_STS_SUCCESS);
    // A missing drive is reported by raising the status rather than returning it, hence the
    // wrapper.
    EXPECT_EQ(FsaRaisedStatus([&] { EndAllApiTasksOnContainer(adapter.context.get(), 9, 1); }),
              FSA_STS_CONTAINER_NOT_FOUND);
    EXPECT_TRUE(finished().empty());
}

TEST_F(ContainerRemovalTasksTest, SourceDrivesMustExistAndBeFreeOfJobsForAStripe)
{
    const tag_FSA_CONTAINER one{1, 0, Owner}, two{2, 0, Owner}, missing{9, 0, Owner};
    const tag_FSA_CONTAINER good[] = {one, two};
    // After the context come the type of the drive to be built (3 a stripe, 2 a mirror), the
    // number of sources and their list.
    EXPECT_EQ(VerifySourceContainers(adapter.context.get(), 3, 2, good), FSA_STS_SUCCESS);
    const tag_FSA_CONTAINER withMissing[] = {one, missing};
    // One bad source is enough to refuse the list, even behind a good one.
    EXPECT_EQ(VerifySourceContainers(adapter.context.get(), 2, 2, withMissing), FSA_STS_CONTAINER_NOT_VALID);
    const tag_FSA_CONTAINER stripe[] = {{5, 0, Owner}};
    EXPECT_EQ(VerifySourceContainers(adapter.context.get(), 2, 1, stripe), FSA_STS_CONTAINER_NOT_VALID)
        << "a drive built on logical drives";

    // Type 101 is the verify that ending tasks leaves alone, yet on drive 2 it is enough to bar
    // that drive from a stripe.
    jobs.add({31, 101, 2});
    EXPECT_EQ(VerifySourceContainers(adapter.context.get(), 2, 2, good), FSA_STS_SUCCESS) << "a mirror's source may run a job";
    EXPECT_EQ(VerifySourceContainers(adapter.context.get(), 3, 2, good), FSA_STS_CONTAINER_NOT_VALID);
}

TEST_F(ContainerRemovalTasksTest, AMorphingDrivesSourceDestinationAndItselfAreCovered)
{
    // The only member of drive 6 is a plain partition, so drives 1 and 2 can be reached only
    // through the related entries set below.
    Sim::AacContainerExtras& morph = drive(6, 7, {add(AacPartitionRecord::make(Owner, 0x100, 6, 7, 328, 100))});
    morph.related[0] = 1; // source
    morph.related[1] = 2; // destination
    // The jobs are added in the reverse of the expected order, so 43, 42, 41 shows that the drives
    // set the order: source 1, destination 2, then drive 6.
    jobs.add({41, 302, 6});
    jobs.add({42, 301, 2});
    jobs.add({43, 300, 1});
    ASSERT_EQ(EndAllApiTasksOnContainer(adapter.context.get(), 6, 1), FSA_STS_SUCCESS);
    EXPECT_EQ(finished(), (std::vector<uint32_t>{43, 42, 41}));
}

} // namespace
