#include "fsaapi/enclosure/EcmSendReceiveFib.h"
#include "fsaapi/enclosure/FsaEnclosureMgt.h"
#include "tests/support/rigs/FsaTestAdapter.h"
#include "simulator/aac/physical/AacEnclosure.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

std::vector<unsigned char> pattern(size_t size, unsigned char seed)
{
    std::vector<unsigned char> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>(seed + i * 7);
    return bytes;
}

uint32_t wordAt(const uint8_t* bytes)
{
    uint32_t value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

class EnclosureMgtTest : public ::testing::Test {
protected:
    EnclosureMgtTest()
    {
        enclosures->processors.resize(2);
        enclosures->processors[1].info = {11, 12, 13, 14, 15};
        enclosures->processors[1].slotInfo = {21, 22, 23, 24, 25};
    }

    FSA_ENCLOSURE_MGT request(uint32_t command, uint32_t subcommand, uint32_t processor = 0, uint32_t parameter2 = 0)
    {
        FSA_ENCLOSURE_MGT record{};
        record.command = command;
        record.subcommand = subcommand;
        record.parameter[0] = processor;
        record.parameter[1] = parameter2;
        return record;
    }
    FSA_STATUS send(FSA_ENCLOSURE_MGT& record) { return FsaEnclosureMgt(adapter.handle(), &record); }
    // A SCSI transfer through `buffer`.
    FSA_STATUS transfer(uint32_t subcommand, uint32_t page, std::vector<unsigned char>& buffer)
    {
        FSA_ENCLOSURE_MGT record = request(EM_SCSI, subcommand, 1, page);
        record.dataLength = static_cast<uint32_t>(buffer.size());
        FsaEnclosureSetBuffer(&record, buffer.data());
        direction = 0;
        const FSA_STATUS status = send(record);
        direction = record.dataDirection;
        return status;
    }

    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel()};
    Sim::AacEnclosureService enclosures{*adapter.adapter};
    uint32_t direction = 0;
};

TEST_F(EnclosureMgtTest, CountNeedsNoWriteAccessAndArrivesInTheDataArea)
{
    adapter->m_access = FSA_ACC_READ_ONLY;
    FSA_ENCLOSURE_MGT record = request(EM_GET_EMP_COUNT, EM_SUB_NULL);
    ASSERT_EQ(send(record), FSA_STS_SUCCESS);
    EXPECT_EQ(wordAt(record.dataArea), 2u);
    EXPECT_EQ(record.dataDirection, 0u);
    ASSERT_EQ(enclosures->requests.size(), 1u);
    const Sim::AacEnclosureRequest& sent = enclosures->requests[0];
    EXPECT_EQ(sent.vmCommand, 12u);
    EXPECT_EQ(sent.commandWord, 1u << 16);
    EXPECT_EQ(sent.dataLength, 4u);
    EXPECT_EQ(sent.fibBytes, 512u);
    EXPECT_EQ(sent.size, 480u);
}

TEST_F(EnclosureMgtTest, ChangingOperationsNeedWriteAccessAndReadsDoNot)
{
    struct Case {
        uint32_t command, subcommand;
        bool changes;
    } cases[] = {
        {EM_ENCLOSURE_OP, EM_SUB_ENCL_ALARM_ON, true},
        {EM_SLOT_OP, EM_SUB_SLOT_IDENTIFY, true},
        {EM_ENCLOSURE_OP, EM_SUB_ENCL_ALL_STATUS, false},
        {EM_ENCLOSURE_OP, EM_SUB_ENCL_GET_MONITOR_INTERVAL, false},
        {EM_SLOT_OP, EM_SUB_SLOT_ALL_STATUS, false},
        {EM_GET_EMP_INFO, EM_SUB_NULL, false},
    };
    for (const Case& c : cases) {
        adapter->m_access = FSA_ACC_READ_ONLY;
        enclosures->requests.clear();
        FSA_ENCLOSURE_MGT record = request(c.command, c.subcommand, 1, 4);
        EXPECT_EQ(send(record), c.changes ? FSA_STS_NEEDS_READ_WRITE : FSA_STS_SUCCESS) << std::hex << c.subcommand;
        EXPECT_EQ(enclosures->requests.size(), c.changes ? 0u : 1u) << std::hex << c.subcommand;
        adapter->m_access = FSA_ACC_READ_WRITE;
        record = request(c.command, c.subcommand, 1, 4);
        EXPECT_EQ(send(record), FSA_STS_SUCCESS) << std::hex << c.subcommand;
    }
    const Sim::AacEnclosureProcessor& emp = enclosures->processors[1];
    EXPECT_TRUE(emp.alarm);
    EXPECT_EQ(emp.identifiedSlots, (std::set<uint32_t>{4}));
}

