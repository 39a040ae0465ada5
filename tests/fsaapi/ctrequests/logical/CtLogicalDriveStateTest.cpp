/*
 * Tests the requests that change the state of a logical drive: locks, read-only and offline,
 * checks, copies, moves, splits, mirrors and spares. Each request goes through a simulated adapter
 * whose drive model changes with it, so a test can look at the parameters sent as well as at the
 * effect on the drive. Scripted answers then supply statuses the model does not give by itself,
 * which pins down how each firmware status is translated. Requests that alter the set of drives
 * are also checked for whether they drop the cached configuration.
 */
#include "fsaapi/ctrequests/logical/CtFailoverRequests.h"
#include "fsaapi/ctrequests/logical/CtLogicalDriveState.h"
#include "fsaapi/ctrequests/logical/CtMirrorRequests.h"
#include "tests/fsaapi/CtRequestFixture.h"
#include "simulator/aac/logical/AacContainerMoves.h"
#include "simulator/aac/logical/AacLogicalDriveCommands.h"
#include "simulator/kernel/SimBytes.h"

#include <functional>

namespace {

// Each test starts with a plain drive 3, and higher numbers stay absent until a test adds them.
class CtLogicalDriveStateTest : public CtRequestFixture {
protected:
    void SetUp() override
    {
        drives = Sim::AacLogicalDriveModel::install(*adapter.adapter);
        drives->drives[3] = {};
    }
    // Looks the drive up with at(), which throws for a missing number. The plain index operator
    // would add an empty drive and hide that it was gone.
    Sim::AacLogicalDrive& drive(uint32_t number) { return drives->drives.at(number); }

