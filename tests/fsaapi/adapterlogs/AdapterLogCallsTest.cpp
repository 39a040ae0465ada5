// The small adapter calls of one request each, end to end against the
// simulated adapter: the CPLD command on the backup unit's FIB, copyback,
// boot device and BIOS records, the drive logs, the online diagnostic and
// the diagnostic entry.
#include "fsaapi/context/FsaGeneralInfo.h"
#include "fsaapi/adapter/FsaSetDynamicProperties.h"
#include "fsaapi/adapterlogs/FsaAdapterLogs.h"
#include "fsaapi/adapterlogs/FsaAdapterLogsFrame.h"
#include "fsaapi/base/fib/FsaFib.h"
#include "tests/support/rigs/FsaTestAdapter.h"
#include "simulator/kernel/SimBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// The drive-log requests share this VM command and differ by subcommand. Copyback is itself a
// subcommand, sent under VM command 2.
constexpr uint32_t DriveLogVm = 21;
constexpr uint32_t Copyback = 216;

// Fixture whose helpers come in two kinds: `answerFib` and `answerLog` set what the simulated
// adapter replies, while `sent` and `propertyRecords` pick out what it received. A test sets its
// answers, makes the call, then compares the captured requests.
class AdapterLogCallsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The same option bits go into the library's information and the adapter's model, so the
        // two agree. One test clears the library's copy and calls `SetUp` again to restore it.
        adapter->m_generalInfo.fsaSupportedOptions2 = (1u << FSA_OPT2_ADAPTER_LOGS) | (1u << FSA_OPT2_DYN_PROPS) | 1u;
        adapter.adapter->model().options2 = adapter->m_generalInfo.fsaSupportedOptions2;
        // Index 0 of this table is what `FsaDiagnosticEx` is asked for later. Index 5 lies beyond
        // the count of 1.
        adapter->m_handleTable[0] = {adapter.handle(), 0, 0};
        adapter->m_handleTableCount = 1;
    }
    void answerFib(uint16_t command, std::function<void(const Sim::Aac::Bytes&)> write)
    {
        // The payload is cleared before `write` runs, so no request bytes remain in the answer and
        // a writer that does nothing answers all zeros.
        adapter.adapter->setFibHandler(command, [write](Sim::Aac::Fib& fib) {
            fib.payload().clear(0, fib.payload().size());
            write(fib.payload());
        });
    }
    // Answers drive-log request `subcommand` with `word1` and `data`.
    void answerLog(uint32_t subcommand, uint32_t word1, std::vector<unsigned char> data = {})
    {
        // Captures by copy because the handler runs after this function has returned and its
        // arguments are gone.
        adapter.adapter->setContainerHandler(DriveLogVm, subcommand, [=](const Sim::AacContainerRequest&) {
            Sim::AacContainerAnswer a;
            a.result1 = word1;
            a.data = data;
            return a;
        });
    }
    std::vector<Sim::AacContainerRequest> sent(uint32_t vm, uint32_t subcommand) const
    {
        // Keeps the order of sending, so `back()` on the result is the latest matching request.
        std::vector<Sim::AacContainerRequest> found;
        for (const auto& request : adapter.adapter->containerRequests())
            if (request.vmCommand == vm && request.subcommand == subcommand)
                found.push_back(request);
        return found;
    }
    std::vector<std::vector<unsigned char>> propertyRecords() const
    {
        std::vector<std::vector<unsigned char>> records;
        // Property records travel as container FIBs told apart by their first payload word. The
        // 480 bytes after the 32-byte header are the record.
        for (const auto& fib : adapter.adapter->fibs(ContainerCommand))
            if (fib.payloadWord(0) == VM_SetDynAdapProps)
                records.emplace_back(fib.bytes.begin() + 32, fib.bytes.begin() + 32 + 480);
        return records;
    }

    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel()};
};

