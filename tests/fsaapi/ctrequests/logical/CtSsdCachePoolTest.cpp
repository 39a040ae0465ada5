/*
 * These tests drive the SSD cache pool calls and their neighbours (write cache, power management,
 * physical device operations, segment deletion) against a simulated adapter. A typical test sets
 * the adapter's option bits with options3, makes the call, and checks the status together with
 * what the pool model recorded or which requests went out. Results come back in two ways: some
 * calls return every status, others raise their failures, and those are wrapped in raised.
 * Scripted replies set through answer and refuseVm show how one CT status turns into different
 * results depending on the call.
 */
#include "fsaapi/ctrequests/adapter/CtPhysicalDeviceRequests.h"
#include "fsaapi/ctrequests/logical/CtPowerManagement.h"
#include "fsaapi/ctrequests/logical/CtSsdCachePool.h"
#include "tests/fsaapi/CtRequestFixture.h"
#include "tests/fsaapi/TestTimeZone.h"
#include "simulator/aac/logical/AacSsdCachePool.h"
#include "simulator/kernel/SimBytes.h"

#include <cstring>
#include <functional>

namespace {

class CtSsdCachePoolTest : public CtRequestFixture {
protected:
    void SetUp() override
    {
        pool = Sim::AacSsdCachePoolModel::install(*adapter.adapter);
        // Containers 1 and 2 and devices 0x10 to 0x12 are the only ones the model knows. The tests
        // use container 9 and devices 0x77 and 0x99 as unknown ones, so adding those here would
        // break the failure cases.
        pool->containers = {1, 2};
        pool->devices = {0x10, 0x11, 0x12};
    }
    // Takes bit positions, not masks: {4} gives the word 0x10. The word is replaced and not
    // merged, so options3({}) clears every bit and a later call drops the bits of an earlier one.
    // Positions must stay below 32.
    void options3(std::initializer_list<unsigned> bits)
    {
        uint32_t word = 0;
        for (unsigned bit : bits)
            word |= 1u << bit;
        context()->m_generalInfo.fsaSupportedOptions3 = word;
    }
    // Pool operations share one subcommand and differ in their first parameter, so that is what
    // gets filtered. The result holds copies in sending order, and at(0) on it throws when no such
    // operation was sent.
    std::vector<Sim::AacContainerRequest> poolOps(uint32_t operation) const
    {
        std::vector<Sim::AacContainerRequest> found;
        for (const auto& r : sent(CT_ITP_SUPPORT_RRC_POOL))
            if (r.parameters[0] == operation)
                found.push_back(r);
        return found;
    }

