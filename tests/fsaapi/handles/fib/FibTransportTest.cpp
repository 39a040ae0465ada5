#include "fsaapi/handles/fib/FsaFibTransport.h"
#include "fsaapi/base/sync/FaosMutex.h"
#include "tests/support/rigs/FsaTestAdapter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace {

class FibTransportTest : public ::testing::Test {
protected:
    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel()};
};

TEST_F(FibTransportTest, NormalAndLargeFibsUseTheirIoctlsWithTheSendHeader)
{
    _FIB fib;
    FsaFibPrepare(fib.bytes, FSA_FIB_SIZE, RequestAdapterInfo, 4);
    ASSERT_EQ(FsaInternalSendReceiveFib(adapter.context.get(), fib.bytes, 0, FSA_FIB_SIZE), FSA_STS_SUCCESS);
    _LARGE_FIB large;
    FsaFibPrepare(large.bytes, FSA_LARGE_FIB_SIZE, RequestConnectorMap, 4);
    ASSERT_EQ(FsaInternalSendReceiveFib(adapter.context.get(), large.bytes, 0, FSA_LARGE_FIB_SIZE), FSA_STS_SUCCESS);

    const auto sent = adapter.adapter->requests();
    ASSERT_EQ(sent.size(), 2u);
    const std::pair<unsigned long, uint32_t> expected[] = {{FSACTL_SENDFIB, 512}, {FSACTL_SEND_LARGE_FIB, 2048}};
    for (size_t i = 0; i < 2; ++i) {
        Sim::Aac::Bytes header(const_cast<unsigned char*>(sent[i].bytes.data()), 32);
        EXPECT_EQ(sent[i].ioctl, expected[i].first);
        EXPECT_EQ(header.u32(0), 0x100001u);
        EXPECT_EQ(header.u8(6), 1u);
        EXPECT_EQ(header.u16(10), expected[i].second);
        EXPECT_EQ(header.u32(20), 0u);
    }
    // The answer lies in the FIB.
    EXPECT_EQ(FsaFibAnswer(fib.bytes, FSA_FIB_SIZE).u32(68), adapter.adapter->model().serial[0]);
}

TEST_F(FibTransportTest, FailedIoctlIsReturnedOrThrown)
{
    adapter.adapter->failIoctl(FSACTL_SENDFIB, EIO);
    _FIB fib;
    FsaFibPrepare(fib.bytes, FSA_FIB_SIZE, RequestAdapterInfo, 4);
    EXPECT_EQ(FsaInternalSendReceiveFib(adapter.context.get(), fib.bytes, 0, FSA_FIB_SIZE), FSA_STS_UX_IOCTL_FAILED);
    EXPECT_THROW(FsaInternalSendReceiveFib(adapter.context.get(), fib.bytes, 1, FSA_FIB_SIZE), FSA_STATUS);
}

TEST_F(FibTransportTest, RawPassThroughChecksModeAndReturnsAFailedExchange)
{
    _FIB fib;
    FsaFibPrepare(fib.bytes, FSA_FIB_SIZE, IsAdapterPaused, 4);
    EXPECT_EQ(FsaSendReceiveFib(adapter.handle(), &fib), FSA_STS_SUCCESS);
    EXPECT_EQ(FsaSendReceiveFib(adapter.handle(), nullptr), FSA_STS_BAD_PARAMETER);

    adapter.adapter->failIoctl(FSACTL_SENDFIB, EIO, 1);
    EXPECT_EQ(FsaSendReceiveFib(adapter.handle(), &fib), FSA_STS_UX_IOCTL_FAILED);
    EXPECT_EQ(adapter->m_busy, 0u);
    EXPECT_EQ(adapter->m_apiMutex->locked(), 0);

    adapter->m_access = FSA_ACC_LL_READ_ONLY; // read-only opens send no raw FIBs
    EXPECT_EQ(FsaSendReceiveFib(adapter.handle(), &fib), FSA_STS_NEEDS_RAW_ACCESS);
    adapter->m_access = FSA_ACC_READ_WRITE;
    adapter->m_paused = 1;
    EXPECT_EQ(FsaSendReceiveFib(adapter.handle(), &fib), FSA_STS_CONTROLLER_PAUSED);
    EXPECT_EQ(FsaSendReceiveFib(FsaHandleFromNumber(7), &fib), FSA_STS_INVALID_HANDLE);
}

TEST(Crc32Test, ChunkCrcStartsFromZeroWithoutInversion)
{
    const unsigned char abc[] = {'a', 'b', 'c'};
    EXPECT_EQ(FsaInternalComputeCrc32(abc, abc + 2, 0), 0xCA6598D0u);
    EXPECT_EQ(FsaInternalComputeCrc32(abc + 1, abc, 7), 7u); // no bytes
    // With the inversions put back by the caller it is plain CRC-32.
    const unsigned char check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(FsaInternalComputeCrc32(check, check + 8, 0xFFFFFFFFu) ^ 0xFFFFFFFFu, 0xCBF43926u);
}

