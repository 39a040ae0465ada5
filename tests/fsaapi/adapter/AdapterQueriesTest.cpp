/*
 * Checks the read-only adapter queries and the parser for adapter names. The parser is a plain
 * function driven by a table of names. The other tests share a simulated adapter: they set model
 * values or install a handler for one command, call the query, and compare the returned record
 * with the word or byte offsets where the values must land. Requests recorded by the simulator
 * show which adapters were asked and what was sent.
 */
#include "fsaapi/adapter/FsaAdapterName.h"
#include "fsaapi/adapter/FsaAdapterQueries.h"
#include "fsaapi/adapter/FsaSpmParameters.h"
#include "fsaapi/ctrequests/adapter/CtAdapterRequests.h"
#include "tests/support/rigs/FsaTestAdapter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(AdapterNameTest, NamesSplitIntoTheirParts)
{
    struct Row {
        std::wstring name;
        FSA_STATUS status;
        std::wstring adapter, server, domain;
    };
    // One leading backslash or none starts an adapter name, two start a server and three a domain,
    // and the parts come back in upper case. Leading blanks are accepted before a backslash but
    // not before a bare name. A single backslash inside the adapter name is kept, yet one at its
    // end is refused.
    const Row rows[] = {
        {L"aac0", 1, L"AAC0", L"", L""},
        {L"\\aac1", 1, L"AAC1", L"", L""},
        {L"  \\aac1", 1, L"AAC1", L"", L""},
        {L"\\\\host\\aac0", 1, L"AAC0", L"HOST", L""},
        {L"\\\\host", 1, L"", L"HOST", L""},
        {L"\\\\\\dom\\\\host\\aac2", 1, L"AAC2", L"HOST", L"DOM"},
        {L"\\\\\\dom", 1, L"", L"", L"DOM"},
        {L"aac\\0", 1, L"AAC\\0", L"", L""},
        {L" aac0", 8, L"", L"", L""},
        {L"aa\\\\c0", 8, L"", L"", L""},
        {L"\\\\\\\\aac0", 8, L"", L"", L""},
        {L"\\\\host\\\\aac0", 8, L"", L"", L""},
        {L"\\\\\\dom\\x", 8, L"", L"", L""},
        {L"", 8, L"", L"", L""},
        {L"aac0\\", 8, L"", L"", L""},
        {std::wstring(10, L'a'), 8, L"", L"", L""},        // one character over the part's size plus one
        {std::wstring(9, L'a'), 1, L"AAAAAAAA", L"", L""}, // size plus one is kept, size copied out
        {std::wstring(1035, L'a'), 233, L"", L"", L""},
    };
    for (const Row& row : rows) {
        // Nine characters hold the size of 8 passed below plus the terminator. The question mark
        // shows that a missing part is written as an empty string and not just left alone.
        wchar_t adapter[9] = {L'?', 0}, server[9] = {L'?', 0}, domain[9] = {L'?', 0};
        const FSA_STATUS status = FsaParseAdapterName(row.name.c_str(), adapter, 8, server, 8, domain, 8);
        EXPECT_EQ(status, row.status) << std::string(row.name.begin(), row.name.end());
        // The parts are compared on success only; in the refused rows their empty strings are
        // fillers.
        if (status != FSA_STS_SUCCESS)
            continue;
        EXPECT_EQ(std::wstring(adapter), row.adapter);
        EXPECT_EQ(std::wstring(server), row.server);
        EXPECT_EQ(std::wstring(domain), row.domain);
    }
}

class AdapterQueriesTest : public ::testing::Test {
protected:
    Sim::AacAdapterModel& model() { return adapter.adapter->model(); }

    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel()};
};