TEST_F(EnclosureMgtTest, ScsiCommandsThatSendToTheProcessorNeedWriteAccess)
{
    struct Case {
        uint32_t subcommand;
        bool changes;
    } cases[] = {
        {EM_SUB_SCSI_SEND_DIAGNOSTIC, true},    {EM_SUB_SCSI_WRITE_BUFFER, true},
        {EM_SUB_SCSI_UPLOAD_FIRMWARE, true},    {EM_SUB_SCSI_RECEIVE_DIAGNOSTIC, false},
        {EM_SUB_SCSI_INQUIRY, false},           {EM_SUB_SCSI_READ_BUFFER, false},
        {EM_SUB_SCSI_TEST_UNIT_READY, false},   {EM_SUB_SCSI_REQUEST_SENSE, false},
    };
    for (const Case& c : cases) {
        adapter->m_access = FSA_ACC_READ_ONLY;
        enclosures->requests.clear();
        std::vector<unsigned char> buffer(8);
        const FSA_STATUS status = transfer(c.subcommand, 2, buffer);
        if (c.changes) {
            EXPECT_EQ(status, FSA_STS_NEEDS_READ_WRITE) << std::hex << c.subcommand;
            EXPECT_TRUE(enclosures->requests.empty()) << std::hex << c.subcommand;
        } else {
            EXPECT_NE(status, FSA_STS_NEEDS_READ_WRITE) << std::hex << c.subcommand;
        }
    }
    adapter->m_access = FSA_ACC_READ_WRITE;
    std::vector<unsigned char> page(8);
    EXPECT_EQ(transfer(EM_SUB_SCSI_SEND_DIAGNOSTIC, 2, page), FSA_STS_SUCCESS);
}

TEST_F(EnclosureMgtTest, RefusesBadRequestsWithoutSendingAnything)
{
    std::vector<unsigned char> page(1985);
    FSA_ENCLOSURE_MGT badCommand = request(EM_CMD_END + 1, EM_SUB_NULL);
    FSA_ENCLOSURE_MGT badSubcommand = request(EM_GET_EMP_COUNT, EM_SUB_CMD_END + 1);
    FSA_ENCLOSURE_MGT noBuffer = request(EM_SCSI, EM_SUB_SCSI_INQUIRY);
    noBuffer.dataLength = 36;
    EXPECT_EQ(send(badCommand), 264);
    EXPECT_EQ(send(badSubcommand), 262);
    EXPECT_EQ(transfer(EM_SUB_SCSI_SEND_DIAGNOSTIC, 2, page), FSA_STS_BAD_PARAMETER);
    EXPECT_EQ(send(noBuffer), FSA_STS_BAD_PARAMETER);
    EXPECT_EQ(FsaEnclosureMgt(adapter.handle(), nullptr), FSA_STS_BAD_PARAMETER);
    EXPECT_EQ(FsaEnclosureMgt(FsaHandleFromNumber(77), &badCommand), FSA_STS_INVALID_HANDLE);
    adapter->m_access = FSA_ACC_UNKNOWN;
    FSA_ENCLOSURE_MGT count = request(EM_GET_EMP_COUNT, EM_SUB_NULL);
    EXPECT_EQ(send(count), FSA_STS_NEEDS_READ_ACCESS);
    EXPECT_TRUE(enclosures->requests.empty());
    // A paused adapter still answers its enclosures.
    adapter->m_access = FSA_ACC_READ_WRITE;
    adapter->m_paused = 1;
    EXPECT_EQ(send(count), FSA_STS_SUCCESS);
}

TEST_F(EnclosureMgtTest, InformationAnswersLandWhereEachCommandPutsThem)
{
    FSA_ENCLOSURE_MGT info = request(EM_GET_EMP_INFO, EM_SUB_NULL, 1);
    ASSERT_EQ(send(info), FSA_STS_SUCCESS);
    EXPECT_EQ(std::vector<uint32_t>(info.parameter, info.parameter + 5), (std::vector<uint32_t>{11, 12, 13, 14, 15}));

    FSA_ENCLOSURE_MGT slot = request(EM_GET_SLOT_INFO, EM_SUB_NULL, 1);
    ASSERT_EQ(send(slot), FSA_STS_SUCCESS);
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ(wordAt(slot.dataArea + 4 * i), 21u + i);
    EXPECT_EQ(slot.parameter[0], 1u);

    // The configuration record carries the adapter's serial number at word 72.
    enclosures->processors[1].config = pattern(168, 3);
    adapter->m_generalInfo.adapterSerial[0] = 0xC0FFEE;
    FSA_ENCLOSURE_MGT config = request(EM_ENCLOSURE_OP, EM_SUB_ENCL_CONFIG_INFO, 1);
    ASSERT_EQ(send(config), FSA_STS_SUCCESS);
    EXPECT_EQ(config.dataDirection, uint32_t(FSA_EM_DIR_CONFIG_READ));
    EXPECT_EQ(std::memcmp(config.dataArea, enclosures->processors[1].config.data(), 72), 0);
    EXPECT_EQ(wordAt(config.dataArea + 72), 0xC0FFEEu);
    EXPECT_EQ(enclosures->requests.back().dataLength, 168u);
}

