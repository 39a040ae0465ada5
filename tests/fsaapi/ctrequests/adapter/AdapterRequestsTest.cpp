/*
 * Checks the functions that send container commands to the adapter: what they put in a request,
 * how they turn the reply's status word into a result or a raised status, and what they change in
 * the context. A test sets a reply with answer(), makes the call, and reads the recorded requests
 * with sent(); raised() gives the status the call ended with, 1 for success. A reply serves
 * repeated requests until another answer() for that command replaces it. The log position belongs
 * to the process and outlives a test, so the test that changes it must put it back.
 */
#include "fsaapi/ctrequests/adapter/CtAdapterRequests.h"
#include "fsaapi/ctrequests/adapter/CtAlarmRequests.h"
#include "fsaapi/ctrequests/adapter/CtConfigRequests.h"
#include "fsaapi/ctrequests/logical/CtContainerRecord.h"
#include "fsaapi/ctrequests/adapter/CtLogRequests.h"
#include "fsaapi/ctrequests/exchange/CtSendReceiveFib.h"
#include "fsaapi/ctrequests/adapter/CtSoftwareSector.h"
#include "tests/fsaapi/CtRequestFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class AdapterRequestsTest : public CtRequestFixture {};

TEST_F(AdapterRequestsTest, ContainerRecordNewestFirstAndTheOlderAnswerWidened)
{
    std::vector<unsigned char> old(CT_CONTAINER_RECORD_OLD_SIZE);
    // The fields get different values, so one copied to the wrong place in the wider record shows
    // up.
    Sim::Aac::Bytes o(old);
    o.u32(0, 2);          // members
    o.u32(4, 0x1000);     // 32-bit size
    o.u32(8, 0xF1);       // flags
    o.u32(12, 0x33);      // first member
    o.u32(140, 0xAB);     // flag bytes
    o.u32(144, 128);      // chunk size
    answer(CT_GET_CONTAINER_INFO, 0, {}, 0, 22); // the newer form is not understood (37)
    answer(CT_GET_CONTAINER_INFO_OLD, CT_TYPE_MIRROR, old);
    cttype record;
    uint32_t type = 0;
    // The refusal of the newer form must stay hidden: the call goes on to the older request and
    // succeeds. The reply's status word carries the drive type.
    ASSERT_TRUE(CT_GetContainer(context(), 3, &record, &type));
    EXPECT_EQ(type, CT_TYPE_MIRROR);
    EXPECT_EQ(record.memberCount(), 2u);
    EXPECT_EQ(record.sizeBlocks(), 0x1000u);
    EXPECT_EQ(record.reader().u32(CTTYPE_FLAGS), 0xF1u);
    EXPECT_EQ(record.reader().u32(CTTYPE_FLAG_BYTES), 0xABu);
    EXPECT_EQ(record.member(0), 0x33u);
    EXPECT_EQ(record.reader().u32(CTTYPE_CHUNK_SIZE), 128u);
    EXPECT_EQ(sent(CT_GET_CONTAINER_INFO_OLD).at(0).parameters[0], 3u);
    // The size is in bytes: 0x1000 blocks of 512 make 2 MiB.
    EXPECT_EQ(CT_GetContainerSize(context(), 3), 0x1000u * 512u);

    // With the newer layouts the older request is never sent.
    context()->m_generalInfo.fsaSupportedOptions2 = 1u << FSA_OPT2_EXTENDED_OPTIONS;
    // The older request was sent above, so the record must be emptied before its absence can be
    // tested. The newer one still answers with the failure, now with nothing to fall back on.
    adapter.adapter->clearRequests();
    EXPECT_FALSE(CT_GetContainer(context(), 3, &record, &type));
    EXPECT_TRUE(sent(CT_GET_CONTAINER_INFO_OLD).empty());
    EXPECT_EQ(raised([&] { CT_GetContainerSize(context(), 3); }), FSA_STS_CONTAINER_NOT_FOUND);

    // A snapshot kind without members still exists; another type does not.
    answer(CT_GET_CONTAINER_INFO, CT_TYPE_SNAPSHOT_B, std::vector<unsigned char>(CT_CONTAINER_RECORD_SIZE));
    // The zeroed record has a member count of 0, so the type alone decides whether the drive
    // exists.
    EXPECT_TRUE(CT_GetContainer(context(), 4, &record, &type));
    answer(CT_GET_CONTAINER_INFO, CT_TYPE_STRIPE, std::vector<unsigned char>(CT_CONTAINER_RECORD_SIZE));
    EXPECT_FALSE(CT_GetContainer(context(), 4, &record, &type));
}