TEST_F(AdapterQueriesTest, PauseQueriesWalkTheHandleTable)
{
    FsaTestAdapter second(sim.kernel());
    // The walk covers the entries counted by m_handleTableCount, so both entries and the count are
    // needed for the second adapter to be asked.
    adapter->m_handleTable[0] = {adapter.handle(), 1, 0};
    adapter->m_handleTable[1] = {second.handle(), 2, 0};
    adapter->m_handleTableCount = 2;
    adapter->m_paused = 1; // the pause queries run on a paused adapter
    // Neither answer is 7, so the check below proves that the call wrote the result.
    int paused = 7;
    EXPECT_EQ(FsaIsAdapterPausedEx(adapter.handle(), &paused), FSA_STS_SUCCESS);
    EXPECT_EQ(paused, 0);
    EXPECT_EQ(second.adapter->fibs(IsAdapterPaused).size(), 1u);

    // This is the state the first adapter reports, unlike m_paused above, which is the context's
    // own flag. The first paused adapter settles the answer, so the second must receive no
    // request.
    model().paused = true;
    second.adapter->clearRequests();
    EXPECT_EQ(FsaIsAdapterPausedEx(adapter.handle(), &paused), FSA_STS_SUCCESS);
    EXPECT_EQ(paused, 1);
    EXPECT_TRUE(second.adapter->fibs(IsAdapterPaused).empty());

    // A failing first handle ends the walk with its failure.
    adapter.adapter->failFib(IsAdapterPaused, EIO);
    EXPECT_EQ(FsaIsAdapterPausedEx(adapter.handle(), &paused), FSA_STS_UX_IOCTL_FAILED);
    EXPECT_TRUE(second.adapter->fibs(IsAdapterPaused).empty());
    EXPECT_EQ(FsaIsAdapterPaused(FsaHandleFromNumber(1), &paused), FSA_STS_INVALID_HANDLE);
}

TEST_F(AdapterQueriesTest, ContainerOptionsEntriesGoToTheirWords)
{
    // The values tell where a word came from: 10 * k plus the word number, so 33 is entry 3, word
    // 3. Entries 1 and 2 change places in the record, as do 5 and 6, which is why word 4 holds 20
    // and word 8 holds 10.
    for (unsigned k = 0; k < 8; ++k)
        model().containerOptions[k] = {int32_t(10 * k), int32_t(10 * k + 1), int32_t(10 * k + 2), int32_t(10 * k + 3)};
    for (unsigned k = 0; k < 6; ++k)
        model().extendedOptions[k] = {int32_t(100 + k), 0, 0, int32_t(200 + k)};
    uint32_t record[FSA_CONTAINER_OPTIONS_WORDS];
    // The filler marks words the call does not write. It is not renewed before the second call, so
    // word 28 must survive both.
    std::fill(std::begin(record), std::end(record), 0xDEADu);
    ASSERT_EQ(FsaGetContainerOptions(adapter.handle(), &record), FSA_STS_SUCCESS);
    EXPECT_EQ(record[0], 0u);
    EXPECT_EQ(record[4], 20u);  // E2
    EXPECT_EQ(record[8], 10u);  // E1
    EXPECT_EQ(record[15], 33u); // E3 word 3
    EXPECT_EQ(record[52], 60u); // E6
    EXPECT_EQ(record[56], 50u); // E5
    EXPECT_EQ(record[16], 0xDEADu) << "extended entries untouched without the option";
    EXPECT_EQ(record[28], 0xDEADu);

    // With the option on, extended entries 0 to 2 fill words 16 to 27 and entries 3 to 5 fill
    // words 64 to 75. Entry 2, word 3 is at 16 + 2 * 4 + 3 = 27.
    adapter->m_generalInfo.fsaSupportedOptions2 = 1u << FSA_OPT2_EXTENDED_OPTIONS;
    ASSERT_EQ(FsaGetContainerOptions(adapter.handle(), &record), FSA_STS_SUCCESS);
    EXPECT_EQ(record[16], 100u);
    EXPECT_EQ(record[27], 202u); // X2 word 3
    EXPECT_EQ(record[64], 103u);
    EXPECT_EQ(record[75], 205u);
    EXPECT_EQ(record[28], 0xDEADu);
}

