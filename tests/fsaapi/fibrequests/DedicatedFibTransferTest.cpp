#include "fsaapi/fibrequests/FsaFibRequests.h"
#include "tests/support/rigs/FsaTestAdapter.h"
#include "simulator/aac/services/AacDedicatedFibPattern.h"
#include "simulator/aac/physical/AacDedicatedFibAta.h"
#include "simulator/aac/services/AacDedicatedFibLog.h"
#include "simulator/aac/physical/AacDedicatedFibSas.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

namespace {

using Sim::countingBytes;

class DedicatedFibSasTest : public ::testing::Test {
protected:
    void SetUp() override { expanders.addresses = {{1, 2, 3, 4, 5, 6, 7, 8}, {9, 10, 11, 12, 13, 14, 15, 16}}; }
    void setGenericSmp(bool on)
    {
        uint32_t& word = adapter->m_generalInfo.fsaSupportedOptions3;
        word = on ? (word | (1u << 23)) : (word & ~(1u << 23));
    }
    size_t sent() const { return adapter.adapter->fibs(910).size(); }

    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel()};
    Sim::AacSasExpanders expanders{*adapter.adapter};
};

TEST_F(DedicatedFibSasTest, ExpanderCountAndAddress)
{
    uint32_t count = 0;
    EXPECT_EQ(FsaGetExpanderCount(adapter.handle(), &count), FSA_STS_SUCCESS);
    EXPECT_EQ(count, 2u);
    const auto countRequest = adapter.adapter->fibs(910).back();
    EXPECT_EQ(countRequest.payloadWord(0), 2u);
    EXPECT_EQ(countRequest.payloadWord(24), 4u);

    unsigned char address[10] = {};
    const uint32_t length = 6;
    EXPECT_EQ(FsaGetSASAddress(adapter.handle(), 1, &length, address), FSA_STS_SUCCESS);
    EXPECT_EQ(std::vector<unsigned char>(address, address + 10),
              (std::vector<unsigned char>{9, 10, 11, 12, 13, 14, 0, 0, 0, 0}));
    const auto addressRequest = adapter.adapter->fibs(910).back();
    EXPECT_EQ(addressRequest.payloadWord(0), 3u);
    EXPECT_EQ(addressRequest.payloadWord(4), 1u);
    EXPECT_EQ(addressRequest.payloadWord(24), 6u);
}

TEST_F(DedicatedFibSasTest, ExpanderStatusesReturnNothing)
{
    const struct {
        uint32_t state;
        FSA_STATUS expected;
    } cases[] = {{2, FSA_STS_SAS_EXPANDER_STATUS_2},
                 {3, FSA_STS_SAS_EXPANDER_STATUS_3},
                 {4, FSA_STS_SAS_EXPANDER_STATUS_4},
                 {9, FSA_STS_SAS_EXPANDER_FAILED}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        expanders.failState = c.state;
        uint32_t count = 99;
        EXPECT_EQ(FsaGetExpanderCount(adapter.handle(), &count), c.expected);
        EXPECT_EQ(count, 99u);
        unsigned char address[8] = {0xEE};
        const uint32_t length = 8;
        EXPECT_EQ(FsaGetSASAddress(adapter.handle(), 0, &length, address), c.expected);
        EXPECT_EQ(address[0], 0xEE);
        const std::vector<unsigned char> request(8, 1);
        unsigned char response[8];
        uint32_t size = sizeof response;
        EXPECT_EQ(FsaSendSMPCommand(adapter.handle(), 0, 8, request.data(), response, &size), c.expected);
    }
}