// The bit-at-a-time definition the chunk CRC follows.
uint32_t bitwiseCrc32(const std::vector<unsigned char>& bytes, size_t from, size_t to, uint32_t crc)
{
    for (size_t i = from; i <= to; ++i) {
        crc ^= bytes[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1u) != 0 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return crc;
}

TEST(Crc32Test, RunsOfRandomBytesFromAnyStartMatchTheBitwiseDefinition)
{
    std::mt19937 random(194);
    for (int round = 0; round < 200; ++round) {
        std::vector<unsigned char> bytes(random() % 3000 + 1);
        for (auto& byte : bytes)
            byte = static_cast<unsigned char>(random());
        const size_t from = random() % bytes.size();
        const size_t to = from + random() % (bytes.size() - from);
        const uint32_t initial = round % 2 == 0 ? 0u : static_cast<uint32_t>(random());
        ASSERT_EQ(FsaInternalComputeCrc32(&bytes[from], &bytes[to], initial), bitwiseCrc32(bytes, from, to, initial))
            << "round " << round;
    }
}

class LargeTransferTest : public FibTransportTest {
protected:
    void SetUp() override { adapter->m_generalInfo.fsaSupportedOptions2 = 1u << FSA_OPT2_LARGE_TRANSFER; }

    FSA_STATUS send(const std::vector<unsigned char>& data, std::vector<unsigned char>& answer, uint32_t& answerLength)
    {
        return FsaInternalSendReceiveFibWithLargeTransfer(adapter.context.get(), AtaPassThruFIB, data.data(),
                                                          static_cast<uint32_t>(data.size()), answer.data(), &answerLength);
    }

    static std::vector<unsigned char> pattern(size_t n)
    {
        std::vector<unsigned char> data(n);
        std::iota(data.begin(), data.end(), static_cast<unsigned char>(1));
        return data;
    }
};

TEST_F(LargeTransferTest, ChunkBoundaryCarriesKindIndexAndIdentifier)
{
    for (size_t length : {size_t{1996}, size_t{1997}}) {
        adapter.adapter->clearRequests();
        const auto data = pattern(length);
        std::vector<unsigned char> answer(16);
        uint32_t answerLength = 0;
        ASSERT_EQ(send(data, answer, answerLength), FSA_STS_SUCCESS) << length;
        const auto chunks = adapter.adapter->fibs(GenFIBExecuteWithLargeTransfer);
        ASSERT_EQ(chunks.size(), length == 1996 ? 1u : 2u);
        EXPECT_EQ(chunks[0].ioctl, FSACTL_SEND_LARGE_FIB);
        EXPECT_EQ(chunks[0].payloadWord(0), static_cast<uint32_t>(AtaPassThruFIB));
        EXPECT_EQ(chunks[0].payloadWord(4) & 0xFFFF, 1u);
        EXPECT_EQ(chunks[0].payloadWord(8), length);
        EXPECT_EQ(chunks[0].payloadWord(12), 0u);
        if (length == 1997) {
            EXPECT_EQ(chunks[1].payloadWord(4), 2u | (1u << 16)); // kind 2, index 1
            EXPECT_NE(chunks[1].payloadWord(12), 0u);            // the identifier from the first answer
        }
        EXPECT_EQ(adapter.adapter->largeTransferData(), data);
        EXPECT_EQ(adapter.adapter->crcFailures(), 0u);
    }
}

// The answer is read from the last chunk's whole data area: longer than
// that chunk's request bytes, never past the area.
TEST_F(LargeTransferTest, AnswerFillsTheLastChunksDataArea)
{
    const std::vector<unsigned char> response = pattern(1996);
    adapter.adapter->setLargeTransferHandler(
        [&](uint32_t, const std::vector<unsigned char>&) { return response; });
    const auto data = pattern(1999); // the last chunk carries 3 bytes
    const struct {
        uint32_t asked, delivered;
    } cases[] = {{64, 64}, {1996, 1996}, {3000, 1996}};
    for (const auto& c : cases) {
        std::vector<unsigned char> answer(c.asked, 0xEE);
        uint32_t answerLength = c.asked;
        ASSERT_EQ(send(data, answer, answerLength), FSA_STS_SUCCESS);
        EXPECT_EQ(answerLength, c.delivered) << c.asked;
        EXPECT_TRUE(std::equal(answer.begin(), answer.begin() + c.delivered, response.begin())) << c.asked;
        if (c.asked > c.delivered) {
            EXPECT_EQ(answer[c.delivered], 0xEE);
        }
    }
}

TEST_F(LargeTransferTest, RefusedOrEarlyCompleteChunksEndTheExchange)
{
    struct Row {
        std::vector<uint32_t> statuses;
        size_t length;
        FSA_STATUS result;
        size_t chunksSent;
    };
    const Row rows[] = {
        {{5}, 3000, FSA_STS_BAD_PARAMETER, 1},
        {{6}, 3000, FSA_STS_BAD_PARAMETER, 1},
        {{1, 6}, 3000, FSA_STS_SUCCESS, 2},
        {{1, 1}, 3000, FSA_STS_SUCCESS, 2},
    };
    for (const Row& row : rows) {
        adapter.adapter->clearRequests();
        adapter.adapter->setChunkStatuses(row.statuses);
        std::vector<unsigned char> answer(4);
        uint32_t answerLength = 0;
        EXPECT_EQ(send(pattern(row.length), answer, answerLength), row.result);
        EXPECT_EQ(adapter.adapter->fibs(GenFIBExecuteWithLargeTransfer).size(), row.chunksSent);
    }
}

TEST_F(LargeTransferTest, RefusedWithoutOptionOrDataAndTransportFailureReturned)
{
    std::vector<unsigned char> answer(4);
    uint32_t answerLength = 0;
    EXPECT_EQ(send({}, answer, answerLength), FSA_STS_BAD_PARAMETER); // length 0: nothing to divide into chunks
    adapter.adapter->failIoctl(FSACTL_SEND_LARGE_FIB, EIO, 1);
    EXPECT_EQ(send(pattern(10), answer, answerLength), FSA_STS_UX_IOCTL_FAILED);
    adapter->m_generalInfo.fsaSupportedOptions2 = 0;
    adapter.adapter->clearRequests();
    EXPECT_EQ(send(pattern(10), answer, answerLength), FSA_STS_NOT_SUPPORTED);
    EXPECT_TRUE(adapter.adapter->requests().empty());
}

} // namespace
