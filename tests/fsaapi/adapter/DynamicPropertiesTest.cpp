/*
 * Checks how adapter properties are changed. A setter fills a 480-byte record with the property's
 * number, its bit in a map and its value, and one common function sends it as a container command,
 * repeats it once on failure and maps the answer to a status. The tests read the records back from
 * the simulated adapter and compare them by byte offset. Further tests cover refusals, switches
 * that first compare with the current state, and the clock update, which chooses its properties
 * from flags and the time difference.
 */
#include "fsaapi/adapter/FsaSetDynamicProperties.h"
#include "tests/support/rigs/FsaTestAdapter.h"

#include "tests/fsaapi/TestTimeZone.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>

namespace {


class DynamicPropertiesTest : public ::testing::Test {
protected:
    void SetUp() override { info().fsaSupportedOptions2 = 1u << FSA_OPT2_DYN_PROPS; }
    FSA_GENERAL_INFO2& info() { return adapter->m_generalInfo; }
    Sim::AacAdapterModel& model() { return adapter.adapter->model(); }
    // The property records sent, as the adapter received them.
    std::vector<std::vector<unsigned char>> sent() const
    {
        std::vector<std::vector<unsigned char>> records;
        // The payload follows a 32-byte FIB header, so the offsets in the tests count from the
        // payload's start. Filtering on the first payload word keeps property reads, which use the
        // same FIB command, out of the list.
        for (const auto& fib : adapter.adapter->fibs(ContainerCommand))
            if (fib.payloadWord(0) == VM_SetDynAdapProps)
                records.emplace_back(fib.bytes.begin() + 32, fib.bytes.begin() + 32 + 480);
        return records;
    }
    static uint32_t word(const std::vector<unsigned char>& r, size_t offset)
    {
        // Reads a little-endian word. The top byte is widened to unsigned first, as shifting it as
        // an int could reach the sign bit.
        return r[offset] | (r[offset + 1] << 8) | (r[offset + 2] << 16) | (uint32_t(r[offset + 3]) << 24);
    }
    static bool marked(const std::vector<unsigned char>& r, uint32_t property)
    {
        // The map starts at byte 4, after the command word. Property 49 is bit 1 of byte 4 + 6 =
        // 10.
        return (r[4 + property / 8] >> (property % 8)) & 1u;
    }

    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel()};
};

TEST_F(DynamicPropertiesTest, RequestIsResentOnceAndItsAnswerMapped)
{
    // One failure makes the first send fail and lets the repeat through.
    adapter.adapter->failFib(ContainerCommand, EIO, 1);
    QORIO_DYN_ADAP_PROPS_INTERFACE_TYPE record(DYN_PROP_PERFORMANCE_MODE);
    record.writer().u32(DYN_PERFORMANCE_MODE, 3);
    EXPECT_EQ(SendSetDynamicAdapterPropertiesFib(adapter.context.get(), &record), FSA_STS_SUCCESS);
    const auto fibs = adapter.adapter->fibs(ContainerCommand);
    ASSERT_EQ(fibs.size(), 2u);
    EXPECT_EQ(fibs[0].bytes, fibs[1].bytes) << "the second send reuses the first FIB";
    EXPECT_EQ(fibs[0].headerWord(8) & 0xFFFF, 480u);
    const auto r = sent()[0];
    EXPECT_EQ(word(r, 0), 26u);
    EXPECT_EQ(word(r, 36), 10u);
    EXPECT_EQ(word(r, 4), 1u << 10);
    EXPECT_EQ(word(r, 88), 3u);

    // Each row is the status and detail answered, then the result. A status other than 0 gives 72
    // whatever the detail says. With status 0 the detail decides, and the unlisted 999 gives 1
    // just as detail 0 does.
    const std::pair<std::pair<uint32_t, uint32_t>, FSA_STATUS> answers[] = {
        {{0, 219}, 92},  {{0, 0}, 1},     {{0, 285}, 688}, {{0, 430}, 644}, {{0, 433}, 676},
        {{0, 434}, 677}, {{0, 437}, 686}, {{0, 440}, 702}, {{0, 441}, 737}, {{0, 999}, 1},
        {{1, 219}, 72},  {{5, 0}, 72}};
    for (const auto& [answer, expected] : answers) {
        model().setPropertiesStatus = answer.first;
        model().setPropertiesDetail = answer.second;
        EXPECT_EQ(SendSetDynamicAdapterPropertiesFib(adapter.context.get(), &record), expected) << answer.second;
    }
    // Two failures use up the first send and its one repeat, so the I/O error reaches the caller.
    adapter.adapter->failFib(ContainerCommand, EIO, 2);
    EXPECT_EQ(SendSetDynamicAdapterPropertiesFib(adapter.context.get(), &record), FSA_STS_UX_IOCTL_FAILED);
    info().fsaSupportedOptions2 = 0;
    EXPECT_EQ(SendSetDynamicAdapterPropertiesFib(adapter.context.get(), &record), FSA_STS_NOT_SUPPORTED);
}

