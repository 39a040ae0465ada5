/*
 * Checks the calls that read and reset controller statistics, read and clear the preserved cache,
 * clear the NVRAM, set the device cache policy and handle error tuning profiles. Two fixtures
 * split the work, each with a simulated service attached to its adapter: cache answers the
 * statistics and preserved cache requests, tuning the profile requests. A test sets fields on the
 * service, calls the API and compares the returned status with the requests recorded. Where a test
 * sets read-only access it does so near its end, because the setting holds for the calls that
 * follow.
 */
#include "fsaapi/ctrequests/adapter/CtAdapterSettings.h"
#include "tests/fsaapi/CtRequestFixture.h"
#include "simulator/aac/services/AacAdapterSettingsCache.h"
#include "simulator/aac/services/AacAdapterSettingsTuning.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <vector>

namespace {

// The adapter comes from the base class, which is constructed before the members, so cache can
// attach to it in its initializer.
class AdapterSettingsStatsTest : public CtRequestFixture {
protected:
    void SetUp() override
    {
        // Each block has its own fill byte and is 40 bytes long, more than the 32 the test asks
        // for, so both a wrong block and a copy that ignores the caller's size are noticed.
        cache.statistics = {std::vector<unsigned char>(40, 0x11), std::vector<unsigned char>(40, 0x22)};
        // Each entry pairs a number with 16 bytes; the bytes not listed are zero. The number is
        // what the clearing call names.
        cache.entries = {{3, {1, 2, 3}}, {5, {4, 5, 6}}};
    }

