/*
 * Tests the requests that read and write what an adapter keeps about one logical drive: flags,
 * label, snapshots, cache settings and verify period. A simulated drive model answers by default,
 * and answer() or refuseVm() replaces its reply where a test needs a particular status or a failed
 * exchange. The checks cover what was sent, what reached the caller's buffers, and whether a
 * refusal is raised or returned, which differs from request to request. Several requests have
 * success statuses of their own, so the numbers cannot be carried from one to another.
 */
#include "fsaapi/ctrequests/logical/CtDriveRecordRequests.h"
#include "fsaapi/ctrequests/adapter/CtVerifyRequests.h"
#include "tests/fsaapi/CtRequestFixture.h"
#include "simulator/aac/logical/AacLogicalDriveCommands.h"
#include "simulator/kernel/SimBytes.h"

#include <cstring>

namespace {

// Drive 3 exists in the model from the start and drive 9 does not, so requests to 9 exercise the
// refusals for a missing drive.
class CtDriveRecordRequestsTest : public CtRequestFixture {
protected:
    void SetUp() override
    {
        drives = Sim::AacLogicalDriveModel::install(*adapter.adapter);
        drives->drives[3] = {};
    }
    // Assigns the whole option word, so any other option bit set before is cleared as well. The
    // bit decides whether the adapter counts its verify setting in days.
    void countDays(bool on) { context()->m_generalInfo.fsaSupportedOptions2 = on ? 1u << FSA_OPT2_VERIFY_DAYS : 0; }