TEST_F(DynamicPropertiesTest, EachSetterSendsItsPropertyAndField)
{
    // Several setters need an option of their own besides the dynamic properties bit from SetUp;
    // the refusal test below leaves these off.
    info().fsaSupportedOptions = (1u << FSA_OPT_CONNECTOR_MODE) | (1u << FSA_OPT_STATISTICS);
    info().fsaSupportedOptions3 = (1u << 9) | (1u << 15) | (1u << 7);
    const FSA_HANDLE h = adapter.handle();
    struct Row {
        const char* what;
        std::function<FSA_STATUS()> call;
        uint32_t property;
        size_t offset;
        uint32_t mask;  // bits of the word at `offset` that must be as `value`
        uint32_t value;
    };
    // Many arguments are cut or translated on the way. The fairness parameters 0x04030201 keep
    // their two low bytes, spread over two halves: 0x00020001. The read/write factors 0x105 and 6
    // keep one byte each and make 0x0605. Link rate 6 becomes 0x0A, while 12 and 3 both become
    // 0x0B.
    const Row rows[] = {
        {"verify on", [&] { return FsaSetVerifyWrite(h, 1); }, 49, 50, 0xFF, 0x04},
        {"fairness mode", [&] { return FsaSetFairnessMode(h, 0x103); }, 47, 208, 0xFF, 0x03},
        {"fairness parameters", [&] { return FsaSetFairnessParameters(h, nullptr, 0x04030201); }, 47, 212, 0xFFFFFFFF, 0x00020001},
        {"link rate 6", [&] { return FsaSetGlobalMaxSASPhyLinkRate(h, 6); }, 40, 184, 0xFF, 0x0A},
        {"link rate 12", [&] { return FsaSetGlobalMaxSASPhyLinkRate(h, 12); }, 40, 184, 0xFF, 0x0B},
        {"link rate 3", [&] { return FsaSetGlobalMaxSASPhyLinkRate(h, 3); }, 40, 184, 0xFF, 0x0B},
        {"severity", [&] { return FsaSetMonitorLogSeverityLevel(h, 0x1FF); }, 39, 185, 0xFF, 0xFF},
        {"write cache", [&] { return FsaSetGlobalPhysicalDevicesWriteCachePolicy(h, 2); }, 3, 52, 0xFF, 2},
        {"preservation", [&] { return FsaSetDDRCachePreservation(h, 3); }, 35, 49, 0xFF, 1},
        {"connector mode", [&] { return FsaSetConnectorFunctionalMode(h, 0x10002); }, 46, 200, 0xFFFFFFFF, 0x10002},
        {"functional mode 3", [&] { return FsaSetFunctionalMode(h, 3); }, 25, 121, 0xFF, 0},
        {"functional mode 5", [&] { return FsaSetFunctionalMode(h, 5); }, 25, 121, 0xFF, 18},
        {"statistics on", [&] { return FsaSetControllerStats(h, 1); }, 11, 48, 0xFF, 0x10},
        {"performance mode", [&] { return FsaSetPerformanceMode(h, 7); }, 10, 88, 0xFFFFFFFF, 7},
        {"task priority 0", [&] { return FsaSetDefaultLDTaskPriority(h, 0, 1); }, 0, 44, 0xFFFFFFFF, 5},
        {"task priority 1", [&] { return FsaSetDefaultLDTaskPriority(h, 1, 0); }, 0, 44, 0xFFFFFFFF, 2},
        {"read/write factors", [&] { return FsaSetTembraRWFactor(h, 0x105, 6); }, 22, 58, 0xFFFF, 0x0605},
        {"dirty pages", [&] { return FsaSetDirtyPageThresholdValue(h, 40); }, 23, 120, 0xFF, 40},
        {"flush and fetch", [&] { return FsaSetTembraFlushAndFetchRate(h, 0x12345); }, 21, 54, 0xFFFF, 0x2345},
    };
    for (const Row& row : rows) {
        // Without this, the records of earlier rows would break the count of one.
        adapter.adapter->clearRequests();
        ASSERT_EQ(row.call(), FSA_STS_SUCCESS) << row.what;
        const auto records = sent();
        ASSERT_EQ(records.size(), 1u) << row.what;
        const auto& r = records[0];
        EXPECT_EQ(word(r, 36), row.property) << row.what;
        EXPECT_TRUE(marked(r, row.property)) << row.what;
        EXPECT_EQ(word(r, row.offset) & row.mask, row.value) << row.what;
        size_t nonZero = 0;
        // Command, map and property number lie below byte 40, so the count covers just the values
        // and shows a setter that writes to a second field.
        for (size_t i = 40; i < 480; ++i)
            nonZero += r[i] != 0;
        EXPECT_LE(nonZero, 5u) << row.what << ": nothing but the property's field";
    }
}