    Sim::AacAdapterStatsAndCache cache{*adapter.adapter};
};

TEST_F(AdapterSettingsStatsTest, StatisticsNeedTheirCapabilities)
{
    std::vector<unsigned char> buffer(64, 0xEE);
    const uint32_t size = 32;
    // Neither capability bit has been set yet, so both calls have to stop before command 244 goes
    // out.
    EXPECT_EQ(FsaGetControllerStats(adapter.handle(), 1, buffer.data(), &size), FSA_STS_NOT_SUPPORTED);
    EXPECT_EQ(FsaResetControllerStatsCounters(adapter.handle()), FSA_STS_NOT_SUPPORTED);
    EXPECT_TRUE(sent(244).empty());

    adapter->m_generalInfo.fsaSupportedOptions |= 1u << 26;
    EXPECT_EQ(FsaGetControllerStats(adapter.handle(), 1, buffer.data(), &size), FSA_STS_SUCCESS);
    EXPECT_EQ(sent(244).back().parameters[0], 1u);
    EXPECT_EQ(buffer[0], 0x22);
    EXPECT_EQ(buffer[31], 0x22);
    EXPECT_EQ(buffer[32], 0xEE); // no further than the caller's size
    EXPECT_EQ(FsaGetControllerStats(adapter.handle(), 1, buffer.data(), nullptr), FSA_STS_BAD_PARAMETER);

    // Reading and resetting are unlocked by separate bits: bit 26 of fsaSupportedOptions for the
    // read, bit 8 of fsaSupportedOptions3 for the reset.
    adapter->m_generalInfo.fsaSupportedOptions3 |= 1u << 8;
    EXPECT_EQ(FsaResetControllerStatsCounters(adapter.handle()), FSA_STS_SUCCESS);
    EXPECT_EQ(cache.resets, 1u);
    EXPECT_EQ(sent(244).back().parameters[0], 2u);
    adapter->m_access = FSA_ACC_READ_ONLY;
    EXPECT_EQ(FsaResetControllerStatsCounters(adapter.handle()), FSA_STS_NEEDS_READ_WRITE);
}

TEST_F(AdapterSettingsStatsTest, PreservedCacheInformation)
{
    FSA_PRESERVED_CACHE_INFO info{};
    EXPECT_EQ(FsaGetPreservedLogicalDriveInfo(adapter.handle(), &info), FSA_STS_SUCCESS);
    EXPECT_EQ(info.version, 1u);
    EXPECT_EQ(info.count, 2u);
    EXPECT_EQ(info.extra, 0u);
    EXPECT_EQ(info.entries[0][0], 1);
    EXPECT_EQ(info.entries[1][2], 6);
    // The information takes two requests: a summary with room for 4096 bytes, then the entries
    // with room for just the announced number, here 2 * 16 = 32 bytes. The mask drops the top bit
    // of answerSize before the comparison.
    EXPECT_EQ(sent(262).back().answerSize & 0x7FFFFFFF, 4096u);
    EXPECT_EQ(sent(259).back().answerSize & 0x7FFFFFFF, 32u);

    cache.format = 2;
    cache.extra = 0x77;
    EXPECT_EQ(FsaGetPreservedLogicalDriveInfo(adapter.handle(), &info), FSA_STS_SUCCESS);
    EXPECT_EQ(info.version, 2u);
    EXPECT_EQ(info.extra, 0x77u);
}

// The entries answer has no count of its own: the summary's count holds
// only as far as whole entries arrived, in pages or in one FIB (which
// carries 28 of them).
TEST_F(AdapterSettingsStatsTest, PreservedCacheTakesOnlyTheEntriesDelivered)
{
    // The summary announces 40 entries in each row, more than arrive. One FIB carries 28 * 16 =
    // 448 bytes; the last row delivers 5 * 16 - 8 = 72 bytes, which is four whole entries and a
    // half that must not be counted.
    const struct {
        const char* name;
        bool paged;
        uint32_t held;
        uint32_t listed;
    } cases[] = {{"one FIB", false, 30, 28}, {"pages", true, 30, 30}, {"pages, half an entry", true, 5, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cache.entries.clear();
        for (uint32_t k = 0; k < c.held; ++k) {
            std::array<unsigned char, 16> entry{};
            // Filling with k + 1 makes entry n - 1 hold the value n and leaves no entry all zero,
            // so the first slot after the last entry can be told from a delivered one.
            entry.fill(static_cast<unsigned char>(k + 1));
            cache.entries.push_back({k, entry});
        }
        cache.announcedCount = 40;
        // The handler stays installed for the rows that follow, so the row for one FIB has to come
        // before the paged ones.
        if (c.paged)
            adapter.adapter->setContainerHandler(2, CT_GET_PRESERVED_CACHE_ENTRIES,
                                                 [&](const Sim::AacContainerRequest&) {
                                                     Sim::AacContainerAnswer answer;
                                                     for (const auto& entry : cache.entries)
                                                         answer.data.insert(answer.data.end(), entry.second.begin(),
                                                                            entry.second.end());
                                                     if (c.listed < c.held)
                                                         answer.data.resize(answer.data.size() - 8);
                                                     answer.paging = Sim::AacContainerAnswer::Paging::FirstPageIn200;
                                                     // A page holds four entries: 30 entries need eight
                                                     // pages, and the 72 bytes of the last row leave 8
                                                     // bytes for the second page.
                                                     answer.pageSize = 64;
                                                     return answer;
                                                 });
        FSA_PRESERVED_CACHE_INFO info{};
        ASSERT_EQ(FsaGetPreservedLogicalDriveInfo(adapter.handle(), &info), FSA_STS_SUCCESS);
        EXPECT_EQ(info.count, c.listed);
        EXPECT_EQ(info.entries[c.listed - 1][15], c.listed);
        EXPECT_EQ(info.entries[c.listed][0], 0) << "nothing past the entries delivered";
    }
}

TEST_F(AdapterSettingsStatsTest, PreservedCacheRefusals)
{
    // The first four rows are decided by the summary alone, through its count, format or status,
    // and must not ask for the entries. The last two pass the summary and fail on the entries
    // answer.
    const struct {
        uint32_t format;
        int32_t count;
        uint32_t summaryStatus, entriesStatus;
        FSA_STATUS expected;
        bool entriesAsked;
    } cases[] = {
        {1, 65, 218, 218, FSA_STS_FAILURE, false},     {3, -1, 218, 218, FSA_STS_NOT_SUPPORTED, false},
        {1, -1, 226, 218, FSA_STS_FAILURE, false},     {1, -1, 219, 218, FSA_STS_CT_BAD_STATUS, false},
        {1, -1, 218, 226, FSA_STS_FAILURE, true},      {1, -1, 218, 100, FSA_STS_CT_BAD_STATUS, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.format << "/" << c.count << "/" << c.summaryStatus << "/"
                                        << c.entriesStatus);
        cache.format = c.format;
        cache.announcedCount = c.count;
        cache.summaryStatus = c.summaryStatus;
        cache.entriesStatus = c.entriesStatus;
        // Requests add up over the rows, so each row is measured against the number sent before
        // it.
        const size_t before = sent(259).size();
        FSA_PRESERVED_CACHE_INFO info{};
        EXPECT_EQ(FsaGetPreservedLogicalDriveInfo(adapter.handle(), &info), c.expected);
        EXPECT_EQ(sent(259).size(), before + (c.entriesAsked ? 1 : 0));
        EXPECT_EQ(info.entries[0][0], 0);
    }
}

TEST_F(AdapterSettingsStatsTest, ClearingThePreservedCache)
{
    const struct {
        uint32_t status;
        FSA_STATUS expected;
    } cases[] = {{218, FSA_STS_SUCCESS}, {226, FSA_STS_FAILURE}, {219, FSA_STS_CT_BAD_STATUS}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        cache.clearStatus = c.status;
        EXPECT_EQ(FsaClearPreservedLogicalDriveCache(adapter.handle(), 3), c.expected);
        EXPECT_EQ(sent(258).back().parameters[0], 3u);
    }
    // The accepted clear removed entry 3; the two refused ones left entry 5 alone.
    EXPECT_EQ(cache.entries.size(), 1u);
    // Here the FIB itself fails with EIO, which gives a different status from an answer that
    // carries a refusal.
    adapter.adapter->failFib(500, EIO);
    EXPECT_EQ(FsaClearPreservedLogicalDriveCache(adapter.handle(), 5), FSA_STS_UX_IOCTL_FAILED);
    // A read-only open may look at the preserved data, not throw it away.
    adapter->m_access = FSA_ACC_READ_ONLY;
    const size_t before = sent(258).size();
    EXPECT_EQ(FsaClearPreservedLogicalDriveCache(adapter.handle(), 3), FSA_STS_NEEDS_READ_WRITE);
    EXPECT_EQ(sent(258).size(), before);
}

TEST_F(AdapterSettingsStatsTest, NvsRamClearAndDevicePolicy)
{
    adapter.adapter->setContainerHandler(23, 10, [](const Sim::AacContainerRequest&) { return Sim::AacContainerAnswer{}; });
    EXPECT_EQ(FsaClearControllerNvsRam(adapter.handle()), FSA_STS_SUCCESS);
    const auto nvsram = adapter.adapter->containerRequests().back();
    EXPECT_EQ(nvsram.vmCommand, 23u);
    EXPECT_EQ(nvsram.subcommand, 10u);

    answer(238, 218);
    EXPECT_EQ(FsaSetControllerDeviceCachePolicy(adapter.handle(), 1, 1), FSA_STS_SUCCESS);
    // The arguments 1 and 1 reach the adapter as 3 in the second parameter, not as the plain
    // value.
    EXPECT_EQ(sent(238).back().parameters[1], 3u);
    answer(238, 219); // a status the request raises still ends the call
    // The same 219 that clearing the preserved cache reports as FSA_STS_CT_BAD_STATUS comes back
    // here as FSA_STS_DEVICE_NOT_FOUND.
    EXPECT_EQ(FsaSetControllerDeviceCachePolicy(adapter.handle(), 0, 1), FSA_STS_DEVICE_NOT_FOUND);

    adapter->m_access = FSA_ACC_READ_ONLY;
    const size_t before = adapter.adapter->containerRequests().size();
    EXPECT_EQ(FsaClearControllerNvsRam(adapter.handle()), FSA_STS_NEEDS_READ_WRITE);
    EXPECT_EQ(FsaSetControllerDeviceCachePolicy(adapter.handle(), 1, 0), FSA_STS_NEEDS_READ_WRITE);
    EXPECT_EQ(adapter.adapter->containerRequests().size(), before);
}

class AdapterSettingsTuningTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Byte 0 of each list holds its own profile number, so a list that was read back tells
        // which profile it came from.
        for (uint8_t profile : {1, 2, 3, 15}) {
            tuning.lists[profile].fill(0);
            tuning.lists[profile][0] = profile;
        }
    }

    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel()};
    Sim::AacErrorTuning tuning{*adapter.adapter};
    // Receives the list in the reading calls and supplies it in the setting calls.
    FSA_ERROR_TUNABLE_SET_VELDRAN_PARA_LIST record{};
};

