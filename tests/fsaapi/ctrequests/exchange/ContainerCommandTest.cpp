/*
 * Drives the container-command exchange against a simulated adapter and checks both what the
 * caller gets back and which requests went out. A test scripts the answer to a subcommand, sends
 * through the real request code, then compares status, result words and buffer with the
 * simulator's log of requests. The log keeps growing through a test, so it is cleared wherever a
 * later check counts from the start. Most tests cover answers that arrive in pages; the last two
 * cover a log read in pieces and a tunable request that is tried again after a failed ioctl.
 */
#include "fsaapi/ctrequests/exchange/CtSendReceiveFib.h"
#include "fsaapi/handles/fib/FsaFibTransport.h"
#include "tests/support/rigs/FsaTestAdapter.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

constexpr uint32_t Subcommand = 178;

// The bytes run 1, 8, 15 and so on, modulo 256. At 448 bytes a page, the pages of a long answer
// start with 1, 65 and 129, so a page that is swapped, repeated or stored at the wrong offset
// breaks the comparison.
std::vector<unsigned char> pattern(size_t n)
{
    std::vector<unsigned char> data(n);
    for (size_t i = 0; i < n; ++i)
        data[i] = static_cast<unsigned char>(i * 7 + 1);
    return data;
}

class ContainerCommandTest : public ::testing::Test {
protected:
    // Answers `Subcommand` with `answer`.
    void script(const Sim::AacContainerAnswer& answer)
    {
        // The handler holds its own copy of the answer. A test that changes its answer afterwards
        // must call script again, or the adapter goes on giving the old one.
        adapter.adapter->setContainerHandler(2, Subcommand, [answer](const Sim::AacContainerRequest&) { return answer; });
    }
    // Sends no request data; the buffer's size is passed as the room for the answer. With
    // throwOnError at 0 a failure normally comes back as the status, otherwise it is thrown.
    FSA_STATUS send(uint32_t* p0, std::vector<unsigned char>& buffer, int throwOnError = 0, uint32_t* p1 = nullptr,
                    uint32_t* p2 = nullptr, uint32_t* r3 = nullptr)
    {
        return CT_SendReceiveFIB(adapter.context.get(), Subcommand, p0, p1, p2, nullptr, 0, buffer.data(),
                                 static_cast<uint32_t>(buffer.size()), throwOnError, VM_ContainerConfig, nullptr, r3);
    }
    std::vector<uint32_t> subcommandsSent() const
    {
        std::vector<uint32_t> subs;
        for (const auto& request : adapter.adapter->containerRequests())
            subs.push_back(request.subcommand);
        return subs;
    }

    // Must stay ahead of the adapter, which is built from its kernel: members are constructed in
    // declaration order and destroyed in reverse.
    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel()};
};

TEST_F(ContainerCommandTest, RequestDataDecidesSizeAndExchange)
{
    struct Row {
        bool largeFibs;
        uint32_t length;
        FSA_STATUS result;
        unsigned long ioctl;
        uint32_t size;
    };
    // A normal FIB takes up to 432 bytes of data: 432 + 48 = 480. One byte more moves to the large
    // ioctl, and 433 + 48 = 481 goes out as 488, the next multiple of 8. With large FIBs set the
    // overhead is 32 instead of 48, so 1984 gives 2016. At 1985 the call is refused before
    // anything is sent.
    const Row rows[] = {
        {false, 432, 1, FSACTL_SENDFIB, 480},
        {false, 433, 1, FSACTL_SEND_LARGE_FIB, 488},
        {false, 1984, 1, FSACTL_SEND_LARGE_FIB, 2032},
        {true, 1984, 1, FSACTL_SEND_LARGE_FIB, 2016},
        {false, 1985, FSA_STS_CT_BAD_STATUS, 0, 0},
    };
    for (const Row& row : rows) {
        adapter.setLargeFibs(row.largeFibs);
        adapter.adapter->clearRequests();
        const auto data = pattern(row.length);
        uint32_t p0 = 5, p1 = 6, p2 = 7;
        EXPECT_EQ(CT_SendReceiveFIB(adapter.context.get(), Subcommand, &p0, &p1, &p2, data.data(), row.length, nullptr, 0, 0,
                                    VM_ContainerConfig),
                  row.result)
            << row.length;
        const auto sent = adapter.adapter->requests();
        ASSERT_EQ(sent.size(), row.result == 1 ? 1u : 0u);
        if (sent.empty())
            continue;
        EXPECT_EQ(sent[0].ioctl, row.ioctl);
        // The FIB's size field is two bytes at offset 8, low byte first.
        EXPECT_EQ(sent[0].bytes[8] | (sent[0].bytes[9] << 8), static_cast<int>(row.size));
        const auto request = adapter.adapter->containerRequests().at(0);
        EXPECT_EQ(request.parameters[0], 5u);
        EXPECT_EQ(request.parameters[2], 7u);
        // All ones stands for no page handle, as this request continues no earlier answer.
        EXPECT_EQ(request.pageHandle, 0xFFFFFFFFu);
        // Compares just the caller's length, so padding after the data does not matter.
        EXPECT_TRUE(std::equal(data.begin(), data.end(), request.data.begin()));
    }
}