TEST_F(DynamicPropertiesTest, SettersRefuseWithoutSendingAndMapTheirOwnStatuses)
{
    const FSA_HANDLE h = adapter.handle();
    // The rows with 31 are valid requests whose option is off, since SetUp enables just the
    // dynamic properties. The others have an argument out of range.
    const std::pair<std::function<FSA_STATUS()>, FSA_STATUS> refusals[] = {
        {[&] { return FsaSetVerifyWrite(h, 2); }, 747},
        {[&] { return FsaSetFunctionalMode(h, 6); }, 653},
        {[&] { return FsaSetConnectorFunctionalMode(h, 1); }, 31},
        {[&] { return FsaSetControllerStats(h, 1); }, 31},
        {[&] { return FsaSetTembraRWFactor(h, 1, 1); }, 31},
        {[&] { return FsaSetDirtyPageThresholdValue(h, 1); }, 31},
        {[&] { return FsaSetTembraFlushAndFetchRate(h, 1); }, 31},
        {[&] { return FsaSetDefaultLDTaskPriority(h, 3, 0); }, 7},
    };
    for (const auto& [call, expected] : refusals) {
        adapter.adapter->clearRequests();
        EXPECT_EQ(call(), expected);
        EXPECT_TRUE(sent().empty());
    }
    model().setPropertiesDetail = 219;
    // The common function turns detail 219 into 92, but this setter replaces it with a status of
    // its own.
    EXPECT_EQ(FsaSetVerifyWrite(h, 0), 749);

    // Statistics off: property 11 without its mask bit and with bit 4 clear.
    info().fsaSupportedOptions = 1u << FSA_OPT_STATISTICS;
    // Clear the detail first, or the next setter would be answered with 219 as well.
    model().setPropertiesDetail = 0;
    adapter.adapter->clearRequests();
    ASSERT_EQ(FsaSetControllerStats(h, 0), FSA_STS_SUCCESS);
    EXPECT_EQ(word(sent()[0], 36), 11u);
    EXPECT_FALSE(marked(sent()[0], 11));
    EXPECT_EQ(sent()[0][48], 0);

    adapter->m_paused = 1;
    EXPECT_EQ(FsaSetPerformanceMode(h, 1), FSA_STS_CONTROLLER_PAUSED);
    adapter->m_paused = 0;
    // The open mode belongs to the context, so a second adapter is opened for this gate.
    FsaTestAdapter reader(sim.kernel(), FSA_ACC_LL_READ_ONLY);
    EXPECT_EQ(FsaSetPerformanceMode(reader.handle(), 1), FSA_STS_NEEDS_READ_WRITE);
}