TEST_F(DedicatedFibSasTest, LongSmpFrameGoesInChunksAndItsResponseIsGathered)
{
    setGenericSmp(true);
    const std::vector<unsigned char> request = countingBytes(1000);
    expanders.smp = [](uint32_t, const std::vector<unsigned char>& frame) { return countingBytes(600, frame[5]); };
    std::vector<unsigned char> response(700, 0xEE);
    uint32_t size = 700;
    EXPECT_EQ(FsaSendSMPCommand(adapter.handle(), 1, 1000, request.data(), response.data(), &size), FSA_STS_SUCCESS);

    const auto fibs = adapter.adapter->fibs(910);
    ASSERT_EQ(fibs.size(), 4u); // three request chunks, one response continuation
    const uint32_t states[] = {0, 0x20000, 0x20000, 0x100000};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(fibs[i].payloadWord(16), states[i]) << i;
        EXPECT_EQ(fibs[i].payloadWord(4), 1u);
        EXPECT_EQ(fibs[i].payloadWord(20), 1000u);
        EXPECT_EQ(fibs[i].payloadWord(24), i < 3 ? 700u : 600u);
    }
    ASSERT_EQ(expanders.frames.size(), 1u);
    EXPECT_EQ(expanders.frames[0].bytes, request);
    EXPECT_EQ(std::vector<unsigned char>(response.begin(), response.begin() + 600), countingBytes(600, 5));
    EXPECT_EQ(response[600], 0xEE);
}

TEST_F(DedicatedFibSasTest, ChangingSmpFunctionsNeedAReadWriteOpenAndTheLengthComesBack)
{
    expanders.smp = [](uint32_t, const std::vector<unsigned char>&) { return countingBytes(12); };
    adapter->m_access = FSA_ACC_READ_ONLY;
    std::vector<unsigned char> configure = {0x40, 0x90, 0, 0, 0, 0, 0, 0};
    std::vector<unsigned char> report = {0x40, 0x00, 0, 0, 0, 0, 0, 0};
    std::vector<unsigned char> response(64, 0);
    uint32_t size = 64;
    EXPECT_EQ(FsaSendSMPCommand(adapter.handle(), 0, 8, configure.data(), response.data(), &size),
              FSA_STS_NEEDS_READ_WRITE);
    EXPECT_TRUE(expanders.frames.empty());
    EXPECT_EQ(FsaSendSMPCommand(adapter.handle(), 0, 8, report.data(), response.data(), &size), FSA_STS_SUCCESS);
    EXPECT_EQ(size, 12u) << "the response length is written back";
    adapter->m_access = FSA_ACC_READ_WRITE;
    size = 64;
    EXPECT_EQ(FsaSendSMPCommand(adapter.handle(), 0, 8, configure.data(), response.data(), &size), FSA_STS_SUCCESS);
}

TEST_F(DedicatedFibSasTest, SmpLengthsAreCheckedAgainstCapabilityAndBuffer)
{
    const std::vector<unsigned char> request = countingBytes(500);
    std::vector<unsigned char> response(500);
    uint32_t size500 = 500, size16 = 16;
    // Without the capability nothing above one chunk is sent.
    EXPECT_EQ(FsaSendSMPCommand(adapter.handle(), 0, 500, request.data(), response.data(), &size16),
              FSA_STS_SMP_REQUEST_TOO_LONG);
    EXPECT_EQ(FsaSendSMPCommand(adapter.handle(), 0, 16, request.data(), response.data(), &size500),
              FSA_STS_SMP_RESPONSE_TOO_LONG);
    EXPECT_EQ(FsaSendSMPCommand(adapter.handle(), 0, 0, request.data(), response.data(), &size16),
              FSA_STS_BAD_PARAMETER);
    EXPECT_EQ(FsaSendSMPCommand(adapter.handle(), 0, 16, request.data(), response.data(), nullptr),
              FSA_STS_BAD_PARAMETER);
    EXPECT_EQ(sent(), 0u);

    setGenericSmp(true);
    expanders.smp = [](uint32_t, const std::vector<unsigned char>&) { return countingBytes(600); };
    std::fill(response.begin(), response.end(), 0xEE);
    EXPECT_EQ(FsaSendSMPCommand(adapter.handle(), 0, 16, request.data(), response.data(), &size500),
              FSA_STS_BUFFER_TOO_SMALL);
    EXPECT_EQ(response[0], 0xEE);
}