TEST_F(AdapterQueriesTest, Raid6OptionsTakeAtMostThirtyTwoEntries)
{
    adapter.adapter->setContainerHandler(2, CT_GET_RAID6_OPTIONS_500, [](const Sim::AacContainerRequest&) {
        Sim::AacContainerAnswer answer;
        // Two arrays of 32 words start at 84 and 212, and 212 + 4 * 32 = 340 is the whole answer.
        // Trusting the count of 40 would run from the first array into the second and past the end
        // of that one.
        answer.data.assign(340, 0);
        Sim::Aac::Bytes out(answer.data);
        out.u32(12, 40); // more entries than the answer holds
        out.u32(16, 1);
        for (unsigned i = 0; i < 32; ++i) {
            out.u32(84 + 4 * i, 0x100 + i);
            out.u32(212 + 4 * i, 0x200 + i);
        }
        return answer;
    });
    FSA_RAID6_OPTIONS options;
    ASSERT_EQ(FsaApiInternalGetRaid6Options(adapter.context.get(), &options), FSA_STS_SUCCESS);
    const FsaByteReader in(options.bytes, sizeof options.bytes);
    EXPECT_EQ(in.u32(84 + 4 * 31), 0x11Fu);
    EXPECT_EQ(in.u32(212 + 4 * 31), 0x21Fu);
    EXPECT_EQ(FsaApiInternalGetRaid6Options(adapter.context.get(), nullptr), FSA_STS_BAD_PARAMETER);
    EXPECT_EQ(FsaGetRaid6Options(adapter.handle(), nullptr), FSA_STS_BAD_PARAMETER);
}

TEST_F(AdapterQueriesTest, PerformanceModeParametersAndTheirFailures)
{
    adapter->m_generalInfo.fsaSupportedOptions2 = 1u << FSA_OPT2_SPM_PARAMETERS;
    // The handler captures these by reference, so the table further down changes the answer
    // without installing a new handler.
    uint32_t status = 0, version = 1;
    adapter.adapter->setFibHandler(ContainerCommand, [&](Sim::Aac::Fib& fib) {
        const Sim::Aac::Bytes p = fib.payload();
        // Read the mode before clearing, because the answer is built in the same payload that
        // carried the request.
        const uint8_t mode = p.u8(5);
        p.clear(0, 96);
        p.u32(0, status);
        p.u8(4, static_cast<uint8_t>(version));
        p.u8(5, mode);
        p.u16(6, 1);
        p.u64(8, 0xFF);
        p.u64(28, 0x1122334455667788ull);
    });
    PERF_MODE_PARAMS block{};
    // The block is input as well as output: its mode byte selects what is asked for, and the
    // answer then overwrites the block.
    block.bytes[PERF_MODE] = 3;
    ASSERT_EQ(FsaGetSPMParameters(adapter.handle(), &block), FSA_STS_SUCCESS);
    const auto fibs = adapter.adapter->fibs(ContainerCommand);
    ASSERT_EQ(fibs.size(), 1u);
    // The recorded FIB still holds the request word 28 although the handler put the status there,
    // so it shows what was sent.
    EXPECT_EQ(fibs[0].payloadWord(0), 28u);
    EXPECT_EQ(fibs[0].payloadWord(4) & 0xFFFF, 0x0301u); // version 1, mode 3
    EXPECT_EQ(fibs[0].headerWord(8) & 0xFFFF, 96u);
    const FsaByteReader out(block.bytes, sizeof block.bytes);
    EXPECT_EQ(out.u16(PERF_FLAGS), 1u);
    EXPECT_EQ(out.u64(PERF_MASK), 0xFFu);
    EXPECT_EQ(out.u64(PERF_VALUES), 0x1122334455667788ull);

    // Each row is the status and version answered, then the result. The version is judged too:
    // status 0 with version 2 still fails, with 654.
    const std::pair<std::pair<uint32_t, uint32_t>, FSA_STATUS> rows[] = {
        {{10004, 1}, 656}, {{5, 1}, 72}, {{0, 2}, 654}};
    for (const auto& [answer, expected] : rows) {
        status = answer.first;
        version = answer.second;
        EXPECT_EQ(FsaGetSPMParameters(adapter.handle(), &block), expected);
    }
    adapter->m_generalInfo.fsaSupportedOptions2 = 0;
    EXPECT_EQ(FsaGetSPMParameters(adapter.handle(), &block), FSA_STS_NOT_SUPPORTED);

    // The defaults need neither a handle nor the option, which has just been cleared.
    ASSERT_EQ(FsaGetSPMParametersDefault(nullptr, &block), FSA_STS_SUCCESS);
    const FsaByteReader defaults(block.bytes, sizeof block.bytes);
    EXPECT_EQ(defaults.u8(PERF_MODE), 255u);
    EXPECT_EQ(defaults.u64(PERF_MASK), 0x00001FFF000000FFull);
    EXPECT_EQ(defaults.u32(16), 0xFFFFFFFFu);
    EXPECT_EQ(defaults.u32(20), 0xBAu);
    EXPECT_EQ(defaults.u8(27), 10u);
}

} // namespace