TEST_F(DynamicPropertiesTest, SsdCacheSwitchesCompareWithTheCurrentState)
{
    const FSA_HANDLE h = adapter.handle();
    // The refresh reads the properties: background check available and on.
    model().dynamicProperties[8] = 1; // presence 8.0
    // Bit 0x80 is the current state. Switching on again therefore gives 646, and switching off is
    // sent.
    model().dynamicProperties[48] = 0x80;
    EXPECT_EQ(FsaSetTembraBgCheck(h, 1), 646);
    // Clears the log so that the count below covers the switch-off alone.
    adapter.adapter->clearRequests();
    EXPECT_EQ(FsaSetTembraBgCheck(h, 0), FSA_STS_SUCCESS);
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(word(sent()[0], 36), 32u);
    EXPECT_EQ(sent()[0][48], 0);

    // Write switch, older form: the current state is bit 15 of the third option word.
    model().options = 1u << 16;
    info().fsaSupportedOptions = 1u << 16;
    model().options2 = 1u << FSA_OPT2_DYN_PROPS;
    model().supplementVersion = 15;
    model().options3 = 1u << 15;
    // Bit 15 says the switch is already on, so asking for on gives 645, the counterpart of 646
    // above.
    EXPECT_EQ(FsaSetTembraWrite(h, 1), 645);
    model().options3 = (1u << 15) | (1u << 17); // newer form without the state bits
    EXPECT_EQ(FsaSetTembraWrite(h, 1), 31);
}

TEST_F(DynamicPropertiesTest, AdapterClockFollowsTheHost)
{
    const int64_t host = sim->wallClock();
    // The adapter time is given relative to the simulated host clock, and the stored offset in
    // minutes. Clearing the log here lets each call be judged alone.
    auto sync = [&](uint32_t flags, int64_t adapterTime, int32_t stored) {
        adapter.adapter->clearRequests();
        info().fsaPowerManagementFlags = flags;
        info().adapterTimeSeconds = static_cast<uint32_t>(adapterTime);
        info().utcToLocalMinutes = static_cast<uint32_t>(stored);
        return FsaSyncTimeStructs(adapter.context.get());
    };
    {
        TestTimeZone zone("UTC0");
        EXPECT_EQ(sync(1u << 3, host + 400, 60), FSA_STS_SUCCESS);
        ASSERT_EQ(sent().size(), 1u);
        EXPECT_EQ(word(sent()[0], 36), 16u);
        // With flag bit 3 the offset is corrected, not the clock. The adapter is 400 seconds
        // ahead, which is 6 whole minutes, so 60 becomes 54; 400 seconds behind gives 66. A
        // difference of 200 seconds sends nothing.
        EXPECT_EQ(static_cast<int32_t>(word(sent()[0], 112)), 54);
        EXPECT_EQ(sync(1u << 3, host - 400, 60), FSA_STS_SUCCESS);
        EXPECT_EQ(static_cast<int32_t>(word(sent()[0], 112)), 66);
        EXPECT_EQ(sync(1u << 3, host + 200, 60), FSA_STS_SUCCESS);
        EXPECT_TRUE(sent().empty());
        EXPECT_EQ(sync(1u << 3, 0, 60), FSA_STS_SUCCESS);
        EXPECT_TRUE(sent().empty()) << "an adapter time of 0";

        EXPECT_EQ(sync((1u << 3) | (1u << 4), host - 1000, 0), FSA_STS_SUCCESS);
        // With both bits set the order matters: property 13 goes first and property 17 follows
        // with the host's time. The offset property 16 is not sent.
        ASSERT_EQ(sent().size(), 2u);
        EXPECT_EQ(word(sent()[0], 36), 13u);
        EXPECT_EQ(word(sent()[0], 92) & 0x18, 0x10u);
        EXPECT_EQ(word(sent()[1], 36), 17u);
        EXPECT_EQ(word(sent()[1], 116), static_cast<uint32_t>(host));
        // With bit 4 alone, property 17 is sent without property 13 before it.
        EXPECT_EQ(sync(1u << 4, host + 901, 0), FSA_STS_SUCCESS);
        ASSERT_EQ(sent().size(), 1u);
        EXPECT_EQ(word(sent()[0], 36), 17u);
    }
    {
        // POSIX zone strings count west as positive, so -13:01 lies east of UTC. The same flag
        // sent a record for 901 seconds under UTC0, so here it is the zone that holds the update
        // back. The block above has already restored TZ.
        TestTimeZone zone("XST-13:01"); // 781 minutes ahead of UTC
        EXPECT_EQ(sync(1u << 4, host + 5000, 0), FSA_STS_SUCCESS);
        EXPECT_TRUE(sent().empty());
    }
}

} // namespace