TEST_F(DedicatedFibSasTest, IncompleteSmpTransfers)
{
    setGenericSmp(true);
    const std::vector<unsigned char> request = countingBytes(1000);
    std::vector<unsigned char> response(1000);
    uint32_t size = 1000;
    expanders.smp = [](uint32_t, const std::vector<unsigned char>&) { return countingBytes(900); };

    expanders.stopAskingAfter = 2;
    EXPECT_EQ(FsaSendSMPCommand(adapter.handle(), 0, 1000, request.data(), response.data(), &size),
              FSA_STS_SMP_REQUEST_INCOMPLETE);
    EXPECT_EQ(sent(), 2u);

    expanders.stopAskingAfter = 0;
    expanders.responseChunks = 1;
    EXPECT_EQ(FsaSendSMPCommand(adapter.handle(), 0, 1000, request.data(), response.data(), &size),
              FSA_STS_SMP_RESPONSE_INCOMPLETE);
}

TEST_F(DedicatedFibSasTest, TransportFailureInTheMiddleOfAFrame)
{
    setGenericSmp(true);
    const std::vector<unsigned char> request = countingBytes(1000);
    std::vector<unsigned char> response(16);
    uint32_t size = 16;
    adapter.adapter->failFib(910, EIO);
    EXPECT_EQ(FsaSendSMPCommand(adapter.handle(), 0, 1000, request.data(), response.data(), &size),
              FSA_STS_UX_IOCTL_FAILED);
}

class DedicatedFibLogTest : public ::testing::Test {
protected:
    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel()};
    Sim::AacInternalLog logs{*adapter.adapter};
};

TEST_F(DedicatedFibLogTest, LogInformationRecord)
{
    logs.infoFirst = 0x1122334455667788ull;
    logs.infoSecond = 9;
    logs.infoThird = 0xABCD;
    logs.infoFourth = 0x77;
    logs.infoFifth = 5;
    FSA_CONTROLLER_LOG_INFO info{};
    EXPECT_EQ(FsaGetControllerInternalLogInfo(adapter.handle(), 3, &info), FSA_STS_SUCCESS);
    const auto request = adapter.adapter->fibs(911).back();
    EXPECT_EQ(request.headerWord(8) & 0xFFFF, 4u);
    EXPECT_EQ(request.payloadWord(0), 3u);
    EXPECT_EQ(info.first, 0x1122334455667788ull);
    EXPECT_EQ(info.second, 9u);
    EXPECT_EQ(info.third, 0xABCDu);
    EXPECT_EQ(info.fourth, 0x77);
    EXPECT_EQ(info.fifth, 5);
}

TEST_F(DedicatedFibLogTest, InlineLogData)
{
    logs.logs[1] = countingBytes(300);
    std::vector<unsigned char> buffer(400, 0xEE);
    EXPECT_EQ(FsaGetControllerInternalLogData(adapter.handle(), 1, buffer.data(), 299), FSA_STS_BUFFER_TOO_SMALL);
    EXPECT_EQ(FsaGetControllerInternalLogData(adapter.handle(), 1, buffer.data(), 400), FSA_STS_SUCCESS);
    EXPECT_EQ(std::vector<unsigned char>(buffer.begin(), buffer.begin() + 300), countingBytes(300));
    EXPECT_EQ(buffer[300], 0xEE);
    logs.logs[2] = {};
    EXPECT_EQ(FsaGetControllerInternalLogData(adapter.handle(), 2, buffer.data(), 400), FSA_STS_FAILURE);
}