TEST_F(AdapterSettingsTuningTest, ParameterListsByKind)
{
    // Kinds 1 and 3 are sent unchanged, while kind 4 goes out as profile 15.
    const struct {
        uint32_t kind;
        uint8_t profile;
    } cases[] = {{1, 1}, {3, 3}, {4, 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(FsaGetErrorTunableParamList(adapter.handle(), c.kind, &record), FSA_STS_SUCCESS);
        EXPECT_EQ(tuning.sent.back().vmCommand, 31u);
        EXPECT_EQ(tuning.sent.back().profile, c.profile);
        EXPECT_EQ(record.parameterList[0], c.profile);
    }
    EXPECT_EQ(FsaGetErrorTunableParamList(adapter.handle(), 5, &record), FSA_STS_ERROR_TUNABLE_INVALID);
    EXPECT_EQ(FsaGetErrorTunableParamList(adapter.handle(), 0, &record), FSA_STS_ERROR_TUNABLE_INVALID);
    // Only the three valid kinds were sent; 5 and 0 were refused beforehand.
    EXPECT_EQ(tuning.sent.size(), 3u);
}

TEST_F(AdapterSettingsTuningTest, ProfileChangesAndTheActiveProfile)
{
    // Kind 4 can be read, as the test above shows, but cannot be chosen in this call, and the
    // refusal comes before any request.
    EXPECT_EQ(FsaSetErrorTunableProfile(adapter.handle(), &record, 4), FSA_STS_ERROR_TUNABLE_INVALID);
    EXPECT_TRUE(tuning.sent.empty());
    EXPECT_EQ(FsaSetErrorTunableProfile(adapter.handle(), &record, 2), FSA_STS_SUCCESS);
    EXPECT_EQ(tuning.sent.back().vmCommand, 32u);
    EXPECT_EQ(tuning.sent.back().profile, 2);

    // The record carries the adapter's own profile number, 15, and that number selects the list
    // that is overwritten.
    record.profileSelector = 15;
    record.parameterList[7] = 0x42;
    EXPECT_EQ(FsaSetErrorTunableParams(adapter.handle(), &record), FSA_STS_SUCCESS);
    EXPECT_EQ(tuning.lists[15][7], 0x42);

    // The way back from profile to kind: 15 becomes 4, and a profile without a kind, such as 7,
    // gives 0 with a successful status.
    const struct {
        uint8_t active;
        uint32_t expected;
    } cases[] = {{1, 1}, {3, 3}, {15, 4}, {7, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.active));
        tuning.activeProfile = c.active;
        uint32_t profile = 99;
        EXPECT_EQ(FsaGetErrorTunableProfileID(adapter.handle(), &profile), FSA_STS_SUCCESS);
        EXPECT_EQ(tuning.sent.back().vmCommand, 33u);
        EXPECT_EQ(tuning.sent.back().profile, 0);
        EXPECT_EQ(profile, c.expected);
    }
    tuning.firmwareStatus = 10016;
    uint32_t profile = 99;
    EXPECT_EQ(FsaGetErrorTunableProfileID(adapter.handle(), &profile), FSA_STS_ERROR_TUNABLE_10016);
    // On a failure the caller's variable keeps its earlier value.
    EXPECT_EQ(profile, 99u);

    adapter->m_access = FSA_ACC_READ_ONLY;
    EXPECT_EQ(FsaSetErrorTunableParams(adapter.handle(), &record), FSA_STS_NEEDS_READ_WRITE);
}

} // namespace
