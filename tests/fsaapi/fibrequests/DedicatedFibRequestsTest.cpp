/*
 * Checks the calls that each send one dedicated request (FIB) to the adapter, such as backup unit,
 * hardware log, PBSI, SerDes, equalizer and diagnostic calls. A test installs a prepared answer,
 * makes the call and then looks at both sides: the bytes that were sent and the status and outputs
 * that came back. Other tests show which conditions stop a call before anything is sent and that
 * failed calls leave their outputs unfilled.
 */
#include "fsaapi/fibrequests/FsaFibRequests.h"
#include "tests/support/rigs/FsaTestAdapter.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

namespace {

class DedicatedFibRequestsTest : public ::testing::Test {
protected:
    // Answers `command` by `write` over the answered payload.
    void answer(uint16_t command, std::function<void(const Sim::Aac::Bytes&)> write)
    {
        // The handler keeps its own copy of `write`, so the function passed in may be a temporary.
        // Writers that capture loop variables by reference are valid only within that pass of the
        // loop, and each pass installs a new one.
        adapter.adapter->setFibHandler(command, [write](Sim::Aac::Fib& fib) {
            // Wipes the request out of the shared payload first. Otherwise request fields could be
            // read back as if the adapter had answered them.
            fib.payload().clear(0, fib.payload().size());
            write(fib.payload());
        });
    }
    // Gives the latest request with this command. At least one must have been sent, since back()
    // on an empty list is undefined.
    Sim::AacAdapter::Request sent(uint16_t command) const { return adapter.adapter->fibs(command).back(); }
    size_t count(uint16_t command) const { return adapter.adapter->fibs(command).size(); }
    // Offsets count from the payload, which starts after the 32 header bytes.
    static uint8_t byteAt(const Sim::AacAdapter::Request& request, size_t offset) { return request.bytes[32 + offset]; }
    static uint16_t halfAt(const Sim::AacAdapter::Request& request, size_t offset)
    {
        return static_cast<uint16_t>(byteAt(request, offset) | (byteAt(request, offset + 1) << 8));
    }

    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel()};
};

TEST_F(DedicatedFibRequestsTest, BackupUnitRequestCarriesFunctionAndSubFunction)
{
    // The function is the operation plus 5, so 3 gives 8 and 7 gives 12. Only operation 0 passes
    // its subcommand on: 0 becomes 3, 2 becomes 5, and the unknown 7 becomes 0.
    const struct {
        uint32_t operation, subCommand, function, subFunction;
    } cases[] = {{0, 0, 5, 3}, {0, 2, 5, 5}, {0, 7, 5, 0}, {3, 1, 8, 0}, {7, 0, 12, 0}};
    // Code 218 in word 8 is the answer that counts as success; the next test covers the others.
    answer(913, [](const Sim::Aac::Bytes& out) { out.u32(8, 218); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation * 10 + c.subCommand);
        uint32_t result = 0;
        EXPECT_EQ(FsaExecuteBackupUnitOperation(adapter.handle(), c.operation, c.subCommand, &result), FSA_STS_SUCCESS);
        const auto request = sent(913);
        EXPECT_EQ(request.command(), 913);
        // One header word holds two sizes: 480 in the low half and 512 in the high half.
        EXPECT_EQ(request.headerWord(8) & 0xFFFF, 480u);
        EXPECT_EQ(request.headerWord(8) >> 16, 512u);
        EXPECT_EQ(request.payloadWord(8), c.function);
        EXPECT_EQ(request.payloadWord(12), c.subFunction);
    }
    EXPECT_EQ(FsaExecuteBackupUnitOperation(adapter.handle(), 8, 0, nullptr), FSA_STS_BACKUP_UNIT_BAD_OPERATION);
    // Still the five requests of the loop, so operation 8 was refused before sending.
    EXPECT_EQ(count(913), 5u);
}