    std::shared_ptr<Sim::AacLogicalDriveModel> drives;
};

using DriveRequest = std::function<void(FSAAPI_CONTEXT*, uint32_t)>;

TEST_F(CtLogicalDriveStateTest, StateRequestsReachTheDriveAndRaiseTheirOwnFailure)
{
    // One row per request: the subcommand it must send, the change to look for in the drive, and
    // the status raised when the drive does not exist. The flush has no lasting state to inspect,
    // so its check is null and is skipped.
    struct Case {
        const char* name;
        DriveRequest request;
        uint32_t subcommand;
        std::function<bool(const Sim::AacLogicalDrive&)> changed;
        FSA_STATUS refused;
    };
    const Case cases[] = {
        {"lock", CT_LockContainer, CT_LOCK_CONTAINER, [](const Sim::AacLogicalDrive& d) { return d.locked; }, 56},
        {"make read-only", CT_MakeReadOnly, CT_MAKE_READ_ONLY, [](const Sim::AacLogicalDrive& d) { return d.readOnly; }, 104},
        {"offline", CT_OfflineContainer, CT_CONTAINER_OFFLINE, [](const Sim::AacLogicalDrive& d) { return d.offline; }, 365},
        {"drain", CT_LockDrainContainer, CT_LOCK_DRAINIO, [](const Sim::AacLogicalDrive& d) { return d.locked; }, 41},
        {"flush", CT_FlushContainer, CT_FLUSH, nullptr, 41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The drive is replaced and the log cleared for each case, since the lock case leaves the
        // drive locked and the drain case looks at the same flag.
        drives->drives[3] = {};
        adapter.adapter->clearRequests();
        EXPECT_EQ(raised([&] { c.request(context(), 3); }), FSA_STS_SUCCESS);
        EXPECT_EQ(sentOnce(c.subcommand).parameters[0], 3u);
        if (c.changed) {
            EXPECT_TRUE(c.changed(drive(3)));
        }
        EXPECT_EQ(raised([&] { c.request(context(), 9); }), c.refused);
    }

    // The reverse requests undo the state.
    CT_LockContainer(context(), 3);
    CT_UnlockContainer(context(), 3);
    CT_MakeReadOnly(context(), 3);
    CT_MakeReadWrite(context(), 3);
    EXPECT_FALSE(drive(3).locked);
    EXPECT_FALSE(drive(3).readOnly);
    // The reverse requests have failure statuses of their own, 57 and 105, next to 56 and 104 for
    // the requests they undo.
    EXPECT_EQ(raised([&] { CT_UnlockContainer(context(), 9); }), 57);
    EXPECT_EQ(raised([&] { CT_MakeReadWrite(context(), 9); }), 105);

    // A failed exchange is raised as it came.
    refuseVm(CT_LOCK_CONTAINER);
    EXPECT_EQ(raised([&] { CT_LockContainer(context(), 3); }), FSA_STS_CT_BAD_STATUS);
}

TEST_F(CtLogicalDriveStateTest, ChecksAndScrubsMapTheirRefusalsApart)
{
    struct Case {
        const char* name;
        DriveRequest request;
        FSA_STATUS running, offline, missing;
    };
    const Case cases[] = {
        {"check", CT_CheckContainer, 364, 365, 366},
        {"check 2", CT_Check2Container, 364, 365, 366},
        {"scrub", CT_ScrubContainer, 96, 97, 98},
        {"scrub 2", CT_Scrub2Container, 96, 97, 98},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drives->drives[3] = {};
        EXPECT_EQ(raised([&] { c.request(context(), 3); }), FSA_STS_SUCCESS);
        // The first request leaves the drive marked as checking, so the same request again is
        // refused as already running.
        EXPECT_EQ(raised([&] { c.request(context(), 3); }), c.running);
        // The running mark has to go before the drive is taken offline; otherwise the refusal for
        // a running check could come first and the offline one would not be reached.
        drive(3).checking = false;
        drive(3).offline = true;
        EXPECT_EQ(raised([&] { c.request(context(), 3); }), c.offline);
        EXPECT_EQ(raised([&] { c.request(context(), 9); }), c.missing);
    }
    // 168 has no status of its own for the scrub and is raised as 41.
    answer(CT_SCRUB, 168);
    EXPECT_EQ(raised([&] { CT_ScrubContainer(context(), 3); }), 41);
}

TEST_F(CtLogicalDriveStateTest, CopyAndMorphRestart)
{
    drives->drives[4] = {};
    CT_Copy(context(), 3, 4);
    const auto copy = sentOnce(CT_COPY);
    EXPECT_EQ(copy.parameters[0], 3u);
    EXPECT_EQ(copy.parameters[1], 4u);
    // A missing source and a missing destination are both raised as 101, so the caller cannot tell
    // from the status which of the two is absent.
    EXPECT_EQ(raised([&] { CT_Copy(context(), 9, 4); }), 101); // no source
    EXPECT_EQ(raised([&] { CT_Copy(context(), 3, 9); }), 101); // no destination
    answer(CT_COPY, 5);
    EXPECT_EQ(raised([&] { CT_Copy(context(), 3, 4); }), 102);

    // 253 is the success status. 7 stands for a status without a mapping of its own and ends in
    // 323.
    const std::pair<uint32_t, FSA_STATUS> morph[] = {{253, 1},   {255, 324}, {256, 41},  {260, 91},
                                                     {261, 31},  {331, 496}, {332, 497}, {7, 323}};
    for (const auto& [ct, expected] : morph) {
        answer(CT_RESTART_MORPH, ct);
        EXPECT_EQ(raised([&] { CT_RestartMorph(context(), 3); }), expected) << ct;
    }
}

TEST_F(CtLogicalDriveStateTest, SetDeadFailsTheNamedPartition)
{
    CT_SetDead(context(), 3, 0x44);
    // The partition must arrive exactly once and unchanged; a missing drive is raised as 351.
    ASSERT_EQ(drive(3).deadPartitions.size(), 1u);
    EXPECT_EQ(drive(3).deadPartitions[0], 0x44u);
    EXPECT_EQ(raised([&] { CT_SetDead(context(), 9, 1); }), 351);
}

TEST_F(CtLogicalDriveStateTest, DestroyDropsTheCachedConfigurationEvenWhenRefused)
{
    trustCache();
    CT_DestroyContainer(context(), 3, 0x77, 1);
    EXPECT_EQ(drives->drives.count(3), 0u);
    const auto destroy = sentOnce(CT_DESTROY_CONTAINER);
    EXPECT_EQ(destroy.parameters[1], 0x77u);
    // The last argument is not passed through as it is: 1 goes out as 2, and 0 goes out as 0.
    EXPECT_EQ(destroy.parameters[2], 2u);
    EXPECT_TRUE(cacheDropped());

    // The first destroy dropped the cache, so it has to be marked valid again before the second
    // can show anything. The drive is gone by now, and even this refused request must drop the
    // cache.
    trustCache();
    EXPECT_EQ(raised([&] { CT_DestroyContainer(context(), 3, 0, 0); }), 42); // gone already
    EXPECT_EQ(sent(CT_DESTROY_CONTAINER).back().parameters[2], 0u);
    EXPECT_TRUE(cacheDropped());
    answer(CT_DESTROY_CONTAINER, 8);
    EXPECT_EQ(raised([&] { CT_DestroyContainer(context(), 3, 0, 0); }), 44);
}

TEST_F(CtLogicalDriveStateTest, MoveRenumbersAndDropsTheCacheOnlyOnSuccess)
{
    // The adapter's move, over a partition table that holds drive 3 too.
    Sim::AacPartitionTableModel table;
    table.drives[3] = {};
    Sim::AacAdapter* owner = adapter.adapter.get();
    const Sim::AacMovedModels models{&table, nullptr, drives.get(), nullptr};
    // The move has to be seen by both the partition table and the drive model, so a handler
    // spanning the two is installed. It captures the adapter pointer and the struct of model
    // pointers by value.
    owner->setContainerHandler(Sim::AacVmContainerConfig, CT_MOVE_CONTAINER,
                               [owner, models](const Sim::AacContainerRequest& request) {
                                   return Sim::moveContainer(*owner, models, request.parameters[0],
                                                             request.parameters[1]);
                               });
    trustCache();
    CT_MoveContainer(context(), 3, 5);
    EXPECT_EQ(drives->drives.count(5), 1u);
    EXPECT_EQ(drives->drives.count(3), 0u);
    EXPECT_TRUE(cacheDropped());

    trustCache();
    // Drive 3 has become drive 5, so the old number no longer names a source. Both refusals must
    // leave the cache valid, because a refused move changes nothing, in contrast to a refused
    // destroy.
    EXPECT_EQ(raised([&] { CT_MoveContainer(context(), 3, 6); }), FSA_STS_CONTAINER_NOT_FOUND); // CT status 60
    table.drives[6] = {};
    EXPECT_EQ(raised([&] { CT_MoveContainer(context(), 5, 6); }), 41); // 61: the number is taken
    EXPECT_EQ(context()->m_cacheValid, 1u);

    const std::pair<uint32_t, FSA_STATUS> others[] = {{3, 42}, {62, 11}, {63, 41}, {99, 43}};
    for (const auto& [ct, expected] : others) {
        // From here on the scripted status answers the move instead of the handler, so the drives
        // stay where they are.
        answer(CT_MOVE_CONTAINER, ct);
        EXPECT_EQ(raised([&] { CT_MoveContainer(context(), 5, 7); }), expected) << ct;
    }
}

TEST_F(CtLogicalDriveStateTest, EnableRaid5ReturnsItsStatusButRaisesBrokenExchanges)
{
    // 287 is success and 288 is returned as 404. A failed exchange is raised instead, so checking
    // the return value alone does not catch it.
    answer(CT_ENABLE_RAID5, 287);
    EXPECT_EQ(CT_EnableRaid5(context(), 3, 0x10), FSA_STS_SUCCESS);
    EXPECT_EQ(sentOnce(CT_ENABLE_RAID5).parameters[1], 0x10u);
    answer(CT_ENABLE_RAID5, 288);
    EXPECT_EQ(CT_EnableRaid5(context(), 3, 0), 404);
    refuseVm(CT_ENABLE_RAID5);
    EXPECT_EQ(raised([&] { CT_EnableRaid5(context(), 3, 0); }), FSA_STS_CT_BAD_STATUS);
}

TEST_F(CtLogicalDriveStateTest, SplitsMakeTheSecondHalfAndCarryTheSignature)
{
    using Split = void (*)(FSAAPI_CONTEXT*, uint32_t, uint32_t);
    const std::pair<Split, uint32_t> splits[] = {{CT_Split, CT_SPLIT}, {CT_SplitTwo, CT_SPLIT2}};
    for (const auto& [split, subcommand] : splits) {
        // The drives are built anew for each split, because the first round leaves drive 8 behind
        // and drive 3 no longer a mirror.
        drives->drives = {{3, {}}};
        drive(3).mirror = true;
        trustCache();
        split(context(), 3, 8);
        EXPECT_EQ(drives->drives.count(8), 1u);
        EXPECT_FALSE(drive(3).mirror);
        const auto request = sent(subcommand).back();
        EXPECT_EQ(request.parameters[1], 8u);
        EXPECT_EQ(request.parameters[2], CT_GetFakeSimSignature());
        EXPECT_TRUE(cacheDropped());
        // The init-capture makes an ordinary copy of the structured binding, because before C++20
        // a lambda could not capture the binding itself. Drive 3 exists but has lost its mirror,
        // which gives 54; drive 4 does not exist, which gives 42.
        EXPECT_EQ(raised([&, split = split] { split(context(), 3, 9); }), 54); // no longer a mirror
        EXPECT_EQ(raised([&, split = split] { split(context(), 4, 9); }), 42);
    }
    // Both kinds of split carry the same signature, so it does not change from one request to the
    // next.
    EXPECT_EQ(sent(CT_SPLIT).front().parameters[2], sent(CT_SPLIT2).front().parameters[2]);
}

TEST_F(CtLogicalDriveStateTest, UnmirrorAndMirrorDelay)
{
    drive(3).mirror = true;
    trustCache();
    CT_UnMirror(context(), 3);
    EXPECT_FALSE(drive(3).mirror);
    EXPECT_TRUE(cacheDropped());
    // The first call removed the mirror, so repeating it is refused with 51. A drive that does not
    // exist gives 42 instead.
    EXPECT_EQ(raised([&] { CT_UnMirror(context(), 3); }), 51);
    EXPECT_EQ(raised([&] { CT_UnMirror(context(), 9); }), 42);

    CT_SetMirrorDelay(context(), 3, 40);
    uint32_t delay = 0;
    CT_GetContainerDelay(context(), 3, &delay);
    EXPECT_EQ(delay, 40u);
    EXPECT_EQ(raised([&] { CT_SetMirrorDelay(context(), 9, 1); }), 41);
    // A missing drive is raised as 41 and any status like this 2, without a mapping here, as 44.
    answer(CT_MIRROR_DELAY, 2);
    EXPECT_EQ(raised([&] { CT_SetMirrorDelay(context(), 3, 1); }), 44);
}

TEST_F(CtLogicalDriveStateTest, SparesOfOneDrive)
{
    CT_AssignFailover(context(), 3, 0x21);
    CT_AssignFailover(context(), 3, 0x22);
    CT_ClearFailover(context(), 3, 0x21);
    const auto assign = sent(CT_ASSIGN_FAILOVER).front();
    // For a single drive the third parameter is the qualifier 2, in assigning and in clearing
    // alike. Reading the spares sends it as the second parameter.
    EXPECT_EQ(assign.parameters[1], 0x21u);
    EXPECT_EQ(assign.parameters[2], 2u);
    EXPECT_EQ(sentOnce(CT_CLEAR_FAILOVER).parameters[2], 2u);

    FailoverSlices slices;
    CT_GetFailover(context(), 3, &slices);
    EXPECT_EQ(sentOnce(CT_GET_FAILOVER_DATA).parameters[1], 2u);
    // The record starts with the number of spares, followed by their partitions. After two
    // assignments and the clearing of 0x21, one is left: 0x22.
    EXPECT_EQ(Sim::le32At(slices.bytes, 0), 1u);
    EXPECT_EQ(Sim::le32At(slices.bytes, 4), 0x22u);

    EXPECT_EQ(raised([&] { CT_GetFailover(context(), 9, &slices); }), 50);
    // Assigning and clearing share the refusal 49, while reading uses 50.
    EXPECT_EQ(raised([&] { CT_AssignFailover(context(), 9, 1); }), 49);
    EXPECT_EQ(raised([&] { CT_ClearFailover(context(), 9, 1); }), 49);
    answer(CT_ASSIGN_FAILOVER, 389);
    EXPECT_EQ(raised([&] { CT_AssignFailover(context(), 3, 1); }), 610);
}

TEST_F(CtLogicalDriveStateTest, SparesForAllDrivesFollowTheAdapterOption)
{
    // Without the option the all-drives value becomes 99, without qualifier.
    CT_AssignFailover(context(), CT_FAILOVER_ALL_CONTAINERS, 0x30);
    auto request = sentOnce(CT_ASSIGN_FAILOVER);
    EXPECT_EQ(request.parameters[0], 99u);
    EXPECT_EQ(request.parameters[2], 0u);
    EXPECT_EQ(drives->globalSpares.count(0x30), 1u);

    // Bit 4 tells that the adapter knows the all-drives value, which is then sent unchanged. The
    // spare assigned through 99 is cleared through this value, so both name the same global
    // spares.
    context()->m_generalInfo.fsaSupportedOptions2 = 1u << 4;
    CT_ClearFailover(context(), CT_FAILOVER_ALL_CONTAINERS, 0x30);
    request = sentOnce(CT_CLEAR_FAILOVER);
    EXPECT_EQ(request.parameters[0], CT_FAILOVER_ALL_CONTAINERS);
    EXPECT_EQ(request.parameters[2], 0u);
    EXPECT_TRUE(drives->globalSpares.empty());

    // 86 is accepted as success, and the qualifier is 0 for all drives as it is when assigning.
    answer(CT_GET_FAILOVER_DATA, 86);
    FailoverSlices slices;
    CT_GetFailover(context(), CT_FAILOVER_ALL_CONTAINERS, &slices);
    EXPECT_EQ(sentOnce(CT_GET_FAILOVER_DATA).parameters[1], 0u);

    // Logical drive 100 names none: nothing is sent.
    adapter.adapter->clearRequests();
    CT_ClearFailover(context(), CT_FAILOVER_NO_CONTAINER, 1);
    EXPECT_EQ(sentCount(), 0u);
}

TEST_F(CtLogicalDriveStateTest, AutomaticFailoverOption)
{
    CT_UseAutoFailover(context(), 1);
    // 7 is neither on nor off, so reading 1 shows that the value came from the adapter. Setting
    // and reading fail with separate statuses, 469 and 470.
    uint32_t value = 7;
    CT_GetAutoFailover(context(), &value);
    EXPECT_EQ(value, 1u);
    answer(CT_SET_FAILOVER_OPTION, 5);
    EXPECT_EQ(raised([&] { CT_UseAutoFailover(context(), 0); }), 469);
    answer(CT_GET_FAILOVER_OPTION, 5);
    EXPECT_EQ(raised([&] { CT_GetAutoFailover(context(), &value); }), 470);
}

TEST_F(CtLogicalDriveStateTest, RawReadsAndTheSpareEntriesOfASlice)
{
    std::vector<unsigned char> block(512);
    Sim::putLe32(block.data(), 0, 0x92755);
    Sim::putLe32(block.data(), 8, 0x1234);
    // Entries are 8 bytes and the first word of each decides. The words at 0, 16 and 400 carry one
    // of the two marks, the 0x1234 at 8 does not, so the count is 3. The entry at 400 shows that
    // the scan goes well past the first 64 bytes.
    Sim::putLe32(block.data(), 16, 0x1FA11FA1);
    Sim::putLe32(block.data(), 20, 0x92755); // second word of an entry: not counted
    Sim::putLe32(block.data(), 400, 0x92755);
    drives->blocks[{5, 2}] = block;

    unsigned char data[64] = {};
    EXPECT_TRUE(CT_ReadData(context(), data, sizeof data, 5, 2));
    EXPECT_EQ(Sim::le32At(data, 0), 0x92755u);
    const auto read = sentOnce(CT_READ_DATA);
    EXPECT_EQ(read.parameters[0], 5u);
    EXPECT_EQ(read.parameters[1], 2u);
    // No block is stored at 3, and the read reports this by returning false, without raising
    // anything.
    EXPECT_FALSE(CT_ReadData(context(), data, sizeof data, 5, 3));

    EXPECT_EQ(CT_GetSliceFailoverCount(context(), 5), 3u);
    EXPECT_EQ(CT_GetSliceFailoverCount(context(), 6), 0u); // unreadable
    refuseVm(CT_READ_DATA);
    EXPECT_FALSE(CT_ReadData(context(), data, sizeof data, 5, 2));
    // A failed exchange gives a count of 0 just like an unreadable block, so 0 does not prove that
    // the slice has no spares.
    EXPECT_EQ(CT_GetSliceFailoverCount(context(), 5), 0u);
}

} // namespace