TEST_F(ContainerCommandTest, UnpagedAnswerFillsWordsAndAtMostTheCallersBuffer)
{
    Sim::AacContainerAnswer answer;
    answer.ctStatus = 200; // not paged: the page handle says so
    answer.result1 = 11;
    answer.result2 = 22;
    answer.data = pattern(400);
    script(answer);
    // The option is a bit number, hence the shift. It has to be set before the send, because the
    // request checked below then carries the answer size and the large-answer flag.
    adapter->m_generalInfo.fsaSupportedOptions2 = 1u << FSA_OPT2_ANSWER_SIZE_FLAG;
    std::vector<unsigned char> buffer(16);
    uint32_t p0 = 0, p1 = 0, p2 = 0, r3 = 0;
    ASSERT_EQ(send(&p0, buffer, 0, &p1, &p2, &r3), FSA_STS_SUCCESS);
    EXPECT_EQ(p0, 200u);
    EXPECT_EQ(p1, 11u);
    EXPECT_EQ(p2, 22u);
    EXPECT_EQ(r3, 0xFFFFFFFFu);
    // The adapter offers 400 bytes and the caller has room for 16, so the rest is dropped and the
    // call still succeeds.
    EXPECT_EQ(buffer, std::vector<unsigned char>(answer.data.begin(), answer.data.begin() + 16));
    EXPECT_EQ(adapter.adapter->containerRequests().at(0).answerSize, 16u);
    EXPECT_TRUE(adapter.adapter->containerRequests().at(0).largeAnswerFlag);
}

// For status 198 the caller's status word is taken from result2, here 226, and p1 keeps its 77
// because no result words are delivered. A result2 of 0 is turned into 218.
TEST_F(ContainerCommandTest, FinishedAnswerWithNothingToDeliver)
{
    Sim::AacContainerAnswer answer;
    answer.ctStatus = 198;
    answer.result2 = 226;
    answer.result3 = 9;
    script(answer);
    std::vector<unsigned char> buffer(4);
    uint32_t p0 = 0, p1 = 77;
    ASSERT_EQ(send(&p0, buffer, 0, &p1), FSA_STS_SUCCESS);
    EXPECT_EQ(p0, 226u);
    EXPECT_EQ(p1, 77u);

    answer.result2 = 0; // finished with data: reported as the general success
    script(answer);
    ASSERT_EQ(send(&p0, buffer, 0, &p1), FSA_STS_SUCCESS);
    EXPECT_EQ(p0, 218u);
}