TEST_F(AdapterLogCallsTest, CpldCommandsShareTheBackupUnitsRequestBelowItsFunctions)
{
    // Code 218 at offset 8 together with a zero status word counts as success. The later table
    // varies both words.
    answerFib(913, [](const Sim::Aac::Bytes& out) { out.u32(8, 218); });
    // In these rows the function sent is the command less one. The subcommand goes into the
    // function or the subfunction differently by command: command 4 with 3 sends subfunction 2,
    // while command 5 with 2 sends 0.
    const struct {
        uint32_t command, subcommand, function, subfunction;
    } cases[] = {{1, 0, 0, 0}, {3, 1, 2, 0}, {4, 3, 3, 2}, {5, 2, 4, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(FsaInvokeCpldCommand(adapter.handle(), c.command, c.subcommand), FSA_STS_SUCCESS);
        const auto request = adapter.adapter->fibs(913).back();
        // Header word 8 holds two 16-bit sizes: 480 in the low half and 512 in the high half.
        EXPECT_EQ(request.headerWord(8) & 0xFFFF, 480u);
        EXPECT_EQ(request.headerWord(8) >> 16, 512u);
        EXPECT_EQ(request.payloadWord(8), c.function);
        EXPECT_EQ(request.payloadWord(12), c.subfunction);
    }
    // Commands 0 and 6 lie just outside the range, and command 3 does not take subcommand 4. The
    // count taken here proves that none of the three sent a FIB.
    const size_t before = adapter.adapter->fibs(913).size();
    EXPECT_EQ(FsaInvokeCpldCommand(adapter.handle(), 0, 0), FSA_STS_BAD_PARAMETER);
    EXPECT_EQ(FsaInvokeCpldCommand(adapter.handle(), 6, 0), FSA_STS_BAD_PARAMETER);
    EXPECT_EQ(FsaInvokeCpldCommand(adapter.handle(), 3, 4), FSA_STS_BAD_PARAMETER);
    EXPECT_EQ(adapter.adapter->fibs(913).size(), before);

    // A nonzero status word gives 37 even with the good code 218. With a zero status, the code
    // decides: 219 becomes 7, 144 becomes 703 and 5 becomes 6. Command 2 succeeds whatever this
    // answer says.
    const struct {
        uint32_t command, status, code;
        FSA_STATUS expected;
    } answers[] = {{1, 1, 218, 37}, {1, 0, 219, 7}, {1, 0, 144, 703}, {1, 0, 5, 6}, {2, 1, 5, FSA_STS_SUCCESS}};
    for (const auto& a : answers) {
        SCOPED_TRACE(a.code);
        answerFib(913, [&](const Sim::Aac::Bytes& out) {
            out.u32(0, a.status);
            out.u32(8, a.code);
        });
        EXPECT_EQ(FsaInvokeCpldCommand(adapter.handle(), a.command, 0), a.expected);
    }
}

TEST_F(AdapterLogCallsTest, CopybackIsReadAndSet)
{
    uint32_t enabled = 0;
    // Parameter 1 doubles as the operation: 2 asks for the current setting, any other value is
    // stored as the new one.
    adapter.adapter->setContainerHandler(2, Copyback, [&](const Sim::AacContainerRequest& request) {
        Sim::AacContainerAnswer a;
        if (request.parameters[1] == 2) {
            a.result2 = enabled;
        } else {
            enabled = request.parameters[1];
        }
        return a;
    });
    EXPECT_EQ(FsaSetCopyback(adapter.handle(), 7), FSA_STS_SUCCESS);
    // The caller's 7 arrived as 1. Sent unchanged it would have been stored as 7, and a caller's 2
    // would have been taken for a read.
    EXPECT_EQ(enabled, 1u);
    uint32_t value = 9;
    EXPECT_EQ(FsaGetCopyback(adapter.handle(), &value), FSA_STS_SUCCESS);
    EXPECT_EQ(value, 1u);

    adapter.adapter->setContainerHandler(2, Copyback, [](const Sim::AacContainerRequest&) {
        Sim::AacContainerAnswer a;
        // The answer carries both a failing status and a value, to show that the 5 is not handed
        // to the caller.
        a.ctStatus = 3;
        a.result2 = 5;
        return a;
    });
    value = 9;
    EXPECT_EQ(FsaGetCopyback(adapter.handle(), &value), 37);
    EXPECT_EQ(value, 9u) << "the value only on success";
}

TEST_F(AdapterLogCallsTest, TheFrameRefusesBeforeAnythingIsSent)
{
    uint32_t value = 0;
    adapter->m_generalInfo.fsaSupportedOptions2 = 0;
    EXPECT_EQ(FsaGetCopyback(adapter.handle(), &value), FSA_STS_NOT_SUPPORTED);
    EXPECT_EQ(FsaOnlineControllerDiagnostic(adapter.handle()), FSA_STS_NOT_SUPPORTED);
    // Brings the option bits back, so the refusals that follow come from the access mode and not
    // from missing support.
    SetUp();
    adapter->m_access = FSA_ACC_READ_ONLY;
    EXPECT_EQ(FsaSetCopyback(adapter.handle(), 1), FSA_STS_NEEDS_READ_WRITE);
    EXPECT_EQ(FsaClearDeadDriveLog(adapter.handle()), FSA_STS_NEEDS_READ_WRITE);
    EXPECT_EQ(FsaClearDriveErrorTable(adapter.handle(), 0, 0, 0), FSA_STS_NEEDS_READ_WRITE);
    EXPECT_EQ(FsaInvokeCpldCommand(adapter.handle(), 1, 0), FSA_STS_NEEDS_READ_WRITE);
    const uint64_t boot = 1;
    EXPECT_EQ(FsaInvokeSetBootDevice(adapter.handle(), &boot), FSA_STS_NEEDS_READ_WRITE);
    EXPECT_EQ(FsaInvokeSetBiosParamsCommand(adapter.handle(), 0, 1, 0), FSA_STS_NEEDS_READ_WRITE);
    EXPECT_EQ(FsaDiagnostic(adapter.handle(), FSA_DIAG_RECONFIGURE_ALL, nullptr, nullptr, nullptr),
              FSA_STS_NEEDS_READ_WRITE);
    // Access is still read-only, yet an unknown kind gets 92 rather than FSA_STS_NEEDS_READ_WRITE.
    EXPECT_EQ(FsaDiagnostic(adapter.handle(), 4, nullptr, nullptr, nullptr), 92);
    EXPECT_EQ(FsaGetDriveErrorTable2(FsaHandleFromNumber(77), 0, nullptr), FSA_STS_BAD_PARAMETER)
        << "a size of 0 before any other check";
    adapter->m_paused = 1;
    FSA_CODE_VERSION_STATUS version{};
    EXPECT_EQ(FsaGetVersionStatus(adapter.handle(), &version), FSA_STS_CONTROLLER_PAUSED);
    // Covers every call so far, and must stay ahead of the version call below, which is allowed to
    // go through.
    EXPECT_TRUE(adapter.adapter->requests().empty());
    adapter->m_paused = 0;
    version.words[0] = 0x1234;
    // Read-only access is still in force and does not stop this call; being paused did. On success
    // the first word keeps what the caller put there.
    EXPECT_EQ(FsaGetVersionStatus(adapter.handle(), &version), FSA_STS_SUCCESS);
    EXPECT_EQ(version.words[0], 0x1234u);
}

TEST_F(AdapterLogCallsTest, BootDeviceAndBiosParametersGoAsPropertyRecords)
{
    // Eight different bytes make the split visible: the low half must land at offset 124 and the
    // high half at 128.
    const uint64_t boot = 0x1122334455667788ull;
    ASSERT_EQ(FsaInvokeSetBootDevice(adapter.handle(), &boot), FSA_STS_SUCCESS);
    ASSERT_EQ(FsaInvokeSetBiosParamsCommand(adapter.handle(), 1, 1, 0), FSA_STS_SUCCESS);
    ASSERT_EQ(FsaInvokeSetBiosParamsCommand(adapter.handle(), 3, 0, 6), FSA_STS_SUCCESS);
    ASSERT_EQ(FsaInvokeSetBiosParamsCommand(adapter.handle(), 4, 0, 0x5A), FSA_STS_SUCCESS);
    const auto records = propertyRecords();
    // Asserted rather than expected, because the checks below index all four records.
    ASSERT_EQ(records.size(), 4u);
    const auto word = [](const std::vector<unsigned char>& r, size_t at) { return Sim::le32At(r.data(), at); };
    // The presence bit of property 26: byte 4 + 26 / 8 = 7, bit 26 % 8 = 2, hence 0x4. Offset 36
    // repeats the property as a number.
    EXPECT_EQ(records[0][7], 0x4);
    EXPECT_EQ(word(records[0], 36), 26u);
    EXPECT_EQ(word(records[0], 124), 0x55667788u);
    EXPECT_EQ(word(records[0], 128), 0x11223344u);
    EXPECT_EQ(word(records[1], 36), 43u);
    EXPECT_EQ(records[1][49], 0x40);
    EXPECT_EQ(word(records[2], 36), 45u);
    // The value 6 is binary 110, and its low two bits are 2.
    EXPECT_EQ(records[2][50], 2) << "two bits of the value";
    EXPECT_EQ(word(records[3], 36), 38u);
    // Property 38 is marked in byte 4 + 38 / 8 = 8 at bit 6, which is 0x40. Its value 0x5A is
    // stored as a whole byte.
    EXPECT_EQ(records[3][8], 0x40);
    EXPECT_EQ(records[3][82], 0x5A);
}

TEST_F(AdapterLogCallsTest, DeadDriveLogCountsAndFetchesWithinTheRoom)
{
    // Subcommand 6 answers the number of entries and subcommand 8 the entries themselves.
    answerLog(6, 3);
    std::vector<unsigned char> entries(3 * FSA_DEAD_DRIVE_ENTRY_SIZE, 0xAB);
    answerLog(8, 0, entries);
    uint32_t count = 0;
    // A null buffer turns the call into a count query, so the 0 passed in is not taken as a limit.
    ASSERT_EQ(FsaGetDeadDriveLog(adapter.handle(), &count, nullptr), FSA_STS_SUCCESS);
    EXPECT_EQ(count, 3u);
    EXPECT_TRUE(sent(DriveLogVm, 8).empty()) << "a count query fetches nothing";

    // Room for two entries and four guard bytes, while the adapter answers with three entries. A
    // copy of the full answer would overwrite the guard.
    unsigned char room[2 * FSA_DEAD_DRIVE_ENTRY_SIZE + 4] = {};
    count = 2;
    ASSERT_EQ(FsaGetDeadDriveLog(adapter.handle(), &count, room), FSA_STS_SUCCESS);
    EXPECT_EQ(count, 2u);
    ASSERT_EQ(sent(DriveLogVm, 8).size(), 1u);
    // The limit is already in the request, which asks for the caller's 2 entries and not the 3 the
    // adapter counted.
    EXPECT_EQ(sent(DriveLogVm, 8)[0].parameters[1], 2u);
    EXPECT_EQ(room[2 * FSA_DEAD_DRIVE_ENTRY_SIZE - 1], 0xAB);
    EXPECT_EQ(room[2 * FSA_DEAD_DRIVE_ENTRY_SIZE], 0) << "nothing past the room";
    EXPECT_EQ(FsaGetDeadDriveLog(adapter.handle(), nullptr, room), FSA_STS_BAD_PARAMETER);
}

TEST_F(AdapterLogCallsTest, DeadDriveLogWithHeaderNeedsRoomForItsFormat)
{
    std::vector<unsigned char> header(FSA_DEAD_DRIVE_HEADER_SIZE, 0);
    header[16] = 1; // format 1: the header counts, 56-byte entries
    // Two entries of 56 bytes need 112, so the first length of 100 is too short. The call returns
    // 5 and stores the needed size.
    Sim::putLe32(header.data(), 0, 2);
    answerLog(7, 0, header);
    answerLog(8, 0, std::vector<unsigned char>(112, 0xCD));
    unsigned char head[FSA_DEAD_DRIVE_HEADER_SIZE] = {};
    uint32_t length = 100;
    EXPECT_EQ(FsaGetDeadDriveLog2(adapter.handle(), head, nullptr, &length), 5);
    EXPECT_EQ(length, 112u);
    std::vector<unsigned char> entries(112, 0);
    // Passes the length the refused call stored, the usual pattern of asking for the size and then
    // fetching.
    ASSERT_EQ(FsaGetDeadDriveLog2(adapter.handle(), head, entries.data(), &length), FSA_STS_SUCCESS);
    EXPECT_EQ(entries[111], 0xCD);
    EXPECT_EQ(length, 112u) << "the bytes the adapter answered";

    header[16] = 0; // format 0: the count request counts, 48-byte entries
    answerLog(7, 0, header);
    // The header still says 2 entries but the count request says 4, so the expected length shows
    // which number is used in this format.
    answerLog(6, 4);
    length = 0;
    EXPECT_EQ(FsaGetDeadDriveLog2(adapter.handle(), head, entries.data(), &length), 5);
    EXPECT_EQ(length, 4 * FSA_DEAD_DRIVE_ENTRY_SIZE);
    EXPECT_EQ(Sim::le32At(head, 0), 4u) << "the count written into the header";
}

TEST_F(AdapterLogCallsTest, DriveErrorTableRequests)
{
    // Subcommand 14 answers the size of the whole table and 12 its bytes. The older call below
    // counts with 2 and fetches with 3, and clearing uses 1.
    answerLog(14, 96);
    uint32_t size = 7;
    ASSERT_EQ(FsaGetDriveErrorTableSize(adapter.handle(), &size), FSA_STS_SUCCESS);
    EXPECT_EQ(size, 96u);
    answerLog(12, 0, std::vector<unsigned char>(96, 0x11));
    std::vector<unsigned char> table(96, 0);
    ASSERT_EQ(FsaGetDriveErrorTable2(adapter.handle(), 96, table.data()), FSA_STS_SUCCESS);
    EXPECT_EQ(table[95], 0x11);

    answerLog(2, 5);
    answerLog(3, 0, std::vector<unsigned char>(5 * FSA_DRIVE_ERROR_ENTRY_SIZE, 0x22));
    std::vector<unsigned char> entries(10 * FSA_DRIVE_ERROR_ENTRY_SIZE, 0);
    // On entry this is the room in entries, on return the number delivered: 10 becomes 5.
    uint32_t count = 10;
    ASSERT_EQ(FsaGetDriveErrorTable(adapter.handle(), &count, entries.data()), FSA_STS_SUCCESS);
    EXPECT_EQ(count, 5u);

    answerLog(1, 0);
    // Asking for all on either side sends 0, whatever the other argument is. Otherwise the channel
    // goes above the low 16 bits: 0x102 is cut to 0x02 and 0x12345 to 0x2345, giving 0x00022345.
    const struct {
        int32_t channel, device;
        uint32_t parameter;
    } clears[] = {{FSA_DRIVE_ERROR_ALL, 3, 0}, {2, FSA_DRIVE_ERROR_ALL, 0}, {0x102, 0x12345, 0x00022345}};
    for (const auto& c : clears) {
        ASSERT_EQ(FsaClearDriveErrorTable(adapter.handle(), c.channel, c.device, 9), FSA_STS_SUCCESS);
        const auto request = sent(DriveLogVm, 1).back();
        EXPECT_EQ(request.parameters[1], c.parameter);
        EXPECT_EQ(request.parameters[2], 9u);
    }
}

TEST_F(AdapterLogCallsTest, OnlineDiagnosticJudgesTheFirstAnswerByte)
{
    // The empty writer leaves the cleared payload, so the first answer byte is 0 and the
    // diagnostic passes.
    answerFib(800, [](const Sim::Aac::Bytes&) {});
    EXPECT_EQ(FsaOnlineControllerDiagnostic(adapter.handle()), FSA_STS_SUCCESS);
    EXPECT_EQ(adapter.adapter->fibs(800).back().headerWord(8) & 0xFFFF, 4u);
    answerFib(800, [](const Sim::Aac::Bytes& out) { out.u8(0, 1); });
    EXPECT_EQ(FsaOnlineControllerDiagnostic(adapter.handle()), FSA_STS_FAILURE);
}

TEST_F(AdapterLogCallsTest, DiagnosticKindsAndTheAdapterByIndex)
{
    EXPECT_EQ(FsaDiagnostic(adapter.handle(), FSA_DIAG_RECONFIGURE, nullptr, nullptr, nullptr), FSA_STS_SUCCESS);
    EXPECT_EQ(FsaDiagnostic(adapter.handle(), FSA_DIAG_RECONFIGURE_ALL, nullptr, nullptr, nullptr), FSA_STS_SUCCESS);
    std::vector<uint32_t> reconfigured;
    for (const auto& request : adapter.adapter->containerRequests())
        if (request.subcommand == 34)
            reconfigured.push_back(request.parameters[0]);
    // The two kinds send the same subcommand and differ in parameter 0: 1 for the plain
    // reconfigure, 2 for the one covering all. The list is gathered before the later calls, so it
    // holds these two requests.
    EXPECT_EQ(reconfigured, (std::vector<uint32_t>{1, 2}));
    // The dump needs its sections and a function to take the text, which the reconfigure kinds do
    // without.
    EXPECT_EQ(FsaDiagnostic(adapter.handle(), FSA_DIAG_TEXT_DUMP, nullptr, nullptr, nullptr), FSA_STS_BAD_PARAMETER);
    EXPECT_EQ(FsaDiagnosticEx(adapter.handle(), 0, FSA_DIAG_RECONFIGURE, nullptr, nullptr, nullptr), FSA_STS_SUCCESS);
    EXPECT_NE(FsaDiagnosticEx(adapter.handle(), 5, FSA_DIAG_RECONFIGURE, nullptr, nullptr, nullptr), FSA_STS_SUCCESS);
}

} // namespace