TEST_F(DedicatedFibLogTest, LargeLogDataIsFetchedInPages)
{
    logs.logs[4] = countingBytes(1000, 7);
    std::vector<unsigned char> buffer(1100, 0xEE);
    EXPECT_EQ(FsaGetControllerInternalLogData(adapter.handle(), 4, buffer.data(), 999), FSA_STS_BUFFER_TOO_SMALL);
    EXPECT_TRUE(logs.pagesFetched.empty());
    EXPECT_EQ(FsaGetControllerInternalLogData(adapter.handle(), 4, buffer.data(), 1100), FSA_STS_SUCCESS);
    EXPECT_EQ(logs.pagesFetched, (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(logs.stops, 1u);
    EXPECT_EQ(std::vector<unsigned char>(buffer.begin(), buffer.begin() + 1000), countingBytes(1000, 7));
    EXPECT_EQ(buffer[1000], 0xEE);
}

TEST_F(DedicatedFibLogTest, BrokenLargeAnswersAreRefused)
{
    logs.logs[4] = countingBytes(1000);
    std::vector<unsigned char> buffer(1000);
    logs.announceZeroLength = true;
    EXPECT_EQ(FsaGetControllerInternalLogData(adapter.handle(), 4, buffer.data(), 1000),
              FSA_STS_INTERNAL_LOG_BAD_ANSWER);
    logs.announceZeroLength = false;
    logs.largeCheckWord = 1;
    EXPECT_EQ(FsaGetControllerInternalLogData(adapter.handle(), 4, buffer.data(), 1000),
              FSA_STS_INTERNAL_LOG_BAD_ANSWER);
    EXPECT_TRUE(logs.pagesFetched.empty());
}

// An inline answer that names more bytes than it holds is no success; a
// whole answer tells the bytes delivered.
TEST_F(DedicatedFibLogTest, LogDataNamingMoreThanArrivesIsRefused)
{
    std::vector<unsigned char> buffer(4096);
    uint32_t delivered = 99;
    logs.logs[1] = countingBytes(300);
    logs.announcedLength = 3000;
    EXPECT_EQ(FsaGetControllerInternalLogData(adapter.handle(), 1, buffer.data(), 4096, &delivered),
              FSA_STS_INTERNAL_LOG_BAD_ANSWER);
    EXPECT_EQ(delivered, 0u);
    logs.announcedLength = 0;
    logs.logs[4] = countingBytes(1000);
    EXPECT_EQ(FsaGetControllerInternalLogData(adapter.handle(), 4, buffer.data(), 4096, &delivered), FSA_STS_SUCCESS);
    EXPECT_EQ(delivered, 1000u);
    EXPECT_EQ(FsaGetControllerInternalLogData(adapter.handle(), 1, buffer.data(), 4096, &delivered), FSA_STS_SUCCESS);
    EXPECT_EQ(delivered, 300u);
}

class DedicatedFibAtaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        adapter->m_generalInfo.fsaSupportedOptions2 |= 1u << 17;
        adapter->m_generalInfo.fsaNumberOfBuses = 2;
    }

    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel()};
    Sim::AacAtaDrive drive{*adapter.adapter};
    FSA_STORAGE_DEVICE device = FsaTestDeviceAddress(1, 4, 0);
};