TEST_F(ContainerCommandTest, PagedAnswersAreGathered)
{
    struct Row {
        Sim::AacContainerAnswer::Paging paging;
        uint32_t total;
        uint32_t pageSize;
        std::vector<uint32_t> subcommands;
        std::vector<uint32_t> pageIndexes;
    };
    using Paging = Sim::AacContainerAnswer::Paging;
    // In the first row the opening answer has no data, so pages 0 to 2 are fetched with 83 (448 +
    // 448 + 104 = 1000) and 84 closes the exchange. When the first page comes with the answer,
    // fetching starts at index 1 and no 84 follows; 100 bytes fit in that page, so nothing more is
    // asked.
    const Row rows[] = {
        {Paging::NoDataIn201, 1000, 0, {Subcommand, 83, 83, 83, 84}, {0, 1, 2}},
        {Paging::FirstPageIn200, 100, 400, {Subcommand}, {}},
        {Paging::FirstPageIn200, 1000, 600, {Subcommand, 83, 83}, {1, 2}}, // page size capped at 448
    };
    for (const Row& row : rows) {
        adapter.adapter->clearRequests();
        Sim::AacContainerAnswer answer;
        answer.paging = row.paging;
        answer.pageSize = row.pageSize;
        answer.finalStatus = 218;
        answer.data = pattern(row.total);
        script(answer);
        std::vector<unsigned char> buffer(row.total);
        uint32_t p0 = 0;
        ASSERT_EQ(send(&p0, buffer), FSA_STS_SUCCESS) << row.total;
        EXPECT_EQ(p0, 218u);
        EXPECT_EQ(buffer, answer.data);
        EXPECT_EQ(subcommandsSent(), row.subcommands);
        std::vector<uint32_t> indexes;
        // The page index is compared for the page requests alone.
        for (const auto& request : adapter.adapter->containerRequests())
            if (request.subcommand == 83)
                indexes.push_back(request.pageIndex);
        EXPECT_EQ(indexes, row.pageIndexes);
    }
}

TEST_F(ContainerCommandTest, PagedAnswerLargerThanTheBufferIsCutAndNothingIsSentAfterFinal226)
{
    Sim::AacContainerAnswer answer;
    answer.paging = Sim::AacContainerAnswer::Paging::NoDataIn201;
    answer.data = pattern(1000);
    script(answer);
    std::vector<unsigned char> small(500);
    uint32_t p0 = 0;
    ASSERT_EQ(send(&p0, small), FSA_STS_SUCCESS);
    EXPECT_EQ(small, std::vector<unsigned char>(answer.data.begin(), answer.data.begin() + 500));

    // Without this the list checked below would also hold the requests of the first send.
    adapter.adapter->clearRequests();
    // With 226 as the final status no page is fetched: 84 follows the first request directly, and
    // the caller sees 226.
    answer.finalStatus = 226;
    script(answer);
    ASSERT_EQ(send(&p0, small), FSA_STS_SUCCESS);
    EXPECT_EQ(p0, 226u);
    EXPECT_EQ(subcommandsSent(), (std::vector<uint32_t>{Subcommand, 84}));
}

// An answer obtained elsewhere can be handed in, and gathering starts from it: the subcommand is
// not sent again, and 600 bytes take two page requests (448 + 152) before the closing 84.
TEST_F(ContainerCommandTest, GivenPagedAnswerIsFetchedWithItsHandle)
{
    Sim::AacContainerAnswer answer;
    answer.paging = Sim::AacContainerAnswer::Paging::NoDataIn201;
    answer.data = pattern(600);
    script(answer);
    // The first answer arrives through a FIB of the caller's own.
    _FIB given;
    FsaFibPrepare(given.bytes, FSA_FIB_SIZE, ContainerCommand, 480);
    FsaFibPayload(given.bytes, FSA_FIB_SIZE).u32(0, VM_ContainerConfig);
    FsaFibPayload(given.bytes, FSA_FIB_SIZE).u32(4, Subcommand);
    ASSERT_EQ(FsaInternalSendReceiveFib(adapter.context.get(), given.bytes, 0, FSA_FIB_SIZE), FSA_STS_SUCCESS);
    // The word at offset 20 of the answer is the page handle, which the first page request must
    // repeat.
    const uint32_t handle = FsaFibAnswer(given.bytes, FSA_FIB_SIZE).u32(20);
    adapter.adapter->clearRequests();

    std::vector<unsigned char> buffer(600);
    uint32_t p0 = 0;
    const CT_GIVEN_ANSWER held{given.bytes, FSA_FIB_SIZE};
    ASSERT_EQ(CT_SendReceiveFIB(adapter.context.get(), CT_CONTINUE_DATA, &p0, nullptr, nullptr, nullptr, 0, buffer.data(),
                                600, 0, VM_ContainerConfig, &held),
              FSA_STS_SUCCESS);
    EXPECT_EQ(subcommandsSent(), (std::vector<uint32_t>{83, 83, 84}));
    EXPECT_EQ(adapter.adapter->containerRequests().at(0).pageHandle, handle);
    EXPECT_EQ(buffer, answer.data);
    EXPECT_EQ(p0, 218u);
}