TEST_F(DedicatedFibRequestsTest, BackupUnitAnswerDecidesResultAndValue)
{
    // Success takes both a status of 0 and the code 218. The value 77 is in every answer, but only
    // operations 2 and 5 hand it to the caller; operation 1 succeeds and leaves the result alone.
    const struct {
        uint32_t operation, status, code;
        FSA_STATUS expected;
        uint32_t value;
    } cases[] = {
        {2, 0, 218, FSA_STS_SUCCESS, 77}, {5, 0, 218, FSA_STS_SUCCESS, 77}, {1, 0, 218, FSA_STS_SUCCESS, 0},
        {2, 1, 218, FSA_STS_CT_BAD_STATUS, 0}, {2, 0, 219, FSA_STS_BAD_PARAMETER, 0},
        {2, 0, 144, FSA_STS_VALUE_ALREADY_SET, 0}, {2, 0, 220, FSA_STS_FAILURE, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code * 100 + c.operation);
        answer(913, [&](const Sim::Aac::Bytes& out) {
            out.u32(0, c.status);
            out.u32(8, c.code);
            out.u32(12, 77);
        });
        uint32_t result = 0;
        EXPECT_EQ(FsaExecuteBackupUnitOperation(adapter.handle(), c.operation, 0, &result), c.expected);
        EXPECT_EQ(result, c.value);
    }
}

// Access mode, paused state and handle are checked ahead of the transport. Each condition is
// undone before the next so that only one can be the cause.
TEST_F(DedicatedFibRequestsTest, FrameRefusesBeforeSending)
{
    adapter->m_access = FSA_ACC_READ_ONLY;
    EXPECT_EQ(FsaExecuteBackupUnitOperation(adapter.handle(), 0, 0, nullptr), FSA_STS_NEEDS_READ_WRITE);
    FSA_PBSI_CONFIG pbsi{};
    EXPECT_EQ(FsaSetPbsiConfiguration(adapter.handle(), &pbsi), FSA_STS_NEEDS_READ_WRITE);
    adapter->m_access = FSA_ACC_READ_WRITE;
    adapter->m_paused = 1;
    EXPECT_EQ(FsaGetPbsiConfiguration(adapter.handle(), &pbsi), FSA_STS_CONTROLLER_PAUSED);
    adapter->m_paused = 0;
    EXPECT_EQ(FsaGetPbsiConfiguration(FsaHandleFromNumber(77), &pbsi), FSA_STS_INVALID_HANDLE);
    // Looks at requests of all kinds, so not even a preparatory one may have gone out.
    EXPECT_TRUE(adapter.adapter->requests().empty());
}

TEST_F(DedicatedFibRequestsTest, TransportFailureEndsTheCallWithItsStatus)
{
    // The transport itself fails here, so there is no answer to evaluate and the log stays marked
    // as not valid.
    adapter.adapter->failFib(918, EIO);
    FSA_HARDWARE_LOG log{};
    EXPECT_EQ(FsaGetHardwareLog(adapter.handle(), &log), FSA_STS_UX_IOCTL_FAILED);
    EXPECT_EQ(log.validity, 0);
}