TEST_F(DedicatedFibAtaTest, SixteenByteReadBuildsTheCommandAndReadsBackRegisters)
{
    drive.readData = countingBytes(256, 3);
    drive.registers = {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9};
    FSA_ATA_REGISTERS registers{{0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C}, 5};
    std::vector<unsigned char> data(512, 0xEE);
    uint32_t length = 512;
    EXPECT_EQ(FsaSendATACommand(adapter.handle(), &device, &registers, 0x14, FSA_ATA_FROM_DEVICE, 0x6, data.data(),
                                &length),
              FSA_STS_SUCCESS);
    ASSERT_EQ(drive.requests.size(), 1u);
    const auto& request = drive.requests[0];
    EXPECT_EQ(request.bus, 1u);
    EXPECT_EQ(request.target, 4u);
    EXPECT_EQ(request.direction, 0x40u);
    EXPECT_EQ(request.dataLength, 512u);
    EXPECT_EQ(request.cdbLength, 16u);
    EXPECT_EQ(request.data.size(), 512u);
    const std::array<unsigned char, 16> cdb = {0x85, 0x80 | (4 << 3), 0x80 | 0x20 | 0x10, 0x11, 0x10, 0x13, 0x12, 0x15,
                                               0x14, 0x17, 0x16, 0x19, 0x18, 0x1A, 0x1B, 0x1C};
    EXPECT_EQ(request.cdb, cdb);
    EXPECT_EQ(registers.is48Bit, 1u);

    EXPECT_EQ(length, 256u);
    EXPECT_EQ(std::vector<unsigned char>(data.begin(), data.begin() + 256), countingBytes(256, 3));
    EXPECT_EQ(data[256], 0xEE);
    const std::array<uint8_t, 13> back = {0xA0, 0x11, 0xA2, 0xA1, 0xA4, 0xA3, 0xA6, 0xA5, 0xA8, 0xA7, 0xA9, 0x50, 0x1C};
    EXPECT_EQ(std::vector<uint8_t>(registers.registers, registers.registers + 13),
              std::vector<uint8_t>(back.begin(), back.end()));
}

TEST_F(DedicatedFibAtaTest, TwelveByteWriteCarriesTheData)
{
    drive.registers = {0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9};
    FSA_ATA_REGISTERS registers{{0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C}, 0};
    std::vector<unsigned char> data = countingBytes(64, 100);
    uint32_t length = 64;
    EXPECT_EQ(FsaSendATACommand(adapter.handle(), &device, &registers, 5, FSA_ATA_TO_DEVICE, 1, data.data(), &length),
              FSA_STS_SUCCESS);
    const auto& request = drive.requests.at(0);
    EXPECT_EQ(request.direction, 0x80u);
    EXPECT_EQ(request.cdbLength, 12u);
    EXPECT_EQ(request.data, data);
    const std::array<unsigned char, 16> cdb = {0xA1, 5 << 3, 0x40 | 0x20, 0x20, 0x21, 0x22, 0x23, 0x24,
                                               0x25, 0x26, 0, 0x27, 0, 0, 0, 0};
    EXPECT_EQ(request.cdb, cdb);
    EXPECT_EQ(length, 64u);
    const std::array<uint8_t, 7> back = {0xB0, 0xB2, 0xB4, 0xB6, 0xB8, 0xB9, 0x50};
    EXPECT_EQ(std::vector<uint8_t>(registers.registers, registers.registers + 7),
              std::vector<uint8_t>(back.begin(), back.end()));
    EXPECT_EQ(registers.registers[7], 0x27);
}

TEST_F(DedicatedFibAtaTest, BadArgumentsAreRefusedUnsent)
{
    FSA_ATA_REGISTERS registers{};
    uint32_t length = 0;
    const FSA_STORAGE_DEVICE beyond = FsaTestDeviceAddress(2, 0, 0);
    EXPECT_EQ(FsaSendATACommand(adapter.handle(), &beyond, &registers, 0, FSA_ATA_NO_DATA, 0, nullptr, &length),
              FSA_STS_BAD_PARAMETER);
    EXPECT_EQ(FsaSendATACommand(adapter.handle(), nullptr, &registers, 0, FSA_ATA_NO_DATA, 0, nullptr, &length),
              FSA_STS_BAD_PARAMETER);
    EXPECT_EQ(FsaSendATACommand(adapter.handle(), &device, &registers, 0, FSA_ATA_NO_DATA, 1, nullptr, &length),
              FSA_STS_BAD_PARAMETER);
    EXPECT_EQ(FsaSendATACommand(adapter.handle(), &device, &registers, 0, 3, 0, nullptr, &length),
              FSA_STS_BAD_PARAMETER);
    length = 16;
    EXPECT_EQ(FsaSendATACommand(adapter.handle(), &device, &registers, 0, FSA_ATA_TO_DEVICE, 0, nullptr, &length),
              FSA_STS_BAD_PARAMETER);
    EXPECT_TRUE(drive.requests.empty());

    length = 0;
    EXPECT_EQ(FsaSendATACommand(adapter.handle(), &device, &registers, 0, FSA_ATA_NO_DATA, 0, nullptr, &length),
              FSA_STS_SUCCESS);
    EXPECT_EQ(drive.requests.size(), 1u);
}