// At one byte per page the announced total means 10,000,000 page requests. The count is checked
// before fetching starts, so the log holds just the first request.
TEST_F(ContainerCommandTest, AnswerAnnouncingTooManyPagesIsRefused)
{
    Sim::AacContainerAnswer answer;
    answer.paging = Sim::AacContainerAnswer::Paging::FirstPageIn200;
    answer.pageSize = 0; // counts as one byte per page
    answer.announcedTotal = 10000000;
    answer.data = pattern(8);
    script(answer);
    std::vector<unsigned char> buffer(8);
    uint32_t p0 = 0;
    EXPECT_EQ(send(&p0, buffer), FSA_STS_CT_BAD_RESPONSE);
    EXPECT_EQ(subcommandsSent().size(), 1u);
}

TEST_F(ContainerCommandTest, FailuresAreMappedAndThrownOnRequest)
{
    std::vector<unsigned char> buffer(4);
    uint32_t p0 = 0;
    Sim::AacContainerAnswer answer;
    // The lambdas refer to the one answer above, which the loop resets before each case; script
    // has to come after setUp because it copies.
    const std::pair<std::function<void()>, FSA_STATUS> cases[] = {
        {[&] { answer.vmStatus = 10013; }, FSA_STS_VM_STATUS_10013},
        {[&] { answer.vmStatus = 5; }, FSA_STS_CT_BAD_STATUS},
        {[&] { answer.vmStatus = 0; answer.echo = 12; }, FSA_STS_CT_BAD_RESPONSE},
    };
    for (const auto& [setUp, expected] : cases) {
        answer = Sim::AacContainerAnswer{};
        setUp();
        script(answer);
        EXPECT_EQ(send(&p0, buffer), expected);
        EXPECT_THROW(send(&p0, buffer, 1), FSA_STATUS);
    }
    // A single armed failure is enough to fail this send, so the exchange does not try again by
    // itself.
    adapter.adapter->failIoctl(FSACTL_SENDFIB, EIO, 1);
    EXPECT_EQ(send(&p0, buffer), FSA_STS_UX_IOCTL_FAILED);

}

TEST_F(ContainerCommandTest, PageTransportFailureIsRaisedEvenWhenNotAskedToThrow)
{
    Sim::AacContainerAnswer answer;
    answer.paging = Sim::AacContainerAnswer::Paging::NoDataIn201;
    answer.data = pattern(1000);
    // The first request answers; the ioctl of the first page fails.
    adapter.adapter->setContainerHandler(2, Subcommand, [this, answer](const Sim::AacContainerRequest&) {
        // Armed while the first request is being answered, so that request gets through and the
        // next ioctl fails. Armed before the send, it would hit the first request, whose failure
        // is returned as a status instead of thrown.
        adapter.adapter->failIoctl(FSACTL_SENDFIB, EIO, 1);
        return answer;
    });
    std::vector<unsigned char> buffer(1000);
    uint32_t p0 = 0;
    EXPECT_THROW(send(&p0, buffer, 0), FSA_STATUS);
}