TEST_F(EnclosureMgtTest, LongAnswersArriveInPagesOfTheSmallRequestSize)
{
    for (bool large : {false, true}) {
        adapter.setLargeFibs(large);
        const std::vector<unsigned char> ses = pattern(1000, large ? 9 : 1);
        enclosures->processors[1].diagnosticPages[2] = ses;
        enclosures->requests.clear();
        std::vector<unsigned char> buffer(1000, 0xEE);
        ASSERT_EQ(transfer(EM_SUB_SCSI_RECEIVE_DIAGNOSTIC, 2, buffer), FSA_STS_SUCCESS);
        EXPECT_EQ(direction, uint32_t(FSA_EM_DIR_SCSI_READ));
        EXPECT_EQ(buffer, ses);
        const auto& sent = enclosures->requests;
        ASSERT_EQ(sent.size(), 5u) << "request, three pages, stop";
        EXPECT_EQ(sent[0].dataLength, 1000u);
        for (uint32_t i = 1; i <= 3; ++i) {
            EXPECT_EQ(sent[i].vmCommand, 2u);
            EXPECT_EQ(sent[i].commandWord, 83u);
            EXPECT_EQ(sent[i].parameters[4], i - 1);
            EXPECT_EQ(sent[i].fibBytes, 512u);
            EXPECT_EQ(sent[i].size, 480u);
        }
        EXPECT_EQ(sent[4].commandWord, 84u);
        EXPECT_EQ(sent[4].parameters[3], sent[1].parameters[3]);
    }
}

TEST_F(EnclosureMgtTest, PagingEndsTheWayTheStopAnswerSays)
{
    enclosures->processors[1].diagnosticPages[2] = pattern(600, 5);
    uint32_t parameter1 = 1;
    uint32_t pageCode = 2;
    std::vector<unsigned char> buffer(600);
    const uint32_t word = (EM_SCSI << 16) | EM_SUB_SCSI_RECEIVE_DIAGNOSTIC;
    ASSERT_EQ(ECM_SendReceiveFIB(adapter.handle(), word, &parameter1, &pageCode, nullptr, nullptr, nullptr, nullptr, 0,
                                 buffer.data(), 600, 0),
              FSA_STS_SUCCESS);
    EXPECT_EQ(parameter1, 0x51u) << "the value announced for the end of paging";

    // Any other stop answer counts as a direct answer.
    enclosures->stopParameter1 = 7;
    parameter1 = 1;
    pageCode = 2;
    ASSERT_EQ(ECM_SendReceiveFIB(adapter.handle(), word, &parameter1, &pageCode, nullptr, nullptr, nullptr, nullptr, 0,
                                 buffer.data(), 600, 0),
              FSA_STS_SUCCESS);
    EXPECT_EQ(parameter1, 7u);
}

TEST_F(EnclosureMgtTest, AnAnnouncedTotalBeyondTheBufferFetchesOnlyWhatFits)
{
    enclosures->processors[1].diagnosticPages[2] = pattern(900, 2);
    enclosures->announcedTotal = 0xFFFFFF00u;
    std::vector<unsigned char> buffer(500, 0); // the sanitizer watches its end
    ASSERT_EQ(transfer(EM_SUB_SCSI_RECEIVE_DIAGNOSTIC, 2, buffer), FSA_STS_SUCCESS);
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(), enclosures->processors[1].diagnosticPages[2].begin()));
    ASSERT_EQ(enclosures->requests.size(), 4u) << "request, two pages, stop";
    EXPECT_EQ(enclosures->requests.back().commandWord, 84u);
}