TEST_F(DedicatedFibRequestsTest, HardwareLogChecksTypeAndValidityAndBoundsTheData)
{
    FSA_HARDWARE_LOG log{};
    log.logType = 6;
    log.logSelector = 0x1234;
    // Validity is fine, but the answer names log type 7 where 6 was asked for.
    answer(918, [](const Sim::Aac::Bytes& out) {
        out.u16(0, 1);
        out.u32(4, 7);
    });
    EXPECT_EQ(FsaGetHardwareLog(adapter.handle(), &log), FSA_STS_HARDWARE_LOG_WRONG_TYPE);
    const auto request = sent(918);
    EXPECT_EQ(request.headerWord(8) & 0xFFFF, 20u);
    EXPECT_EQ(request.payloadWord(4), 6u);
    EXPECT_EQ(halfAt(request, 8), 0x1234);

    // Now the type matches and the validity is 2, which is refused with a status of its own.
    answer(918, [](const Sim::Aac::Bytes& out) {
        out.u16(0, 2);
        out.u32(4, 6);
    });
    EXPECT_EQ(FsaGetHardwareLog(adapter.handle(), &log), FSA_STS_HARDWARE_LOG_INVALID);
    EXPECT_EQ(log.validity, 0);

    // A length beyond the answer's data area delivers only what the answer holds.
    answer(918, [](const Sim::Aac::Bytes& out) {
        out.u16(0, 1);
        out.u32(4, 6);
        out.u32(12, 0xAABBCCDD);
        out.u16(16, 0x55);
        // The answer claims 600 bytes, but its payload of 480 bytes has data only from byte 28 on,
        // which leaves 480 - 28 = 452.
        out.u16(18, 600);
        for (size_t i = 28; i < out.size(); ++i)
            out.u8(i, static_cast<uint8_t>(i));
    });
    // Marks the whole buffer so that the byte after the delivered data can be checked for an
    // overrun.
    std::fill(std::begin(log.data), std::end(log.data), 0xEE);
    EXPECT_EQ(FsaGetHardwareLog(adapter.handle(), &log), FSA_STS_SUCCESS);
    EXPECT_EQ(log.validity, 1);
    EXPECT_EQ(log.answerWord, 0xAABBCCDDu);
    EXPECT_EQ(log.answerHalf, 0x55);
    EXPECT_EQ(log.dataLength, 452);
    EXPECT_EQ(log.data[0], 28);
    // The last byte delivered is the last one of the payload, offset 479, cut to eight bits.
    EXPECT_EQ(log.data[451], static_cast<uint8_t>(479));
    EXPECT_EQ(log.data[452], 0xEE);
}

