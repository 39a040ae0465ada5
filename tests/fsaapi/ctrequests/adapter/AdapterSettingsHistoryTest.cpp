/*
 * Runs the FsaGetSmartHistory calls against a simulated adapter and checks both what they return
 * and which requests they sent. SetUp fills one shared history object with two modules and a block
 * of data; a test then changes an answer status or a chunk limit on it, calls the API through the
 * adapter handle and reads history.requests back. Requests pile up within a test, so the checks
 * depend on the order of the calls.
 */
#include "fsaapi/ctrequests/adapter/CtAdapterSettings.h"
#include "tests/support/rigs/FsaTestAdapter.h"
#include "simulator/aac/services/AacDedicatedFibPattern.h"
#include "simulator/aac/services/AacAdapterSettingsHistory.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Sim::countingBytes;

class AdapterSettingsHistoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Different second arguments keep the three byte patterns apart, so bytes taken from the
        // wrong module or source would show.
        history.modules = {{7, countingBytes(160, 1)}, {9, countingBytes(1000, 2)}};
        history.data = countingBytes(1000, 3);
        history.bufferSize = 4096;
        history.clockRate = 1000000;
        history.word = 0x55;
    }

    // Declared in order of dependence: the adapter needs the kernel of sim, and history attaches
    // to the adapter, so another order would use one before it is built.
    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel(), FSA_ACC_READ_ONLY};
    Sim::AacSmartHistory history{*adapter.adapter};
};

TEST_F(AdapterSettingsHistoryTest, BufferStatusGivesTheFiveWords)
{
    uint32_t words[5] = {};
    EXPECT_EQ(FsaGetSmartHistoryBufferStatus(adapter.handle(), &words[0], &words[1], &words[2], &words[3], &words[4]),
              FSA_STS_SUCCESS);
    EXPECT_EQ(std::vector<uint32_t>(words, words + 5), (std::vector<uint32_t>{1, 0x55, 4096, 1000, 1000000}));
    EXPECT_EQ(history.requests.back()[0], 0u);
    history.statusAnswer = 226;
    EXPECT_EQ(FsaGetSmartHistoryBufferStatus(adapter.handle(), &words[0], &words[1], &words[2], &words[3], &words[4]),
              FSA_STS_FAILURE);
}

TEST_F(AdapterSettingsHistoryTest, ModuleCountAndDescriptorsByKind)
{
    uint32_t count = 0;
    EXPECT_EQ(FsaGetSmartHistoryModuleCount(adapter.handle(), 2, &count), FSA_STS_NOT_SUPPORTED);
    EXPECT_EQ(FsaGetSmartHistoryDescriptor(adapter.handle(), 2, 24, nullptr), FSA_STS_NOT_SUPPORTED);
    EXPECT_TRUE(history.requests.empty());

    EXPECT_EQ(FsaGetSmartHistoryModuleCount(adapter.handle(), 1, &count), FSA_STS_SUCCESS);
    EXPECT_EQ(count, 2u);
    // Word 1 of a request depends on the call and the kind: the count sends 0 for kind 0 and 3 for
    // kind 1, the descriptor 1 and 4.
    EXPECT_EQ(history.requests.back()[1], 3u);
    EXPECT_EQ(FsaGetSmartHistoryModuleCount(adapter.handle(), 0, &count), FSA_STS_SUCCESS);
    EXPECT_EQ(history.requests.back()[1], 0u);

    // Module fields repeat every 12 bytes: identifiers at 4 and 16, entry counts at 8 and 20.
    unsigned char table[24] = {};
    EXPECT_EQ(FsaGetSmartHistoryDescriptor(adapter.handle(), 0, sizeof table, table), FSA_STS_SUCCESS);
    EXPECT_EQ(history.requests.back()[1], 1u);
    EXPECT_EQ(table[4], 7);
    EXPECT_EQ(table[8], 2);   // 160 bytes: two entries
    EXPECT_EQ(table[16], 9);
    EXPECT_EQ(table[20], 12); // 1000 bytes: twelve whole entries

    history.typedAnswer = 226;
    EXPECT_EQ(FsaGetSmartHistoryModuleCount(adapter.handle(), 0, &count), FSA_STS_FAILURE);
    EXPECT_EQ(FsaGetSmartHistoryDescriptor(adapter.handle(), 1, sizeof table, table), FSA_STS_FAILURE);
    EXPECT_EQ(history.requests.back()[1], 4u);
}