TEST_F(EnclosureMgtTest, SendsGoInTheFibTheirLengthNeeds)
{
    struct Case {
        bool large;
        uint32_t length;
        uint32_t fibBytes;
        uint16_t size;
    } cases[] = {
        {false, 300, 512, 480},
        {false, 432, 512, 480},
        {false, 433, 2048, 488},   // 480 - 432 + 440
        {false, 1000, 2048, 1048},
        {false, 1984, 2048, 2016}, // never past the large FIB's payload
        {true, 448, 512, 480},
        {true, 1000, 2048, 1032},  // 480 - 448 + 1000
    };
    for (const Case& c : cases) {
        adapter.setLargeFibs(c.large);
        enclosures->requests.clear();
        std::vector<unsigned char> page = pattern(c.length, 4);
        ASSERT_EQ(transfer(EM_SUB_SCSI_SEND_DIAGNOSTIC, 2, page), FSA_STS_SUCCESS) << c.length;
        EXPECT_EQ(direction, uint32_t(FSA_EM_DIR_SCSI_WRITE));
        ASSERT_EQ(enclosures->requests.size(), 1u);
        const Sim::AacEnclosureRequest& sent = enclosures->requests[0];
        EXPECT_EQ(sent.fibBytes, c.fibBytes) << c.length;
        EXPECT_EQ(sent.size, c.size) << c.length;
        EXPECT_EQ(sent.dataLength, c.length);
        EXPECT_EQ(enclosures->processors[1].sentPage, std::vector<unsigned char>(page.begin(), page.end())) << c.length;
    }
    std::vector<unsigned char> tooLong(1985);
    EXPECT_EQ(ECM_SendReceiveFIB(adapter.handle(), 100u << 16 | 0x8000, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 tooLong.data(), 1985, nullptr, 0, 0),
              FSA_STS_CT_BAD_STATUS);
}

TEST_F(EnclosureMgtTest, EnclosureStatusesMapToTheirOwnCodes)
{
    const std::pair<uint32_t, FSA_STATUS> cases[] = {
        {0, 0}, {16, 262}, {17, 263}, {18, 264}, {19, 265}, {20, 266}, {21, 257}, {22, 369}, {23, 515}, {99, 257},
    };
    for (const auto& [enclosure, status] : cases) {
        EXPECT_EQ(ECM_CheckError(enclosure, 0), status) << enclosure;
        EXPECT_EQ(FsaRaisedStatus([enclosure = enclosure] { ECM_CheckError(enclosure, 1); }), enclosure == 0 ? 1 : status) << enclosure;
    }
    // End to end: the enclosure's failure is the call's, and the data area
    // keeps what the failed answer carried.
    enclosures->processors[1].allStatus = pattern(40, 6);
    enclosures->enclosureStatus = 23;
    FSA_ENCLOSURE_MGT record = request(EM_ENCLOSURE_OP, EM_SUB_ENCL_ALL_STATUS, 1);
    EXPECT_EQ(send(record), 515);
    EXPECT_EQ(std::memcmp(record.dataArea, enclosures->processors[1].allStatus.data(), 40), 0);
}

TEST_F(EnclosureMgtTest, AnswersOutOfTurnAreFailures)
{
    FSA_ENCLOSURE_MGT count = request(EM_GET_EMP_COUNT, EM_SUB_NULL);
    enclosures->echo = 0x20000u;
    EXPECT_EQ(send(count), 257) << "another command word echoed";
    enclosures->echo.reset();

    // A direct answer for more than one FIB can carry.
    enclosures->processors[1].inquiry = pattern(36, 1);
    std::vector<unsigned char> buffer(1985);
    EXPECT_EQ(transfer(EM_SUB_SCSI_INQUIRY, 0, buffer), 257);

    adapter.adapter->failFib(500, EIO, 1);
    EXPECT_EQ(send(count), FSA_STS_UX_IOCTL_FAILED);
    EXPECT_EQ(FsaRaisedStatus([&] {
                  adapter.adapter->failFib(500, EIO, 1);
                  ECM_SendReceiveFIB(adapter.handle(), 1u << 16, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                     0, nullptr, 0, 1);
              }),
              FSA_STS_UX_IOCTL_FAILED);
}

TEST_F(EnclosureMgtTest, OwnerAdapterIsTheContextsOwnAfterReadingTheEnclosure)
{
    std::vector<unsigned char> config(168, 0);
    config[32] = 255;
    enclosures->processors[1].config = config;
    EXPECT_EQ(ECM_GetOwnerAdapterHandle(adapter.context.get(), 1, 3), adapter.handle());
    ASSERT_EQ(enclosures->requests.size(), 1u) << "no slot layout, no slot status";
    EXPECT_EQ(enclosures->requests[0].commandWord, (2u << 16) | 0x240);

    config[32] = 4;
    enclosures->processors[1].config = config;
    enclosures->requests.clear();
    EXPECT_EQ(ECM_GetOwnerAdapterHandle(adapter.context.get(), 1, 3), adapter.handle());
    ASSERT_EQ(enclosures->requests.size(), 2u);
    EXPECT_EQ(enclosures->requests[1].commandWord, (3u << 16) | 0x483);
    EXPECT_EQ(enclosures->requests[1].parameters[1], 3u);

    EXPECT_EQ(FsaRaisedStatus([&] { ECM_GetOwnerAdapterHandle(adapter.context.get(), 9, 0); }), 262)
        << "the unknown processor's failure is raised";
}

} // namespace