TEST_F(AdapterRequestsTest, BootRecordReadableUnreadableOrWithoutTable)
{
    std::vector<unsigned char> withCookie(48);
    // The cookie in the first word decides between 1 and 0 once status 132 says the sector was
    // read.
    Sim::Aac::Bytes(withCookie).u32(0, FSA_SLICE_MBR_COOKIE);
    answer(CT_READ_MBR, 132, withCookie);
    EXPECT_EQ(CT_MbrExists(context(), 1), 1);
    answer(CT_READ_MBR, 132, std::vector<unsigned char>(48));
    EXPECT_EQ(CT_MbrExists(context(), 1), 0);
    answer(CT_READ_MBR, 133);
    EXPECT_EQ(CT_MbrExists(context(), 1), 2);
    // A request that fails outright is not raised; it gives the same 2 as status 133, so callers
    // cannot tell the two apart.
    adapter.adapter->failFib(ContainerCommand, EIO, 1);
    EXPECT_EQ(CT_MbrExists(context(), 1), 2);
}

TEST_F(AdapterRequestsTest, ReadWriteOpenIsAnnouncedOnceAndOnlyForWritingModes)
{
    CT_UpdateEvents(context());
    CT_UpdateEvents(context());
    EXPECT_EQ(sent(CT_OPEN_READ_WRITE).size(), 1u);
    for (FSA_ACCESS access : {FSA_ACC_READ_ONLY, FSA_ACC_LL_READ_ONLY, FSA_ACC_UTILITY}) {
        // Each mode gets its own adapter and context, so the announcement made above cannot be
        // what keeps these silent.
        FsaTestAdapter other(sim.kernel(), access);
        CT_UpdateEvents(other.context.get());
        EXPECT_TRUE(other.adapter->containerRequests().empty()) << access;
    }
}

TEST_F(AdapterRequestsTest, CandidateSpareRebuildsASectorWithoutItsTag)
{
    context()->m_generalInfo.fsaSupportedOptions2 = 1u << FSA_OPT2_SW_METADATA;
    // The 0xEE filler carries no tag. Any of it left in the written sector would break the
    // comparison below, which proves that the sector is rebuilt from zeros and not patched.
    answer(CT_READ_SW_SECTOR, 218, std::vector<unsigned char>(384, 0xEE));
    answer(CT_WRITE_SW_SECTOR, 218);
    CT_SetCandidateSpare(context(), 0x20005);
    const auto writes = sent(CT_WRITE_SW_SECTOR);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].parameters[0], 0x20005u);
    EXPECT_EQ(writes[0].parameters[1], 384u);
    std::vector<unsigned char> expected(384);
    // Eleven characters and the terminator fill bytes 0 to 11, so the first number follows at 12.
    std::memcpy(expected.data(), "RiRaDeZaD:)", 12);
    Sim::Aac::Bytes e(expected);
    e.u32(12, 1);
    e.u32(16, 4);
    e.u32(20, 1);
    EXPECT_EQ(std::vector<unsigned char>(writes[0].data.begin(), writes[0].data.begin() + 384), expected);

    // Without the option nothing is sent.
    context()->m_generalInfo.fsaSupportedOptions2 = 0;
    // Dropping the earlier read and write lets the last check show that not even the read is sent.
    adapter.adapter->clearRequests();
    EXPECT_EQ(raised([&] { CT_SetCandidateSpare(context(), 1); }), FSA_STS_NOT_SUPPORTED);
    EXPECT_TRUE(adapter.adapter->containerRequests().empty());
}

TEST_F(AdapterRequestsTest, StatusWordsMapToTheirFailures)
{
    context()->m_generalInfo.fsaSupportedOptions2 = 1u << FSA_OPT2_SW_METADATA;
    struct Row {
        uint32_t ctStatus;
        FSA_STATUS sector, deviceCache, pause;
    };
    // A status word has no meaning of its own; it depends on the command. 218 is success for the
    // sector and the cache policy but failure 115 for the pause, whose success is 173, and 350
    // becomes 6 for one and 701 for another.
    const Row rows[] = {
        {218, 1, 1, 115}, {219, 12, 12, 115}, {226, 31, 31, 115},
        {350, 6, 701, 115}, {351, 6, 701, 115}, {173, 37, 37, 1},
        {432, 37, 37, 669},
    };
    FSAAPI_SW_METADATA sector;
    for (const Row& row : rows) {
        answer(CT_READ_SW_SECTOR, row.ctStatus);
        answer(CT_SET_DEVICE_CACHE_POLICY, row.ctStatus);
        answer(CT_PAUSE_IO, row.ctStatus);
        EXPECT_EQ(raised([&] { CT_ReadSWSector(context(), 1, &sector); }), row.sector) << row.ctStatus;
        EXPECT_EQ(raised([&] { CT_SetDeviceCachePolicy(context(), 1, 1); }), row.deviceCache) << row.ctStatus;
        EXPECT_EQ(raised([&] { CT_PauseIo(context(), 1, 2, 3); }), row.pause) << row.ctStatus;
    }
    // Alarm commands answer with a small numbering of their own, in which 1 is success.
    const std::pair<uint32_t, FSA_STATUS> alarm[] = {{1, 1}, {2, 7}, {3, 605}, {4, 604}, {5, 6}};
    _ALARM_INFO info{};
    for (const auto& [ct, status] : alarm) {
        answer(CT_ALARM_SET_STATE, ct);
        EXPECT_EQ(raised([&] { CT_AlarmCmdIn(context(), CT_ALARM_SET_STATE, &info); }), status) << ct;
    }
    // The reading form does not share the table above: 3 gives 605 when setting the state but the
    // general failure here.
    answer(CT_ALARM_GET_STATE, 3);
    EXPECT_EQ(raised([&] { CT_AlarmCmdOut(context(), CT_ALARM_GET_STATE, &info); }), FSA_STS_FAILURE);
}