    // Works in both directions: tests fill its fields to decide what the adapter answers, and read
    // them to see what a call changed.
    std::shared_ptr<Sim::AacSsdCachePoolModel> pool;
};

TEST_F(CtSsdCachePoolTest, PoolChangesBelongToTheOlderGenerationOnly)
{
    const uint32_t handle = 0x10;
    const std::function<FSA_STATUS()> changes[] = {
        [&] { return CT_AddDriveToCachePool(context(), &handle, 1); },
        [&] { return CT_RemoveDriveFromCachePool(context(), &handle, 1); },
        [&] { return CT_ClearTembraPool(context()); },
        [&] { return CT_HasDirtyData(context()); },
    };
    // The first set carries both older bits as well as the newer one, which shows that
    // FSA_OPT3_TEMBRA_NEWER rules these calls out even beside bits that would allow them. The
    // second set is an adapter with none of the bits.
    for (const auto& bits : {std::initializer_list<unsigned>{FSA_OPT3_SSD_CACHE_POOL, FSA_OPT3_TEMBRA_WRITE_CACHE, FSA_OPT3_TEMBRA_NEWER},
                             std::initializer_list<unsigned>{}}) {
        options3(bits);
        for (const auto& change : changes)
            EXPECT_EQ(change(), FSA_STS_NOT_SUPPORTED);
    }
    // The refusal comes from the option word alone; eight calls leave no request behind.
    EXPECT_EQ(sentCount(), 0u);
}

TEST_F(CtSsdCachePoolTest, DrivesJoinAndLeaveThePool)
{
    // Pins the time zone so that the date stamps checked below do not depend on the machine
    // running the test.
    TestTimeZone utc("UTC");
    options3({FSA_OPT3_SSD_CACHE_POOL});
    const uint32_t handles[] = {0x10, 0x11, 0x12};
    EXPECT_EQ(CT_AddDriveToCachePool(context(), handles, 3), FSA_STS_SUCCESS);
    EXPECT_EQ(pool->pool, (std::vector<uint32_t>{0x10, 0x11, 0x12}));
    // The simulated clock stands at 1 January 2026, 00:00:00.
    EXPECT_EQ(pool->addStamp[0], 1u | 1u << 4);
    // 126 is 2026 counted from 1900, as struct tm counts years.
    EXPECT_EQ(pool->addStamp[1], 126u);
    const auto add = poolOps(TEMBRA_OP_ADD_DRIVES).at(0);
    ASSERT_GE(add.data.size(), 1032u); // the list travels whole, also in small FIBs
    EXPECT_EQ(add.data[0], 0);
    // The count sits at offset 4. The 1032 bytes are 8 bytes ahead of the list plus 256 handles of
    // 4 bytes, which is why 257 handles are refused further down.
    EXPECT_EQ(Sim::le32At(add.data.data(), 4), 3u);

    // 0x10 is already in the pool, so adding it again has its own result. Removing 0x11 a second
    // time, below, gives 638 in the same way.
    EXPECT_EQ(CT_AddDriveToCachePool(context(), handles, 1), 637);
    EXPECT_EQ(CT_RemoveDriveFromCachePool(context(), handles + 1, 1), FSA_STS_SUCCESS);
    EXPECT_EQ(pool->pool, (std::vector<uint32_t>{0x10, 0x12}));
    EXPECT_EQ(CT_RemoveDriveFromCachePool(context(), handles + 1, 1), 638);
    EXPECT_EQ(CT_ClearTembraPool(context()), FSA_STS_SUCCESS);
    EXPECT_TRUE(pool->pool.empty());
    // From here the CT status is scripted, to reach results the model's own state does not produce
    // at this point: 427 becomes 639, 422 becomes 630 and 420 becomes 628.
    answer(CT_ITP_SUPPORT_RRC_POOL, 427);
    EXPECT_EQ(CT_ClearTembraPool(context()), 639);
    answer(CT_ITP_SUPPORT_RRC_POOL, 422);
    EXPECT_EQ(CT_RemoveDriveFromCachePool(context(), handles, 1), 630);
    answer(CT_ITP_SUPPORT_RRC_POOL, 420);
    EXPECT_EQ(CT_AddDriveToCachePool(context(), handles, 1), 628);

    // More handles than a list holds are refused before anything is sent.
    adapter.adapter->clearRequests();
    std::vector<uint32_t> many(257, 0x10);
    EXPECT_EQ(CT_AddDriveToCachePool(context(), many.data(), 257), FSA_STS_BAD_PARAMETER);
    EXPECT_EQ(CT_AddDriveToCachePool(context(), nullptr, 2), FSA_STS_BAD_PARAMETER);
    EXPECT_EQ(sentCount(), 0u);
    // A request refused at the VM level is reported as FSA_STS_CT_BAD_STATUS and not as one of the
    // pool results.
    refuseVm(CT_ITP_SUPPORT_RRC_POOL);
    EXPECT_EQ(CT_AddDriveToCachePool(context(), handles, 1), FSA_STS_CT_BAD_STATUS);
}

TEST_F(CtSsdCachePoolTest, CachingDriveListEndsAtItsFirstZeroWithinTheRoomGiven)
{
    options3({FSA_OPT3_TEMBRA_NEWER});
    struct Case {
        std::vector<uint32_t> answered;
        FSA_STATUS result;
        uint32_t count;
    };
    // The room is four entries. A zero inside it ends the list with success, no zero within it
    // gives 643, and a list with nothing before its first zero gives 642 with a count of 0.
    const Case cases[] = {
        {{5, 7, 0, 0}, FSA_STS_SUCCESS, 2},
        // A list that fills the room gives the whole room.
        {{5, 7, 9, 11}, 643, 4},
        {{5, 7, 9, 11, 13, 15}, 643, 4}, // more than the room: cut to it
        {{0}, 642, 0},
        {{}, 642, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answered.size());
        pool->cachingContainers = c.answered;
        // sentOnce below looks for a single request, so those of the previous case have to go
        // first.
        adapter.adapter->clearRequests();
        uint32_t list[4] = {0xEE, 0xEE, 0xEE, 0xEE};
        uint32_t count = 4;
        EXPECT_EQ(CT_GetTembraContainerList(context(), list, &count), c.result);
        EXPECT_EQ(count, c.count);
        // The room travels in bytes in the low 16 bits: 4 entries of 4 bytes are 16.
        EXPECT_EQ(sentOnce(CT_ITP_SUPPORT_RRC_POOL).answerSize & 0xFFFF, 16u);
        if (c.count != 0) {
            EXPECT_EQ(list[1], 7u);
        }
    }
    uint32_t list[1];
    uint32_t count = 0;
    // No room at all gives the same result as an empty list.
    EXPECT_EQ(CT_GetTembraContainerList(context(), list, &count), 642);
    answer(CT_ITP_SUPPORT_RRC_POOL, 219);
    count = 1;
    EXPECT_EQ(CT_GetTembraContainerList(context(), list, &count), FSA_STS_FAILURE);
    options3({FSA_OPT3_SSD_CACHE_POOL});
    EXPECT_EQ(CT_GetTembraContainerList(context(), list, &count), FSA_STS_NOT_SUPPORTED);
}

TEST_F(CtSsdCachePoolTest, FeaturesAndBackgroundCheck)
{
    options3({FSA_OPT3_TEMBRA_NEWER});
    // The bytes are little-endian. 0x1F, 0x30 at the start read as 0x301F. The capacity is the
    // 64-bit value at offset 8, so 0x10 at index 12 is its fifth byte: 0x10 shifted left by 32 is
    // 0x1000000000.
    pool->features = {0x1F, 0x30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x10, 0, 0, 0};
    TembraFeatures features{};
    EXPECT_EQ(CT_GetTembraFeatures(context(), &features), FSA_STS_SUCCESS);
    EXPECT_EQ(features.word0, 0x301Fu);
    EXPECT_EQ(features.capacity, 0x1000000000ull);
    EXPECT_EQ(CT_GetTembraFeatures(context(), nullptr), 19);

    // Each pair is the CT status the model answers and the result expected from it. The
    // translation belongs to the call: 219 gives 92 here, while the container list call turns it
    // into FSA_STS_FAILURE.
    const std::pair<uint32_t, FSA_STATUS> checks[] = {{163, 1},   {166, 650}, {167, 651}, {169, 652}, {176, 649},
                                                      {218, 647}, {219, 92},  {431, 666}, {5, 667}};
    for (const auto& [ct, expected] : checks) {
        pool->bgCheckStatus = ct;
        EXPECT_EQ(CT_StartTembraBgCheck(context()), expected) << ct;
    }
    // A check started without naming a logical drive sends all ones in its place.
    EXPECT_EQ(poolOps(TEMBRA_OP_BG_CHECK).at(0).parameters[1], 0xFFFFFFFFu);

    answer(CT_ITP_SUPPORT_RRC_POOL, 5);
    EXPECT_EQ(CT_GetTembraFeatures(context(), &features), FSA_STS_FAILURE);
    options3({FSA_OPT3_SSD_CACHE_POOL, FSA_OPT3_TEMBRA_WRITE_CACHE});
    EXPECT_EQ(CT_GetTembraFeatures(context(), &features), FSA_STS_NOT_SUPPORTED);
    EXPECT_EQ(CT_StartTembraBgCheck(context()), FSA_STS_NOT_SUPPORTED);
}

TEST_F(CtSsdCachePoolTest, DirtyDataQueries)
{
    options3({FSA_OPT3_TEMBRA_WRITE_CACHE});
    EXPECT_EQ(CT_HasDirtyData(context(), 1), FSA_STS_SUCCESS);
    EXPECT_EQ(CT_HasDirtyData(context()), FSA_STS_SUCCESS);
    // With only container 2 dirty, asking for container 1 still succeeds, while asking for
    // container 2 or for the whole pool gives 640.
    pool->dirty = {2};
    EXPECT_EQ(CT_HasDirtyData(context(), 1), FSA_STS_SUCCESS);
    EXPECT_EQ(CT_HasDirtyData(context(), 2), 640);
    EXPECT_EQ(CT_HasDirtyData(context()), 640);
    EXPECT_EQ(CT_HasDirtyData(context(), 9), 641);
    EXPECT_EQ(poolOps(TEMBRA_OP_DIRTY_DATA).at(0).parameters[1], 1u);
    answer(CT_ITP_SUPPORT_RRC_POOL, 428);
    EXPECT_EQ(CT_HasDirtyData(context()), 639);

    // The per-drive query stays on the newer generation.
    options3({FSA_OPT3_TEMBRA_WRITE_CACHE, FSA_OPT3_TEMBRA_NEWER});
    // 639 instead of FSA_STS_NOT_SUPPORTED shows that the query got past the option check. The
    // form without a drive is refused under the newer bit, as the first test checks.
    EXPECT_EQ(CT_HasDirtyData(context(), 1), 639);
    options3({});
    EXPECT_EQ(CT_HasDirtyData(context(), 1), FSA_STS_NOT_SUPPORTED);
}

TEST_F(CtSsdCachePoolTest, WriteCacheSettingsByKind)
{
    options3({FSA_OPT3_TEMBRA_WRITE_CACHE});
    // Pairs of kind and the pool operation it is sent as. Kind 7 goes out as operation 8, just
    // like kind 2.
    const std::pair<uint32_t, uint32_t> kinds[] = {{1, 9}, {2, 8}, {3, 10}, {7, 8}};
    for (const auto& [kind, operation] : kinds) {
        EXPECT_EQ(CT_UpdateTembraWriteCacheSettings(context(), 2, kind, 0x40), FSA_STS_SUCCESS);
        // The model keys the setting by operation and container. The extra parentheses keep the
        // macro from splitting its argument at the comma inside the braces.
        EXPECT_EQ((pool->writeCache[{operation, 2}]), 0x40u) << kind;
    }

    // Every logical drive at once only for kind 1; kind 3 never takes all ones.
    adapter.adapter->clearRequests();
    EXPECT_EQ(CT_UpdateTembraWriteCacheSettings(context(), TEMBRA_ALL_CONTAINERS, 1, 5), FSA_STS_SUCCESS);
    EXPECT_EQ(sentCount(), 1u);
    for (uint32_t kind : {2u, 3u})
        EXPECT_EQ(raised([&] { CT_UpdateTembraWriteCacheSettings(context(), TEMBRA_ALL_CONTAINERS, kind, 5); }), 31);
    EXPECT_EQ(raised([&] { CT_UpdateTembraWriteCacheSettings(context(), 2, 3, 0xFFFFFFFF); }), 31);
    // Still the one request from the kind 1 call: the three refused calls raised 31 before sending
    // anything.
    EXPECT_EQ(sentCount(), 1u);

    EXPECT_EQ(raised([&] { CT_UpdateTembraWriteCacheSettings(context(), 9, 1, 0); }), 632);
    for (const auto& [ct, expected] : {std::pair<uint32_t, FSA_STATUS>{416, 634}, {418, 635}}) {
        answer(CT_ITP_SUPPORT_RRC_POOL, ct);
        EXPECT_EQ(raised([&] { CT_UpdateTembraWriteCacheSettings(context(), 2, 1, 0); }), expected);
    }
    refuseVm(CT_ITP_SUPPORT_RRC_POOL);
    EXPECT_EQ(raised([&] { CT_UpdateTembraWriteCacheSettings(context(), 2, 1, 0); }), FSA_STS_CT_BAD_STATUS);
    options3({FSA_OPT3_SSD_CACHE_POOL});
    // A missing option is raised as 31 here, where the pool calls return FSA_STS_NOT_SUPPORTED.
    EXPECT_EQ(raised([&] { CT_UpdateTembraWriteCacheSettings(context(), 2, 1, 0); }), 31);
}

TEST_F(CtSsdCachePoolTest, ItpCachingNeedsEitherPoolGeneration)
{
    // Each bit is tried alone, since either must be enough. The write cache bit alone is not, as
    // the end of the test shows.
    for (unsigned bit : {FSA_OPT3_SSD_CACHE_POOL, FSA_OPT3_TEMBRA_NEWER}) {
        options3({bit});
        CT_UpdateITPCacheSettings(context(), 1, 1);
        EXPECT_TRUE(pool->itpCaching[1]);
        CT_UpdateITPCacheSettings(context(), 1, 0);
        EXPECT_FALSE(pool->itpCaching[1]);
    }
    EXPECT_EQ(raised([&] { CT_UpdateITPCacheSettings(context(), 9, 1); }), 624);
    answer(CT_ITP_SUPPORT_RRC_POOL, 412);
    EXPECT_EQ(raised([&] { CT_UpdateITPCacheSettings(context(), 1, 1); }), 626);
    options3({FSA_OPT3_TEMBRA_WRITE_CACHE});
    EXPECT_EQ(raised([&] { CT_UpdateITPCacheSettings(context(), 1, 1); }), 31);
}

TEST_F(CtSsdCachePoolTest, PowerManagementSettingsTravelWhole)
{
    PM_CONFIG_DATA_S settings{};
    settings.version = 1;
    settings.enabled = 1;
    settings.timer1 = 30;
    settings.timer3 = 90;
    // A mark deep in the reserved bytes makes the comparison below notice settings that were cut
    // short or rebuilt from the named fields only.
    settings.reserved[427] = 0x7E;
    EXPECT_EQ(CT_SetPowerManagement(context(), 1, &settings), FSA_STS_NOT_SUPPORTED);
    EXPECT_EQ(sentCount(), 0u);

    options3({FSA_OPT3_POWER_MANAGEMENT});
    EXPECT_EQ(CT_SetPowerManagement(context(), 1, &settings), FSA_STS_SUCCESS);
    const auto request = sentOnce(CT_PM_CONFIGURATION);
    EXPECT_EQ(request.parameters[0], 2u);
    EXPECT_EQ(request.parameters[1], 1u);
    // Stops the test before memcmp could read past the end of a shorter block.
    ASSERT_GE(pool->powerSettings[1].size(), sizeof settings);
    EXPECT_EQ(std::memcmp(pool->powerSettings[1].data(), &settings, sizeof settings), 0);

    EXPECT_EQ(CT_SetPowerManagement(context(), 9, &settings), 92);
    const std::pair<uint32_t, FSA_STATUS> others[] = {{12, 11}, {13, 37}};
    for (const auto& [ct, expected] : others) {
        answer(CT_PM_CONFIGURATION, ct);
        EXPECT_EQ(CT_SetPowerManagement(context(), 1, &settings), expected);
    }
    refuseVm(CT_PM_CONFIGURATION);
    // A refused VM call gives 37, the same result as CT status 13 above.
    EXPECT_EQ(CT_SetPowerManagement(context(), 1, &settings), 37);
    EXPECT_EQ(CT_SetPowerManagement(context(), 1, nullptr), FSA_STS_BAD_PARAMETER);
}

TEST_F(CtSsdCachePoolTest, PhysicalDeviceOperationGivesBackTheDevicesHandled)
{
    uint32_t handles[4] = {0x10, 0x99, 0x12, 0};
    uint32_t count = 3;
    // The list is both input and output. 0x99 is unknown and drops out, so {0x10, 0x99, 0x12} with
    // count 3 comes back as {0x10, 0x12} with count 2.
    EXPECT_EQ(CT_QorIoPhyDevOp(context(), QORIO_PHYDEV_PROTECT, handles, &count, 0), FSA_STS_SUCCESS);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(handles[0], 0x10u);
    EXPECT_EQ(handles[1], 0x12u);
    EXPECT_EQ(pool->protectedDevices, (std::set<uint32_t>{0x10, 0x12}));
    const auto request = sentOnce(CT_PHYDEV_OPERATION);
    EXPECT_EQ(request.data.at(0), 1);
    EXPECT_EQ(request.data.at(1), QORIO_PHYDEV_PROTECT);

    // Every device: three handled, room for two leaves the list as it was.
    uint32_t room[2] = {0xAA, 0xBB};
    count = 2;
    EXPECT_EQ(CT_QorIoPhyDevOp(context(), QORIO_PHYDEV_UNPROTECT, room, &count, 1), 5);
    EXPECT_EQ(room[0], 0xAAu);
    EXPECT_EQ(count, 2u);
    // With the last argument set, the count word at offset 4 is all ones and the operation covers
    // every device, whatever the caller's list holds.
    EXPECT_EQ(Sim::le32At(sent(CT_PHYDEV_OPERATION).back().data.data(), 4), 0xFFFFFFFFu);
    // The count goes in as room and comes out as devices handled, so it is set again before each
    // call that depends on it.
    count = 4;
    EXPECT_EQ(CT_QorIoPhyDevOp(context(), QORIO_PHYDEV_UNPROTECT, handles, &count, 1), FSA_STS_SUCCESS);
    EXPECT_EQ(count, 3u);
    EXPECT_TRUE(pool->protectedDevices.empty());

    handles[0] = 0x77;
    count = 1;
    EXPECT_EQ(CT_QorIoPhyDevOp(context(), QORIO_PHYDEV_PROTECT, handles, &count, 0), FSA_STS_FAILURE); // 226
    count = 257;
    std::vector<uint32_t> many(257);
    EXPECT_EQ(CT_QorIoPhyDevOp(context(), QORIO_PHYDEV_PROTECT, many.data(), &count, 0), FSA_STS_BAD_PARAMETER);

    // A broken answer that claims more devices than a list holds.
    std::vector<unsigned char> broken(1032);
    Sim::putLe32(broken.data(), 4, 300);
    // Status 218 lets the answer through to the count check, where 300 exceeds the 256 handles of
    // a list. Status 5 below already fails on the status itself.
    answer(CT_PHYDEV_OPERATION, 218, broken);
    count = 4;
    EXPECT_EQ(CT_QorIoPhyDevOp(context(), QORIO_PHYDEV_PROTECT, handles, &count, 1), FSA_STS_CT_BAD_RESPONSE);
    answer(CT_PHYDEV_OPERATION, 5);
    EXPECT_EQ(CT_QorIoPhyDevOp(context(), QORIO_PHYDEV_PROTECT, handles, &count, 1), FSA_STS_CT_BAD_STATUS);
}

TEST_F(CtSsdCachePoolTest, SegmentDeletion)
{
    // The second segment starts at 2 to the power of 32, a position that would be lost if it
    // passed through a 32-bit field. Each record takes 24 bytes.
    const QORIO_SEGMENT64_S segments[2] = {{0x10, 0, 2048, 4096}, {0x11, 0, 0x100000000ull, 8}};
    CT_DeletePartitions(context(), 2, segments);
    EXPECT_EQ(sentOnce(CT_DELETE_SEGMENTS).parameters[0], 2u);
    ASSERT_EQ(pool->deletedSegments.size(), 2u);
    EXPECT_EQ(std::memcmp(pool->deletedSegments[1].data(), &segments[1], 24), 0);

    // 83 records of 24 bytes would be 1992 bytes, more than the call agrees to send.
    std::vector<QORIO_SEGMENT64_S> many(83);
    EXPECT_EQ(raised([&] { CT_DeletePartitions(context(), 83, many.data()); }), FSA_STS_BAD_PARAMETER);
    answer(CT_DELETE_SEGMENTS, 219);
    EXPECT_EQ(raised([&] { CT_DeletePartitions(context(), 2, segments); }), 14);
}

} // namespace