// 1000 bytes are read as 432 + 432 + 136. Each request carries the entry value, the position
// reached and the piece's length, and the continuation word of one answer goes into the next
// request: 0, 1, then 2.
TEST_F(ContainerCommandTest, HistoryDescriptorIsReadInPieces)
{
    std::vector<uint32_t> pieces;
    adapter.adapter->setContainerHandler(2, 263, [&](const Sim::AacContainerRequest& request) {
        pieces.push_back(request.parameters[2]);
        Sim::AacContainerAnswer answer;
        // A read that passed on the 218 of the previous answer instead of the entry value 3 would
        // get status 1 here and fail.
        answer.ctStatus = request.parameters[0] == 3 ? 218 : 1; // the entry value comes back every piece
        answer.result1 = request.parameters[1] + request.parameters[2];
        answer.result2 = request.parameters[2];
        answer.result3 = request.pageHandle + 1; // the continuation word
        // Each piece is filled with its own number, so bytes 431, 432 and 999 show where the
        // pieces meet and end.
        answer.data.assign(request.parameters[2], static_cast<unsigned char>(pieces.size()));
        return answer;
    });
    std::vector<unsigned char> destination(1000);
    uint32_t status = 3, position = 0;
    ASSERT_EQ(CT_GetSmartHistoryLogDescriptor(adapter.context.get(), &status, &position, 1000, destination.data(), 263),
              FSA_STS_SUCCESS);
    EXPECT_EQ(pieces, (std::vector<uint32_t>{432, 432, 136}));
    EXPECT_EQ(position, 1000u);
    EXPECT_EQ(destination[431], 1);
    EXPECT_EQ(destination[432], 2);
    EXPECT_EQ(destination[999], 3);
    EXPECT_EQ(adapter.adapter->containerRequests().at(2).pageHandle, 2u);

    // An answer that delivers nothing cannot advance the position, so the read ends as a failure
    // rather than looping.
    adapter.adapter->setContainerHandler(2, 263, [](const Sim::AacContainerRequest&) {
        Sim::AacContainerAnswer answer; // success, but nothing delivered
        return answer;
    });
    EXPECT_EQ(CT_GetSmartHistoryLogDescriptor(adapter.context.get(), &status, &position, 10, destination.data(), 263),
              FSA_STS_FAILURE);
    // A length of zero succeeds even with a null destination and with the handler above still in
    // place.
    EXPECT_EQ(CT_GetSmartHistoryLogDescriptor(adapter.context.get(), &status, &position, 0, nullptr, 263), FSA_STS_SUCCESS);
}

TEST_F(ContainerCommandTest, ErrorTunableStatusesAndRetry)
{
    // Firmware statuses 22 and 10014 share one result, and 5, which has no code of its own here,
    // gives 690.
    const std::pair<uint32_t, FSA_STATUS> rows[] = {
        {0, 1}, {22, 691}, {10014, 691}, {10015, 693}, {10016, 692}, {5, 690}};
    for (const auto& [firmware, expected] : rows) {
        // The init-capture is needed because a structured binding cannot be captured by plain name
        // before C++20.
        adapter.adapter->setFibHandler(ContainerCommand, [firmware = firmware](Sim::Aac::Fib& fib) {
            fib.payload().u32(4, firmware);
            // Word 40 of the payload holds parameterList[0], so 41 comes back as 42, also in the
            // rows that report an error.
            fib.payload().u32(40, fib.payload().u32(40) + 1);
        });
        _FSA_ERROR_TUNABLE_SET_VELDRAN_PARA_LIST block{};
        block.profileSelector = 2;
        block.parameterList[0] = 41;
        EXPECT_EQ(SendErrorTunableFib(adapter.context.get(), &block, 31), expected) << firmware;
        EXPECT_EQ(block.parameterList[0], 42); // the answer is copied back
    }
    const auto sent = adapter.adapter->fibs(ContainerCommand).back();
    EXPECT_EQ(sent.payloadWord(0), 31u);
    EXPECT_EQ(sent.bytes[8] | (sent.bytes[9] << 8), 296);
    // The payload starts at byte 32 of the FIB, and the profile selector is its byte 28.
    EXPECT_EQ(sent.bytes[32 + 28], 2);

    adapter.adapter->failIoctl(FSACTL_SENDFIB, EIO, 1); // one failure is retried
    _FSA_ERROR_TUNABLE_SET_VELDRAN_PARA_LIST block{};
    // Replaces the handler left by the last row, which would still answer 5.
    adapter.adapter->setFibHandler(ContainerCommand, [](Sim::Aac::Fib& fib) { fib.payload().u32(4, 0); });
    EXPECT_EQ(SendErrorTunableFib(adapter.context.get(), &block, 31), FSA_STS_SUCCESS);
    // Two failures use up both the first try and its one retry, so the error reaches the caller.
    adapter.adapter->failIoctl(FSACTL_SENDFIB, EIO, 2);
    EXPECT_EQ(SendErrorTunableFib(adapter.context.get(), &block, 31), FSA_STS_ERROR_TUNABLE_FAILED);
}

} // namespace