    std::shared_ptr<Sim::AacLogicalDriveModel> drives;
};

TEST_F(CtDriveRecordRequestsTest, UserFlagsAndTheDumpMark)
{
    CT_WriteUserFlags(context(), 3, 0x8001);
    uint16_t flags = 0;
    CT_ReadUserFlags(context(), 3, &flags);
    EXPECT_EQ(flags, 0x8001);
    // The mark is added by reading the flags and writing them back: 0x8001 becomes 0x8003, and the
    // bits already set must survive.
    CT_SetDumpContainerFlag(context(), 3);
    EXPECT_EQ(drives->drives[3].userFlags, 0x8003);
    EXPECT_EQ(raised([&] { CT_WriteUserFlags(context(), 9, 1); }), 182);

    // The flags of a refused read still reach the caller.
    answer(CT_READ_USER_FLAGS, 5, {}, 0x12345);
    EXPECT_EQ(raised([&] { CT_ReadUserFlags(context(), 3, &flags); }), 181);
    EXPECT_EQ(flags, 0x2345);
    // The log is cleared because the earlier calls did write flags. With the read still refused,
    // the dump mark must stop there; going on would write back flags taken from a refused read.
    adapter.adapter->clearRequests();
    EXPECT_EQ(raised([&] { CT_SetDumpContainerFlag(context(), 3); }), 181);
    EXPECT_TRUE(sent(CT_WRITE_USER_FLAGS).empty());
}

TEST_F(CtDriveRecordRequestsTest, LabelsRoundTripAndRefusalsAreReturned)
{
    unsigned char label[CT_LABEL_SIZE] = {};
    // The label is handled as CT_LABEL_SIZE raw bytes and need not end in a zero, so it is
    // compared with memcmp and not as a string.
    std::memcpy(label, "boot volume 0001", CT_LABEL_SIZE);
    EXPECT_EQ(CT_SetName(context(), 3, label), FSA_STS_SUCCESS);
    EXPECT_EQ(sentOnce(CT_WRITE_NAME).data.size() >= CT_LABEL_SIZE, true);
    unsigned char back[CT_LABEL_SIZE] = {};
    EXPECT_EQ(CT_GetName(context(), 3, back), FSA_STS_SUCCESS);
    EXPECT_EQ(std::memcmp(back, label, CT_LABEL_SIZE), 0);
    EXPECT_EQ(CT_GetName(context(), 9, back), 349);
    EXPECT_EQ(CT_SetName(context(), 9, label), 348);
    // A refusal by the drive comes back as a return value, but a failed exchange is raised, so
    // callers have to handle both.
    refuseVm(CT_READ_NAME);
    EXPECT_EQ(raised([&] { CT_GetName(context(), 3, back); }), FSA_STS_CT_BAD_STATUS);
}

TEST_F(CtDriveRecordRequestsTest, SnapshotRequests)
{
    std::vector<unsigned char> info(FSA_SNAPSHOT_INFO_SIZE, 0x5C);
    // 262 is the success status here, and 261 is raised as 219.
    answer(CT_GET_SNAPSHOT_INFO, 262, info);
    FsaSnapshotInfo record;
    CT_GetSnapshotInfo(context(), 3, &record);
    EXPECT_EQ(record.bytes[FSA_SNAPSHOT_INFO_SIZE - 1], 0x5C);
    answer(CT_GET_SNAPSHOT_INFO, 261);
    EXPECT_EQ(raised([&] { CT_GetSnapshotInfo(context(), 3, &record); }), 219);

    // The cached configuration is marked valid first. Both refused removals must leave it valid,
    // since nothing changed on the adapter, and the accepted one, status 234, must drop it.
    trustCache();
    answer(CT_REMOVE_SNAPSHOT, 3);
    EXPECT_EQ(raised([&] { CT_RemoveSnapshot(context(), 3); }), 42);
    answer(CT_REMOVE_SNAPSHOT, 4);
    EXPECT_EQ(raised([&] { CT_RemoveSnapshot(context(), 3); }), 184);
    EXPECT_EQ(context()->m_cacheValid, 1u);
    answer(CT_REMOVE_SNAPSHOT, 234);
    CT_RemoveSnapshot(context(), 3);
    EXPECT_TRUE(cacheDropped());

    SnapshotMap map;
    // 378 and 379 are the refusals with a mapping here; 218 and 12 both count as success.
    const std::pair<uint32_t, FSA_STATUS> statuses[] = {{378, 175}, {379, 7}, {218, 1}, {12, 1}};
    for (const auto& [ct, expected] : statuses) {
        answer(CT_GET_SS_MAP_INFO, ct, std::vector<unsigned char>(SNAPSHOT_MAP_SIZE, 1));
        EXPECT_EQ(CT_GetSSMapInfo(context(), 3, &map), expected) << ct;
    }
    EXPECT_EQ(map.bytes[SNAPSHOT_MAP_SIZE - 1], 1);
}

TEST_F(CtDriveRecordRequestsTest, CacheRequests)
{
    answer(CT_TOSS_CACHE, 218, {}, 0x99);
    // The word travels both ways: 0x41 goes out as the second parameter and the adapter's 0x99
    // replaces it.
    uint32_t word = 0x41;
    EXPECT_EQ(CT_CacheToss(context(), 3, &word), FSA_STS_SUCCESS);
    EXPECT_EQ(sentOnce(CT_TOSS_CACHE).parameters[1], 0x41u);
    EXPECT_EQ(word, 0x99u);
    answer(CT_TOSS_CACHE, 1);
    EXPECT_EQ(CT_CacheToss(context(), 3, &word), 328);

    CacheSetCommand command{3, 1, 2, {}};
    // 264 is the success status of this request, while 218 is returned as the failure 321.
    answer(CT_CACHE_SET, 264);
    EXPECT_EQ(CT_UpdateCacheParms(context(), 3, &command), FSA_STS_SUCCESS);
    const auto set = sentOnce(CT_CACHE_SET);
    ASSERT_GE(set.data.size(), sizeof command);
    EXPECT_EQ(Sim::le32At(set.data.data(), 4), 1u);
    EXPECT_EQ(Sim::le32At(set.data.data(), 8), 2u);
    answer(CT_CACHE_SET, 218);
    EXPECT_EQ(CT_UpdateCacheParms(context(), 3, &command), 321);

    // Statistics land in the caller's buffer and never beyond the size asked.
    std::vector<unsigned char> stats(GLOBAL_CACHE_STATS_HEAD + GLOBAL_CACHE_STATS_RECORD * 2, 0xAB);
    // The adapter offers 400 bytes but 100 were asked for. Byte 99 is the last one written and
    // byte 100 keeps its 0xAB.
    answer(CT_CACHE_STAT, 218, std::vector<unsigned char>(400, 0x11));
    EXPECT_EQ(CT_GetGlobalCacheStats(context(), 0, 100, stats.data()), FSA_STS_SUCCESS);
    EXPECT_EQ(stats[99], 0x11);
    EXPECT_EQ(stats[100], 0xAB);
    answer(CT_CACHE_STAT, 1);
    EXPECT_EQ(CT_GetGlobalCacheStats(context(), 0, 100, stats.data()), 329);
    // A read the firmware refuses leaves none of the buffer's earlier
    // bytes in the size asked.
    answer(CT_CACHE_STAT, 218, std::vector<unsigned char>(400, 0x11));
    // This successful read fills the first 100 bytes with 0x11 again, so the zeros expected after
    // the refused read can come only from that call clearing them.
    EXPECT_EQ(CT_GetGlobalCacheStats(context(), 0, 100, stats.data()), FSA_STS_SUCCESS);
    refuseVm(CT_CACHE_STAT);
    EXPECT_ANY_THROW(CT_GetGlobalCacheStats(context(), 0, 100, stats.data()));
    EXPECT_EQ(std::vector<unsigned char>(stats.begin(), stats.begin() + 100), std::vector<unsigned char>(100, 0));
    EXPECT_EQ(stats[100], 0xAB);

    _FSA_BAD_STRIPE_ENTRY entry;
    answer(CT_GET_BST_INFO, 387);
    EXPECT_EQ(CT_GetBadStripeInfo(context(), 3, &entry), 7);
    // Status 5 is taken as success and the record is filled from the answer, while 387 is a bad
    // parameter. A failed exchange is returned here, not raised as it is for the label.
    answer(CT_GET_BST_INFO, 5, {1, 0, 0, 0, 2, 0, 0, 0});
    EXPECT_EQ(CT_GetBadStripeInfo(context(), 3, &entry), FSA_STS_SUCCESS);
    EXPECT_EQ(entry.word0, 1u);
    EXPECT_EQ(entry.word1, 2u);
    refuseVm(CT_GET_BST_INFO);
    EXPECT_EQ(CT_GetBadStripeInfo(context(), 3, &entry), FSA_STS_CT_BAD_STATUS);
}

TEST_F(CtDriveRecordRequestsTest, VerifyPeriodReadsByAdapterKind)
{
    struct Case {
        bool days;
        uint32_t setting;
        uint32_t priority; // CT_VerifyGetPriority
        uint32_t period;   // CT_VerifyGetPriorityDays
    };
    // Without day counting a setting of 1 to 3 is a priority, so 45 reads as 0. With it, 1 to 3
    // still mean priorities and read as 30 to 10 days, while 45 is a plain number of days and has
    // no priority.
    const Case cases[] = {
        {false, 2, 2, 2}, {false, 45, 0, 0}, {true, 1, 1, 30}, {true, 3, 3, 10}, {true, 45, 0, 45}, {true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.days << "/" << c.setting);
        countDays(c.days);
        drives->verifyDelay = c.setting;
        FSA_BG_VERIFY_PRIORITY_TYPE priority = FSA_BG_VERIFY_PRIORITY_3;
        // 77 is not an expected result of any case, so a call that leaves the variable alone is
        // noticed.
        uint32_t period = 77;
        CT_VerifyGetPriority(context(), &priority);
        CT_VerifyGetPriorityDays(context(), &period);
        EXPECT_EQ(priority, c.priority);
        EXPECT_EQ(period, c.period);
    }

    // An adapter that does not know the request reports no period.
    drives->verifyDelaySupported = false;
    uint32_t period = 77;
    EXPECT_EQ(raised([&] { CT_VerifyGetPriorityDays(context(), &period); }), FSA_STS_SUCCESS);
    EXPECT_EQ(period, 0u);
    // The scripted answer takes the place of the model's, so the adapter now replies with a status
    // the request does not accept. That is raised as 520, unlike the unknown request above, which
    // is no error.
    answer(CT_GET_VERIFY_DELAY, 218, {}, 2);
    EXPECT_EQ(raised([&] { CT_VerifyGetPriorityDays(context(), &period); }), 520);
}

TEST_F(CtDriveRecordRequestsTest, VerifyPeriodWritesAreCheckedBeforeSending)
{
    struct Case {
        bool days;
        uint32_t value;
        FSA_STATUS raisedStatus;
        uint32_t sentValue; // when sent
    };
    // With day counting 10 to 365 go out as they are and priority 2 goes out as 20 days; 9 and 366
    // are just outside. Without it, 3 is sent unchanged and both 0 and 10 are refused.
    const Case cases[] = {
        {true, 9, 6, 0},      {true, 365, 1, 365}, {true, 10, 1, 10}, {true, 366, 6, 0}, {true, 2, 1, 20},
        {false, 3, 1, 3},     {false, 10, 6, 0},   {false, 0, 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.days << "/" << c.value);
        countDays(c.days);
        adapter.adapter->clearRequests();
        EXPECT_EQ(raised([&] { CT_VerifySetPriorityDays(context(), c.value); }), c.raisedStatus);
        if (c.raisedStatus == FSA_STS_SUCCESS) {
            EXPECT_EQ(sentOnce(CT_SET_VERIFY_DELAY).parameters[0], c.sentValue);
        } else {
            EXPECT_EQ(sentCount(), 0u);
        }
    }

    // The last case left day counting off, so these calls run in that mode. 4 is one past the
    // highest priority.
    EXPECT_EQ(raised([&] { CT_VerifySetPriority(context(), 4); }), 6);
    CT_VerifySetPriority(context(), 2);
    EXPECT_EQ(drives->verifyDelay, 2u);
    drives->verifyDelaySupported = false; // the adapter does not take the setting
    EXPECT_EQ(raised([&] { CT_VerifySetPriority(context(), 1); }), FSA_STS_SUCCESS);
    answer(CT_SET_VERIFY_DELAY, 5);
    EXPECT_EQ(raised([&] { CT_VerifySetPriority(context(), 1); }), 6);
}

TEST_F(CtDriveRecordRequestsTest, VerifyStartAndState)
{
    // The argument acts as a yes or no: 5 arrives at the drive model as 1.
    CT_StartContainerVerify(context(), 5);
    EXPECT_TRUE(drives->verifyRunning);
    EXPECT_EQ(drives->verifyFix, 1u);
    drives->drives.clear();
    EXPECT_EQ(raised([&] { CT_StartContainerVerify(context(), 0); }), FSA_STS_CONTAINER_NOT_FOUND);
    answer(CT_VERIFY_CONTAINER, 3);
    EXPECT_EQ(raised([&] { CT_StartContainerVerify(context(), 0); }), 504);

    // Bit 0 of the container options carries the answer; with bit 1 alone, 0x2, the task counts as
    // off.
    drives->containerOptions = 0x3;
    EXPECT_TRUE(CT_VerifyTaskOn(context()));
    drives->containerOptions = 0x2;
    EXPECT_FALSE(CT_VerifyTaskOn(context()));
    answer(CT_GET_CONTAINER_OPTION, 219);
    EXPECT_EQ(raised([&] { CT_VerifyTaskOn(context()); }), 520);
    // A failed exchange and an unexpected status both end in 520, so neither can be mistaken for a
    // task that is off.
    refuseVm(CT_GET_CONTAINER_OPTION);
    EXPECT_EQ(raised([&] { CT_VerifyTaskOn(context()); }), 520);
}

} // namespace