TEST_F(AdapterRequestsTest, CachePolicyFlagsAndReleaseDropsTheCache)
{
    answer(CT_SET_CONTROLLER_DEVICE_CACHE_POLICY, 218);
    CT_SetControllerDeviceCachePolicy(context(), 1, 1);
    CT_SetControllerDeviceCachePolicy(context(), 0, 1);
    const auto sets = sent(CT_SET_CONTROLLER_DEVICE_CACHE_POLICY);
    ASSERT_EQ(sets.size(), 2u);
    // The first argument adds the value 2 to the flags: (1, 1) sends 3 and (0, 1) sends 1.
    EXPECT_EQ(sets[0].parameters[1], 3u);
    EXPECT_EQ(sets[1].parameters[1], 1u);

    // Starting at 9, a value the call never gives, exposes a call that leaves the result
    // unwritten. Settings 1 and 2 both read as enabled, and 3 is refused.
    uint32_t enabled = 9;
    for (uint32_t setting : {0u, 1u, 2u}) {
        answer(CT_GET_DEVICE_CACHE_POLICY, 218, {}, setting);
        CT_GetDeviceCachePolicy(context(), 7, &enabled);
        EXPECT_EQ(enabled, setting != 0 ? 1u : 0u);
    }
    answer(CT_GET_DEVICE_CACHE_POLICY, 218, {}, 3);
    EXPECT_EQ(raised([&] { CT_GetDeviceCachePolicy(context(), 7, &enabled); }), FSA_STS_CT_BAD_STATUS);

    // Set by hand so that a drop can be seen: 174 succeeds and keeps the cache, 175 succeeds and
    // drops it, and 176 is raised as 116.
    context()->m_cacheValid = 1;
    answer(CT_RELEASE_IO, 174);
    CT_ReleaseIo(context());
    EXPECT_EQ(context()->m_cacheValid, 1u);
    answer(CT_RELEASE_IO, 175);
    CT_ReleaseIo(context());
    EXPECT_EQ(context()->m_cacheValid, 0u);
    answer(CT_RELEASE_IO, 176);
    EXPECT_EQ(raised([&] { CT_ReleaseIo(context()); }), 116);
}

TEST_F(AdapterRequestsTest, NvLogEntryNeverWritesBeyondTheCallersSize)
{
    answer(CT_GET_HIST_LOG_ENTRY, 150, std::vector<unsigned char>(432, 0x5A));
    // Eight spare bytes follow the 64 offered. The reply holds 432 bytes of 0x5A, so entry[64]
    // still being 0 shows that the copy stopped at the caller's size.
    unsigned char entry[64 + 8];
    std::memset(entry, 0, sizeof entry);
    uint32_t p1 = 0, size = 64;
    CT_NewGetNvLogEntry(context(), &p1, &size, entry, CT_GET_HIST_LOG_ENTRY);
    EXPECT_EQ(entry[63], 0x5A);
    EXPECT_EQ(entry[64], 0);
    EXPECT_EQ(sent(CT_GET_HIST_LOG_ENTRY).at(0).parameters[0], 151u);
    // One byte more than the 432 of the reply is refused outright, not cut down.
    size = 433;
    EXPECT_EQ(raised([&] { CT_NewGetNvLogEntry(context(), &p1, &size, entry, CT_GET_HIST_LOG_ENTRY); }),
              FSA_STS_BAD_PARAMETER);

    // The log position is the process's; the request starts from its defaults.
    FsaNvLogPositionOfProcess().lineCount = 100;
    FsaNvLogPositionOfProcess().startLine = 0;
    answer(CT_GET_LOG_SIZE, 250, {}, 17);
    CT_GetLogSize(context());
    EXPECT_EQ(sent(CT_GET_LOG_SIZE).at(0).parameters[0], 100u);
    // The status word, 250, becomes the line count, and the reply's extra value, 17, the start
    // line.
    EXPECT_EQ(FsaNvLogPositionOfProcess().lineCount.load(), 250u);
    EXPECT_EQ(FsaNvLogPositionOfProcess().startLine.load(), 17u);
    // Without this a later request in the same process would send 250 instead of 100.
    FsaNvLogPositionOfProcess().lineCount = 100;
    FsaNvLogPositionOfProcess().startLine = 0;
}

} // namespace