TEST_F(AdapterSettingsHistoryTest, DictionaryIsReadInChunks)
{
    std::vector<unsigned char> buffer(1000, 0xEE);
    // A zero length succeeds without a buffer and kind 3 is refused; neither sends a request, so
    // the indexes below start at 0.
    const size_t before = history.requests.size();
    EXPECT_EQ(FsaGetSmartHistoryDictionary(adapter.handle(), 1, 9, 0, nullptr), FSA_STS_SUCCESS);
    EXPECT_EQ(FsaGetSmartHistoryDictionary(adapter.handle(), 3, 9, 1000, buffer.data()), FSA_STS_NOT_SUPPORTED);
    EXPECT_EQ(history.requests.size(), before);

    EXPECT_EQ(FsaGetSmartHistoryDictionary(adapter.handle(), 1, 9, 1000, buffer.data()), FSA_STS_SUCCESS);
    EXPECT_EQ(buffer, countingBytes(1000, 2));
    ASSERT_EQ(history.requests.size(), 3u);
    const uint32_t offsets[] = {0, 432, 864};
    const uint32_t lengths[] = {432, 432, 136};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(history.requests[i][0], 1u);
        EXPECT_EQ(history.requests[i][1], 5u);
        EXPECT_EQ(history.requests[i][2], 9u);
        EXPECT_EQ(history.requests[i][3], lengths[i]);
        EXPECT_EQ(history.requests[i][4], offsets[i]);
    }

    // Shorter deliveries are followed on from where they stopped.
    history.chunkLimit = 100;
    std::fill(buffer.begin(), buffer.end(), 0);
    EXPECT_EQ(FsaGetSmartHistoryDictionary(adapter.handle(), 0, 7, 160, buffer.data()), FSA_STS_SUCCESS);
    EXPECT_EQ(std::vector<unsigned char>(buffer.begin(), buffer.begin() + 160), countingBytes(160, 1));
    // The first answer brings 100 of the 160 bytes, so the last request starts at offset 100.
    EXPECT_EQ(history.requests.back()[4], 100u);

    // A refusal, or a chunk that delivers nothing, ends the read.
    EXPECT_EQ(FsaGetSmartHistoryDictionary(adapter.handle(), 0, 8, 160, buffer.data()), FSA_STS_FAILURE);
    history.chunkLimit = 0;
    // Without progress the offset would stay at 0 and the same request would repeat without end,
    // so an empty chunk has to count as a failure.
    EXPECT_EQ(FsaGetSmartHistoryDictionary(adapter.handle(), 0, 7, 160, buffer.data()), FSA_STS_FAILURE);
}

TEST_F(AdapterSettingsHistoryTest, HistoryDataIsCutToTheBuffer)
{
    // The buffer is longer than the 600 bytes asked for, so byte 600 would show a write past the
    // caller's size.
    std::vector<unsigned char> buffer(700, 0xEE);
    uint32_t length = 0;
    EXPECT_EQ(FsaGetSmartHistoryBufferData(adapter.handle(), 600, &length, buffer.data()), FSA_STS_SUCCESS);
    EXPECT_EQ(length, 600u);
    EXPECT_EQ(std::vector<unsigned char>(buffer.begin(), buffer.begin() + 600), countingBytes(600, 3));
    EXPECT_EQ(buffer[600], 0xEE);
    ASSERT_EQ(history.requests.size(), 3u); // the status, then two chunks
    EXPECT_EQ(history.requests[1][0], 2u);
    EXPECT_EQ(history.requests[1][3], 432u);
    EXPECT_EQ(history.requests[2][3], 168u);
    EXPECT_EQ(history.requests[2][4], 432u);
}

TEST_F(AdapterSettingsHistoryTest, HistoryDataStatuses)
{
    std::vector<unsigned char> buffer(1000);
    uint32_t length = 0;
    const struct {
        uint32_t statusAnswer, dataAnswer;
        FSA_STATUS expected;
    } cases[] = {
        {226, 150, FSA_STS_FAILURE},
        {218, 151, FSA_STS_HISTORY_LOG_NOT_FOUND},
        {218, 226, FSA_STS_HISTORY_LOG_READ_FAILED},
    };
    // The first row fails on the status; the others pass it with 218 and get their result from the
    // data answer.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dataAnswer);
        history.statusAnswer = c.statusAnswer;
        history.dataAnswer = c.dataAnswer;
        EXPECT_EQ(FsaGetSmartHistoryBufferData(adapter.handle(), 1000, &length, buffer.data()), c.expected);
    }
    history.statusAnswer = 218;
    history.data.clear();
    // dataAnswer is still 226 from the last row, so success here means that only the status was
    // asked for and no data request followed.
    const size_t before = history.requests.size();
    EXPECT_EQ(FsaGetSmartHistoryBufferData(adapter.handle(), 1000, &length, buffer.data()), FSA_STS_SUCCESS);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(history.requests.size(), before + 1);
}

} // namespace