// Setting and reading share command 916; the first word of the record goes out as the first word
// of the payload and tells them apart, 4 in one case and 5 in the other.
TEST_F(DedicatedFibRequestsTest, PbsiStatusesAndSettings)
{
    const struct {
        uint32_t status;
        FSA_STATUS expected;
    } cases[] = {{0, FSA_STS_SUCCESS}, {2, FSA_STS_PBSI_STATUS_2}, {3, FSA_STS_PBSI_STATUS_3}, {9, FSA_STS_FAILURE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        answer(916, [&](const Sim::Aac::Bytes& out) {
            out.u32(0, c.status);
            out.u8(4, 0x11);
            out.u8(5, 0x22);
        });
        FSA_PBSI_CONFIG set{4, 0x33, 0x44};
        EXPECT_EQ(FsaSetPbsiConfiguration(adapter.handle(), &set), c.expected);
        const auto request = sent(916);
        EXPECT_EQ(request.payloadWord(0), 4u);
        EXPECT_EQ(byteAt(request, 4), 0x33);
        EXPECT_EQ(byteAt(request, 5), 0x44);

        FSA_PBSI_CONFIG get{5, 0, 0};
        EXPECT_EQ(FsaGetPbsiConfiguration(adapter.handle(), &get), c.expected);
        EXPECT_EQ(sent(916).payloadWord(0), 5u);
        // Reading sends the setting bytes as 0, and the answer's settings reach the caller only if
        // the status is 0.
        EXPECT_EQ(byteAt(sent(916), 4), 0);
        EXPECT_EQ(get.firstSetting, c.expected == FSA_STS_SUCCESS ? 0x11 : 0);
        EXPECT_EQ(get.secondSetting, c.expected == FSA_STS_SUCCESS ? 0x22 : 0);
    }
}

TEST_F(DedicatedFibRequestsTest, SerdesChecksStatusEchoesAndVersion)
{
    // The answer must repeat the selector and subcommand of the request, here 2 and 9. The last
    // row separates the two calls: reading insists on version 1, while setting ignores the
    // version.
    const struct {
        uint32_t status;
        uint32_t echoedSub;
        uint8_t echoedSelector, version;
        FSA_STATUS get, set;
    } cases[] = {
        {0, 9, 2, 1, FSA_STS_SUCCESS, FSA_STS_SUCCESS},
        {3, 9, 2, 1, FSA_STS_BAD_PARAMETER, FSA_STS_BAD_PARAMETER},
        {5, 9, 2, 1, FSA_STS_SERDES_REFUSED, FSA_STS_SERDES_REFUSED},
        {1, 9, 2, 1, FSA_STS_FAILURE, FSA_STS_FAILURE},
        {0, 8, 2, 1, FSA_STS_SERDES_WRONG_SUBCOMMAND, FSA_STS_SERDES_WRONG_SUBCOMMAND},
        {0, 9, 3, 1, FSA_STS_SERDES_WRONG_SELECTOR, FSA_STS_SERDES_WRONG_SELECTOR},
        {0, 9, 2, 2, FSA_STS_SERDES_BAD_VERSION, FSA_STS_SUCCESS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.status << "/" << c.echoedSub << "/" << int(c.echoedSelector) << "/"
                                        << int(c.version));
        answer(919, [&](const Sim::Aac::Bytes& out) {
            out.u8(0, c.version);
            out.u8(1, c.echoedSelector);
            out.u32(8, c.echoedSub);
            out.u32(12, c.status);
            out.u64(16, 0x0102030405060708ull);
        });
        FSA_PCI_SERDES_INFO get{0, 2, 9, 0};
        EXPECT_EQ(FsaGetPCISerdesInfo(adapter.handle(), &get), c.get);
        const auto request = sent(919);
        EXPECT_EQ(byteAt(request, 1), 2);
        // Word 4 tells the direction, 1 for reading and 2 for setting.
        EXPECT_EQ(request.payloadWord(4), 1u);
        EXPECT_EQ(request.payloadWord(8), 9u);
        // The answer holds a value in every row, so a 0 here shows that a refused answer was not
        // copied.
        EXPECT_EQ(get.value, c.get == FSA_STS_SUCCESS ? 0x0102030405060708ull : 0);
        EXPECT_EQ(get.version, c.get == FSA_STS_SUCCESS ? 1 : 0);

        FSA_PCI_SERDES_INFO set{1, 2, 9, 0x1122334455667788ull};
        EXPECT_EQ(FsaSetPCISerdesInfo(adapter.handle(), &set), c.set);
        const auto setRequest = sent(919);
        EXPECT_EQ(byteAt(setRequest, 0), 1);
        EXPECT_EQ(setRequest.payloadWord(4), 2u);
        // The 64-bit value travels low word first: 0x55667788 at byte 16, then 0x11223344 at byte
        // 20.
        EXPECT_EQ(setRequest.payloadWord(16), 0x55667788u);
        EXPECT_EQ(setRequest.payloadWord(20), 0x11223344u);
    }
}

TEST_F(DedicatedFibRequestsTest, EqualizerReadingsOfLanesAndPhys)
{
    answer(914, [](const Sim::Aac::Bytes& out) {
        out.u8(0, 1);
        out.u8(1, 7);
        out.u32(8, 0x99);
        // Readings are numbered from 1, so reading 0 is 1 and reading 95 is 96. An offset error of
        // a single byte would show.
        for (size_t i = 0; i < 96; ++i)
            out.u8(16 + i, static_cast<uint8_t>(i + 1));
        out.u32(112, 0xA1);
        out.u32(116, 0xB2);
    });
    FSA_PHY_DFE_INFO record{};
    EXPECT_EQ(FsaGetPhyPCIDfeInfo(adapter.handle(), 7, &record), FSA_STS_SUCCESS);
    EXPECT_EQ(byteAt(sent(914), 1), 7);
    // PCI lanes and SAS phys use the same command and differ in word 4: 2 here, 1 for the SAS call
    // below.
    EXPECT_EQ(sent(914).payloadWord(4), 2u);
    EXPECT_EQ(sent(914).payloadWord(8), 1u);
    EXPECT_EQ(record.validity, 1);
    EXPECT_EQ(record.number, 7);
    EXPECT_EQ(record.answerWord, 0x99u);
    EXPECT_EQ(record.readings[0], 1);
    EXPECT_EQ(record.readings[95], 96);
    EXPECT_EQ(record.firstTrailer, 0xA1u);
    EXPECT_EQ(record.secondTrailer, 0xB2u);

    EXPECT_EQ(FsaGetPhySASDfeInfo(adapter.handle(), 3, &record), FSA_STS_SUCCESS);
    EXPECT_EQ(sent(914).payloadWord(4), 1u);
    // A number that does not fit the request's byte is refused unsent.
    EXPECT_EQ(FsaGetPhySASDfeInfo(adapter.handle(), 256, &record), FSA_STS_BAD_PARAMETER);
    EXPECT_EQ(count(914), 2u);

    // The last row has status 0 and still fails, since the version is checked as well.
    const struct {
        uint8_t version;
        uint32_t status;
        FSA_STATUS expected;
    } cases[] = {{1, 3, FSA_STS_BAD_PARAMETER}, {1, 4, FSA_STS_FAILURE}, {2, 0, FSA_STS_EQUALIZER_BAD_VERSION}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        answer(914, [&](const Sim::Aac::Bytes& out) {
            out.u8(0, c.version);
            out.u32(12, c.status);
        });
        FSA_PHY_DFE_INFO failed{};
        EXPECT_EQ(FsaGetPhyPCIDfeInfo(adapter.handle(), 1, &failed), c.expected);
        EXPECT_EQ(failed.validity, 0);
    }
}

TEST_F(DedicatedFibRequestsTest, HardwareDiagnosticStatesAndOutputs)
{
    // A state of 255 fails at once. A substate of 255 fails with state 1 but is ignored with state
    // 2.
    const struct {
        uint32_t state, subState;
        FSA_STATUS expected;
    } cases[] = {{255, 0, FSA_STS_DIAGNOSTIC_FAILED},
                 {1, 255, FSA_STS_DIAGNOSTIC_SUBTASK_FAILED},
                 {1, 2, FSA_STS_SUCCESS},
                 {2, 255, FSA_STS_SUCCESS}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state * 1000 + c.subState);
        answer(915, [&](const Sim::Aac::Bytes& out) {
            out.u32(0, c.state);
            out.u32(4, c.subState);
            out.u32(8, 0x10);
            out.u32(12, 0x20);
            out.u16(16, 0x30);
            out.u16(18, 0x40);
        });
        // `parameter` works both ways: it is sent in word 12 and replaced by word 12 of the answer
        // on success.
        uint32_t result = 0, parameter = 0x5A;
        uint16_t first = 0, second = 0;
        EXPECT_EQ(FsaRunHardwareDiagnosticTest(adapter.handle(), 3, 4, &result, &parameter, &first, &second),
                  c.expected);
        const auto request = sent(915);
        EXPECT_EQ(request.headerWord(8) & 0xFFFF, 32u);
        EXPECT_EQ(request.payloadWord(0), 3u);
        EXPECT_EQ(request.payloadWord(4), 4u);
        EXPECT_EQ(request.payloadWord(12), 0x5Au);
        // After a failure the outputs keep what the caller had in them, so `parameter` is still
        // 0x5A.
        const bool filled = c.expected == FSA_STS_SUCCESS;
        EXPECT_EQ(result, filled ? 0x10u : 0u);
        EXPECT_EQ(parameter, filled ? 0x20u : 0x5Au);
        EXPECT_EQ(first, filled ? 0x30 : 0);
        EXPECT_EQ(second, filled ? 0x40 : 0);
    }
}

} // namespace