TEST_F(DedicatedFibAtaTest, AReadOnlyOpenSendsOnlyReadsAndQueries)
{
    adapter->m_access = FSA_ACC_READ_ONLY;
    struct Case {
        const char* what;
        uint32_t direction;
        uint8_t feature, command;
        bool sent;
    } const cases[] = {
        {"a write", FSA_ATA_TO_DEVICE, 0, 0xCA, false},
        {"SET FEATURES", FSA_ATA_NO_DATA, 0x02, 0xEF, false},
        {"SMART ENABLE", FSA_ATA_NO_DATA, 0xD8, 0xB0, false},
        {"SMART RETURN STATUS", FSA_ATA_NO_DATA, 0xDA, 0xB0, true},
        {"CHECK POWER MODE", FSA_ATA_NO_DATA, 0, 0xE5, true},
        {"IDENTIFY DEVICE", FSA_ATA_FROM_DEVICE, 0, 0xEC, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        drive.requests.clear();
        FSA_ATA_REGISTERS registers{};
        registers.registers[0] = c.feature;
        registers.registers[6] = c.command;
        std::vector<unsigned char> data(512, 0);
        uint32_t length = c.direction == FSA_ATA_NO_DATA ? 0 : 512;
        const FSA_STATUS status = FsaSendATACommand(adapter.handle(), &device, &registers, 0, c.direction, 0,
                                                    data.data(), &length);
        EXPECT_EQ(status == FSA_STS_NEEDS_READ_WRITE, !c.sent);
        EXPECT_EQ(drive.requests.size(), c.sent ? 1u : 0u);
    }
}

TEST_F(DedicatedFibAtaTest, LargeTransferFailuresAreTheCallsResult)
{
    FSA_ATA_REGISTERS registers{{0x30}, 0};
    uint32_t length = 0;
    adapter.adapter->failFib(907, EIO);
    EXPECT_EQ(FsaSendATACommand(adapter.handle(), &device, &registers, 0, FSA_ATA_NO_DATA, 0, nullptr, &length),
              FSA_STS_UX_IOCTL_FAILED);
    adapter->m_generalInfo.fsaSupportedOptions2 &= ~(1u << 17);
    EXPECT_EQ(FsaSendATACommand(adapter.handle(), &device, &registers, 0, FSA_ATA_NO_DATA, 0, nullptr, &length),
              FSA_STS_NOT_SUPPORTED);
    EXPECT_EQ(registers.registers[0], 0x30);
    EXPECT_TRUE(drive.requests.empty());
}

// A full 512-byte read comes back whole, although its answer (header and
// data) is longer than the request; a drive that sends less is reported
// by the length, the rest of the buffer untouched.
TEST_F(DedicatedFibAtaTest, ReadReportsTheDataTheDriveSent)
{
    const struct {
        size_t sent;
        uint32_t length;
    } cases[] = {{512, 512}, {200, 200}};
    for (const auto& c : cases) {
        drive.readData = countingBytes(c.sent, 9);
        FSA_ATA_REGISTERS registers{};
        std::vector<unsigned char> data(513, 0xEE);
        uint32_t length = 512;
        EXPECT_EQ(FsaSendATACommand(adapter.handle(), &device, &registers, 4, FSA_ATA_FROM_DEVICE, 0, data.data(),
                                    &length),
                  FSA_STS_SUCCESS);
        EXPECT_EQ(length, c.length);
        EXPECT_EQ(std::vector<unsigned char>(data.begin(), data.begin() + c.length), countingBytes(c.length, 9));
        EXPECT_EQ(data[c.length], 0xEE);
    }
}

} // namespace
