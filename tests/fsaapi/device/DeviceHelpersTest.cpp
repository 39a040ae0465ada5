/*
 * Checks the helpers that carry device requests to the adapter, from packing a bus, target and LUN
 * into a handle up to raw SCSI commands. Control requests and tasks go through SCSI_sendfib, and
 * their tests compare the bytes the simulated adapter received and the status made from its
 * answer. The pass-through tests install a raw request handler that records the command blocks and
 * plays back a prepared reply, sense data and status. Some helpers return their status and others
 * raise it, so the tests catch raised ones through a small wrapper.
 */
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/devicehandles/FsaFirmwareTypeCodes.h"
#include "fsaapi/device/passthrough/FsaScsiPassThrough.h"
#include "fsaapi/devicehandles/ScsiDeviceHandle.h"
#include "fsaapi/device/tasks/ScsiDeviceTasks.h"
#include "fsaapi/devicerequest/ScsiSendFib.h"
#include "fsaapi/os/scsi/FaosScsiCommand.h"
#include "common/records/aacraid/AacRawSrbLayout.h"
#include "tests/support/rigs/FsaTestAdapter.h"
#include "tests/support/FreedSecretScan.h"
#include "common/records/aacraid/AacSrbStatus.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

namespace SrbStatus = StructureLayouts::AacLayout::SrbStatus;

FSA_STORAGE_DEVICE address(uint32_t bus, uint32_t target, uint32_t lun, uint32_t serial = 0)
{
    // Zeroed first, so fields without an argument stay 0.
    FSA_STORAGE_DEVICE device{};
    device.bus = bus;
    device.target = target;
    device.lun = lun;
    device.adapterSerial = serial;
    return device;
}

// Sets the bus and target limits that the handle packing and the address checks read from the
// adapter's general information.
class DeviceHelpersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        info().fsaNumberOfBuses = 2;
        info().fsaDevicesAvailablePerBus = 15;
        adapter->m_scsiMethod = 3;
    }
    FSA_GENERAL_INFO2& info() { return adapter->m_generalInfo; }
    FSAAPI_CONTEXT* context() { return adapter.context.get(); }
    std::vector<Sim::AacAdapter::DeviceControl> controls() const { return adapter.adapter->deviceControls(); }
    // The 56-byte task record the firmware should receive.
    static std::vector<unsigned char> task(uint32_t kind, uint32_t handle, uint32_t flag = 0, const char* text = nullptr)
    {
        // The vector starts zeroed, so comparing whole records also proves that the unused bytes
        // were sent as zero.
        std::vector<unsigned char> record(56);
        Sim::Aac::Bytes out(record);
        out.u32(0, kind);
        out.u32(8, flag);
        out.u32(12, handle);
        // The terminator is not copied; the zero fill after the text ends it.
        if (text != nullptr)
            out.copy(23, text, std::strlen(text));
        return record;
    }
    // Runs the body and gives back the status it raised, for helpers that do not return their
    // errors.
    template <typename Body>
    static FSA_STATUS raised(Body&& body)
    {
        return FsaRaisedStatus(body);
    }

    // Declared before the adapter, which is built on its kernel and must be destroyed first.
    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel()};
};

TEST_F(DeviceHelpersTest, HandlesInBothPackings)
{
    // The narrow form puts the bus at bit 7, the LUN at bit 4 and the target in the low four bits:
    // 0x100 + 0x10 + 5 is 0x115.
    EXPECT_EQ(FsaApiGetDevtFromBLT(context(), 2, 5, 1), 0x115u);
    EXPECT_EQ(FsaApiGetBusFromDeviceHandle(context(), 0x115), 2u);
    EXPECT_EQ(FsaApiGetTargetFromDeviceHandle(context(), 0x115), 5u);
    EXPECT_EQ(FsaApiGetLunFromDeviceHandle(context(), 0x115), 1u);
    // A bus part of 4 is not accepted and decodes to 255 and 0xFFFF. Packing those marks below
    // gives the invalid handle 0xFFFFFFFF.
    EXPECT_EQ(FsaApiGetBusFromDeviceHandle(context(), 4u << 7), 255u);
    EXPECT_EQ(FsaApiGetTargetFromDeviceHandle(context(), 4u << 7), 0xFFFFu);
    EXPECT_EQ(FsaApiGetDevtFromBLT(context(), 255, 0xFFFF, 255), 0xFFFFFFFFu);
    EXPECT_EQ(FsaApiGetLunFromDeviceHandle(context(), 0xFFFFFFFF), 255u);

    // LUN 8 would land on bit 7 and read as bus 1, so it is refused; likewise target 16 would read
    // as LUN 1.
    FSA_STORAGE_DEVICE lun8 = address(0, 1, 8);
    EXPECT_EQ(SCSI_GetInternalID(context(), &lun8), 0xFFFFFFFFu);
    FSA_STORAGE_DEVICE beyond = address(0, 16, 0);
    EXPECT_EQ(SCSI_GetInternalID(context(), &beyond), 0xFFFFFFFFu);

    // The wide form puts the bus at bit 24, the LUN at bit 16 and the target in the low 16 bits,
    // so target 260 and LUN 8 now fit.
    info().fsaSupportedOptions2 = 1u << FSA_OPT2_WIDE_HANDLES;
    // Raised so that target 260 is within the adapter's range as well.
    info().fsaDevicesAvailablePerBus = 300;
    // The handle does not contain the serial; it is filled in from here when the handle is turned
    // back into an address.
    info().adapterSerial[0] = 0xAB;
    EXPECT_EQ(FsaApiGetDevtFromBLT(context(), 1, 2, 3), (1u << 24) + (3u << 16) + 2u);
    FSA_STORAGE_DEVICE wide = address(1, 260, 8);
    const uint32_t handle = SCSI_GetInternalID(context(), &wide);
    EXPECT_EQ(handle, (1u << 24) + (8u << 16) + 260u);
    FSA_STORAGE_DEVICE back{};
    SCSI_GetStandardID(context(), &back, handle);
    EXPECT_EQ(back.bus, 1u);
    EXPECT_EQ(back.target, 260u);
    EXPECT_EQ(back.lun, 8u);
    EXPECT_EQ(back.adapterSerial, 0xABu);

    // 13 is passed through unchanged, while 14 is already unknown and becomes 0.
    EXPECT_EQ(TranslateFwBusTypeToFsaChannel(13), 13u);
    EXPECT_EQ(TranslateFwBusTypeToFsaChannel(14), 0u);
    EXPECT_EQ(TranslateFwDevTypeToFsaDevType(1), 0u);
    EXPECT_EQ(TranslateFwDevTypeToFsaDevType(4), 4u);
    EXPECT_EQ(TranslateFwDevTypeToFsaDevType(9), 1u);
}

TEST_F(DeviceHelpersTest, ControlRequestLayoutStatusesAndResend)
{
    // The handlers below capture these by reference, so a later step changes the answer by
    // assigning to them.
    uint32_t ioctlStatus = 0, answerWord = 0;
    adapter.adapter->setDeviceControlHandler(FlashNewCode, [&](const auto&, Sim::Aac::Bytes data) {
        data.u32(0, answerWord);
        return ioctlStatus;
    });
    unsigned char data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_EQ(SCSI_sendfib(context(), 0x115, FlashNewCode, data, sizeof data, 0), FSA_STS_SUCCESS);
    const auto sent = adapter.adapter->fibs(ContainerCommand);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].headerWord(0), FIB_XFER_STATE_SEND);
    EXPECT_EQ(sent[0].headerWord(8) & 0xFFFF, 28u); // data + 20
    EXPECT_EQ(sent[0].payloadWord(0), 3u);
    EXPECT_EQ(sent[0].payloadWord(4), 9u);
    EXPECT_EQ(sent[0].payloadWord(8), 3u);
    // The drive's handle and the command travel in the request's leading words, ahead of the data.
    EXPECT_EQ(sent[0].payloadWord(12), 0x115u);
    EXPECT_EQ(sent[0].payloadWord(16), 82u);
    // The data starts after five words, at byte 20; its bytes 1, 2, 3, 4 read as one little-endian
    // word.
    EXPECT_EQ(sent[0].payloadWord(20), 0x04030201u);
    // The buffer serves both ways: its first byte was 1 before the adapter's answer replaced it.
    EXPECT_EQ(data[0], 0); // the answer data came back

    struct Row {
        uint32_t ioctl, word, command;
        FSA_STATUS expected;
    };
    // For FlashNewCode the answer's first word counts: 9 gives 745, while 1 and 0 give 1. For
    // GetDeviceStatus the adapter's number is translated, and one without a translation, such as
    // 99, gives 72.
    const Row rows[] = {{5, 9, FlashNewCode, 745},       {5, 1, FlashNewCode, 1},
                        {5, 0, FlashNewCode, 1},         {5, 0, GetDeviceStatus, 72},
                        {17, 0, GetDeviceStatus, 703}, {22, 0, GetDeviceStatus, 7}, {10001, 0, GetDeviceStatus, 9},
                        {10004, 0, GetDeviceStatus, 31}, {10012, 0, GetDeviceStatus, 659},
                        {10017, 0, GetDeviceStatus, 706}, {99, 0, GetDeviceStatus, 72}};
    for (const Row& row : rows) {
        ioctlStatus = row.ioctl;
        answerWord = row.word;
        adapter.adapter->setDeviceControlHandler(GetDeviceStatus, [&](const auto&, Sim::Aac::Bytes) { return ioctlStatus; });
        EXPECT_EQ(SCSI_sendfib(context(), 0, row.command, data, sizeof data, 0), row.expected) << row.ioctl;
    }
    // The last argument 1 makes the failure raised instead of returned. The adapter still answers
    // 99 from the last row.
    EXPECT_EQ(raised([&] { SCSI_sendfib(context(), 0, GetDeviceStatus, data, sizeof data, 1); }), 72);

    adapter.adapter->clearRequests();
    // Too large for one request, so it has to be refused before anything is sent.
    unsigned char big[457] = {};
    EXPECT_EQ(SCSI_sendfib(context(), 0, GetDeviceStatus, big, sizeof big, 0), 71);
    EXPECT_TRUE(adapter.adapter->requests().empty());

    // One failed exchange is sent again; two give the transport's status.
    adapter.adapter->failFib(ContainerCommand, EIO, 1);
    // The rows left 99 here, which would hide the success of the second attempt.
    ioctlStatus = 0;
    EXPECT_EQ(SCSI_sendfib(context(), 0, GetDeviceStatus, data, sizeof data, 0), FSA_STS_SUCCESS);
    adapter.adapter->failFib(ContainerCommand, EIO, 2);
    EXPECT_EQ(SCSI_sendfib(context(), 0, GetDeviceStatus, data, sizeof data, 0), FSA_STS_UX_IOCTL_FAILED);
}

TEST_F(DeviceHelpersTest, OlderBusInformationCarriesOnlyItsFirstBytes)
{
    EnhancedGetBusInfo_CSS buses;
    ASSERT_EQ(SCSI_GetBusInfo(context(), &buses), FSA_STS_SUCCESS);
    EXPECT_TRUE(SCSI_GetBusInfoIsSupported(&buses, 76));
    // Makes the adapter refuse the enhanced form, so the call has to fall back to the older one.
    adapter.adapter->model().enhancedBusInfo = false;
    adapter.adapter->clearRequests();
    ASSERT_EQ(SCSI_GetBusInfo(context(), &buses), FSA_STS_SUCCESS);
    const auto sent = controls();
    // The enhanced request of 156 bytes goes first, and the 32-byte one follows after its refusal.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].command, 12u);
    EXPECT_EQ(sent[0].data.size(), 156u);
    EXPECT_EQ(sent[1].command, 9u);
    EXPECT_EQ(sent[1].data.size(), 32u);
    EXPECT_EQ(FsaByteReader(buses.bytes, sizeof buses.bytes).u32(BUS_INFO_COUNT), 2u);
    // The number is a byte offset: the older answer fills bytes 0 to 31, so 31 is covered and 32
    // is not.
    EXPECT_TRUE(SCSI_GetBusInfoIsSupported(&buses, 31));
    EXPECT_FALSE(SCSI_GetBusInfoIsSupported(&buses, 32));
    EXPECT_FALSE(SCSI_GetBusInfoIsSupported(nullptr, 0));

    EnhancedGetDeviceProbeInfo_CSS probe;
    // Neither probe understood: no such device.
    adapter.adapter->setDeviceControlHandler(EnhancedGetDeviceProbeInfo, [](const auto&, Sim::Aac::Bytes) { return 5u; });
    adapter.adapter->setDeviceControlHandler(GetDeviceProbeInfo, [](const auto&, Sim::Aac::Bytes) { return 5u; });
    // The refusal of both forms is reported as a missing device and not as an unsupported request.
    EXPECT_EQ(SCSI_GetDeviceProbeInfo(context(), 0x115, &probe), FSA_STS_DEVICE_NOT_FOUND);
    EXPECT_EQ(SCSI_GetDeviceProbeInfo(context(), 0x115, nullptr), FSA_STS_BAD_PARAMETER);
}

TEST_F(DeviceHelpersTest, DeviceTasksByteForByte)
{
    // Both task commands are accepted, so the helpers succeed and their records can be compared
    // afterwards.
    adapter.adapter->setDeviceControlHandler(Create_IO_Task, [](const auto&, Sim::Aac::Bytes) { return 0u; });
    adapter.adapter->setDeviceControlHandler(Create_IO_Task_With_Text, [](const auto&, Sim::Aac::Bytes) { return 0u; });
    SCSI_StartVerify(context(), 0x115, 1);
    SCSI_StartZero(context(), 0x116);
    EXPECT_EQ(SCSI_StartSecureErase(context(), 0x117, nullptr), FSA_STS_SUCCESS);
    EXPECT_EQ(SCSI_StartSecureErase(context(), 0x118, "wipe-it"), FSA_STS_SUCCESS);
    SCSI_FWBlinkDrive(context(), 0x119, 1);
    const auto sent = controls();
    // Five helpers ran, but the firmware blink goes out as a container request and is checked
    // separately below.
    ASSERT_EQ(sent.size(), 4u);
    // Tasks without text use command 48 and those with text 52. The erase changes its kind as
    // well, from 9 to 11, when it is given a text.
    const std::pair<uint32_t, std::vector<unsigned char>> expected[] = {
        {48, task(4, 0x115, 1)}, {48, task(6, 0x116)}, {48, task(9, 0x117)}, {52, task(11, 0x118, 0, "wipe-it")}};
    for (size_t i = 0; i < sent.size(); ++i) {
        // The request itself is addressed to handle 0; the drive's handle is inside the task
        // record at byte 12.
        EXPECT_EQ(sent[i].handle, 0u);
        EXPECT_EQ(sent[i].command, expected[i].first);
        EXPECT_EQ(sent[i].data, expected[i].second) << i;
    }
    const auto blink = adapter.adapter->containerRequests().back();
    EXPECT_EQ(blink.subcommand, 241u);
    EXPECT_EQ(blink.parameters[0], 1u);
    EXPECT_EQ(blink.parameters[1], 0x119u);

    // A text of 32 characters is refused.
    EXPECT_EQ(raised([&] { SCSI_StartSecureErase(context(), 1, std::string(32, 'x').c_str()); }), FSA_STS_BAD_PARAMETER);
    adapter.adapter->setDeviceControlHandler(Create_IO_Task, [](const auto&, Sim::Aac::Bytes) { return 5u; });
    // The adapter's refusal of a verify is raised as 518, not as the general 72.
    EXPECT_EQ(raised([&] { SCSI_StartVerify(context(), 1, 0); }), 518);
}

TEST_F(DeviceHelpersTest, AtaSecureEraseUsesTheSettingNeverTracesItAndClearsThePasswordOnFailure)
{
    sim->addFile("/var/log/fsaapi.txt", "");
    sim->addFile("/var/log/fsafibs.txt", "");
    FsaSetAtaSecureEraseSelector("SELECTOR42");
    // Read back from the setting, so the test sends what the library holds.
    const std::string selector = FsaAtaSecureEraseSelector();
    uint32_t eraseStatus = 0;
    adapter.adapter->setDeviceControlHandler(Create_IO_Task_With_Text, [&](const auto& request, Sim::Aac::Bytes) {
        // Fails just the erase task, kind 11, so the steps before it succeed and the handling of a
        // late failure is reached. The cast is needed because Bytes takes a writable pointer; the
        // data is only read.
        return Sim::Aac::Bytes(const_cast<unsigned char*>(request.data.data()), request.data.size()).u32(0) == 11
                   ? eraseStatus
                   : 0u;
    });
    EXPECT_EQ(SCSI_StartSecureErase(context(), 0x115, selector.c_str()), FSA_STS_SUCCESS);
    auto kinds = [&] {
        std::vector<uint32_t> seen;
        for (const auto& control : controls())
            seen.push_back(control.data.at(0));
        return seen;
    };
    // When the text is the configured selector, the erase is the last of three tasks, and the text
    // travels in task 12.
    EXPECT_EQ(kinds(), (std::vector<uint32_t>{13, 12, 11}));
    EXPECT_EQ(controls()[1].data, task(12, 0x115, 0, selector.c_str()));

    adapter.adapter->clearRequests();
    // The handler reads this variable at each request, so the erase is refused from here on.
    eraseStatus = 5;
    EXPECT_EQ(raised([&] { SCSI_StartSecureErase(context(), 0x115, selector.c_str()); }), 72);
    // The final 13 is the step that undoes the password after the failed erase; without it the
    // drive would keep the password.
    EXPECT_EQ(kinds(), (std::vector<uint32_t>{13, 12, 11, 13}));

    EXPECT_EQ(sim->readFile("/var/log/fsaapi.txt").find(selector), std::string::npos);
    EXPECT_EQ(sim->readFile("/var/log/fsafibs.txt").find(selector), std::string::npos);
    // Proves that the erase was traced at all; otherwise the missing selector above would mean
    // nothing.
    EXPECT_NE(sim->readFile("/var/log/fsaapi.txt").find("SCSI_StartATASecureErase"), std::string::npos);
    // A null pointer brings the default back, which also keeps the changed setting from reaching
    // later tests.
    FsaSetAtaSecureEraseSelector(nullptr);
    EXPECT_EQ(FsaAtaSecureEraseSelector(), "ERASE_UNIT");
}

// A task's text (an ATA password, a secure erase's word) in a control
// request that fails to be sent twice: the request is zeroed on that way
// out too, and left in no freed block. (A request that reaches the
// simulated adapter is copied by the adapter's own records.)
TEST_F(DeviceHelpersTest, ATaskTextIsLeftInNoFreedBlockWhenItsRequestFails)
{
    if (!TestSupport::FreedSecretScan::available())
        GTEST_SKIP() << "needs a sanitizer's allocator hooks";
    // Built at run time, so the complete text is not a constant that the program holds elsewhere.
    const std::string password = "Ata-pw-" + std::to_string(::getpid());
    // Two failures use up the one resend, so the request never reaches the adapter, whose records
    // would keep a copy.
    adapter.adapter->failFib(ContainerCommand, EIO, 2);
    FSA_STATUS status = FSA_STS_SUCCESS;
    size_t found = 0;
    {
        // The scan lasts for this block, so its result is copied out before the block ends.
        TestSupport::FreedSecretScan scan({password});
        status = raised([&] { SCSI_SetATAPassword(context(), 0x115, password.c_str()); });
        found = scan.found();
    }
    EXPECT_EQ(status, FSA_STS_UX_IOCTL_FAILED);
    EXPECT_EQ(found, 0u);
    // Confirms that no copy of the text was made by the simulated adapter.
    EXPECT_TRUE(controls().empty());
}

// The places of the raw request and its reply, as the driver has them.
constexpr size_t SrbCount = StructureLayouts::AacLayout::Srb::at("Count");
constexpr size_t SrbCdb = StructureLayouts::AacLayout::Srb::at("Cdb");
constexpr size_t SrbCdbSize = StructureLayouts::AacLayout::Srb::at("CdbSize");
constexpr size_t SrbSgAddress = StructureLayouts::AacLayout::Srb::at("SgAddressLow");
constexpr size_t SrbSgLength = StructureLayouts::AacLayout::Srb::at("SgLength");
constexpr size_t ReplySrbStatus = StructureLayouts::AacLayout::SrbReply::at("SrbStatus");
constexpr size_t ReplyTransferred = StructureLayouts::AacLayout::SrbReply::at("DataTransferLength");
constexpr size_t ReplySenseSize = StructureLayouts::AacLayout::SrbReply::at("SenseSize");
constexpr size_t ReplySense = StructureLayouts::AacLayout::SrbReply::at("Sense");

// The pass-through reaches the drive as a raw request through the adapter.
class PassThroughTest : public DeviceHelpersTest {
protected:
    void SetUp() override
    {
        // The override replaces the base's SetUp, so the limits it sets have to be asked for here.
        DeviceHelpersTest::SetUp();
        // Stands in for the drive. It reads the fixture's members at each request, so a test
        // changes the next answer by assigning to them.
        adapter.adapter->setRawSrbHandler([this](Sim::Aac::Bytes record, int&) {
            namespace Srb = StructureLayouts::AacLayout::Srb;
            namespace SrbReply = StructureLayouts::AacLayout::SrbReply;
            const uint32_t requestSize = record.u32(SrbCount);
            // Only as many bytes as the request states are kept, so a test can compare whole
            // command blocks including their length.
            cdbs.emplace_back(record.data() + SrbCdb, record.data() + SrbCdb + record.u32(SrbCdbSize));
            size_t moved = 0;
            // Data moves only for a request that has a data part, and only when the test prepared
            // some.
            if (requestSize == Srb::SizeWithData && !reply.empty()) {
                // The read starts at the low half and spans both halves of the address, which is
                // valid here because the simulated adapter runs in the caller's process.
                auto* data = reinterpret_cast<unsigned char*>(static_cast<uintptr_t>(record.u64(SrbSgAddress)));
                // Held to the caller's buffer: with 256 bytes prepared and a length of 32, 32 are
                // moved.
                moved = std::min<size_t>(reply.size(), record.u32(SrbSgLength));
                std::memcpy(data, reply.data(), moved);
            }
            // The reply has no buffer of its own; it lies directly behind the request in the same
            // record.
            Sim::Aac::Bytes out(record.data() + requestSize, SrbReply::RecordSize);
            out.u32(ReplySrbStatus, requestStatus);
            out.u32(ReplyTransferred, static_cast<uint32_t>(moved));
            out.u32(ReplySenseSize, static_cast<uint32_t>(sense.size()));
            // The size above is the full one, while the copy is held to the room in the reply.
            out.copy(ReplySense, sense.data(), std::min<size_t>(sense.size(), SrbReply::SenseRoom));
            // The exchange itself succeeds; a refusal by the drive is told through the status in
            // the reply.
            return 0;
        });
    }
    FSA_STATUS diagnose(uint32_t type, DISK_DIAGNOSTIC_STATE& state)
    {
        const FSA_STORAGE_DEVICE device = address(0, 3, 0);
        return FsaOnlineDiskDiagnostic(adapter.handle(), &device, type, &state);
    }

    std::vector<std::vector<unsigned char>> cdbs;
    std::vector<unsigned char> reply, sense;
    uint32_t requestStatus = SrbStatus::Success;
};

TEST_F(PassThroughTest, ReadOnlyOpenMayReadButNeverWrite)
{
    FsaTestAdapter reader(sim.kernel(), FSA_ACC_READ_ONLY);
    reader->m_generalInfo.fsaNumberOfBuses = 2;
    // Accepts whatever arrives, so the refusals below come from the library and not from the
    // drive.
    reader.adapter->setRawSrbHandler([](Sim::Aac::Bytes, int&) { return 0; });
    const FSA_STORAGE_DEVICE device = address(0, 3, 0);
    unsigned char data[512] = {};
    uint32_t transferred = 0, scsiStatus = 0, request = 0, senseLength = 0;
    unsigned char senseBuffer[32];
    // A command without data gets a null buffer and length 0; the others get all 512 bytes.
    auto send = [&](std::vector<unsigned char> cdb, uint32_t direction) {
        return FsaSendScsiCommand(reader.handle(), &device, static_cast<uint32_t>(cdb.size()), cdb.data(), &transferred,
                                  direction == FSA_SCSI_NO_DATA ? nullptr : data, direction == FSA_SCSI_NO_DATA ? 0 : 512,
                                  direction, 0, &senseLength, senseBuffer, sizeof senseBuffer, &scsiStatus, &request);
    };
    EXPECT_EQ(send({0x12, 0, 0, 0, 36, 0}, FSA_SCSI_DATA_IN), FSA_STS_SUCCESS);
    EXPECT_EQ(send({0x28, 0, 0, 0, 0, 0, 0, 0, 1, 0}, FSA_SCSI_DATA_IN), FSA_STS_SUCCESS);
    EXPECT_EQ(send({0x2A, 0, 0, 0, 0, 0, 0, 0, 1, 0}, FSA_SCSI_DATA_OUT), FSA_STS_NEEDS_READ_WRITE);
    // Moves no data and is refused all the same, so the command itself is judged and not just the
    // direction.
    EXPECT_EQ(send({0x04, 0, 0, 0, 0, 0}, FSA_SCSI_NO_DATA), FSA_STS_NEEDS_READ_WRITE);    // FORMAT UNIT
    EXPECT_EQ(send({0x48, 0, 0, 0, 0, 0, 0, 0, 0, 0}, FSA_SCSI_NO_DATA), FSA_STS_NEEDS_READ_WRITE); // SANITIZE
    std::vector<unsigned char> ataErase(12);
    // 0xA1 wraps an ATA command, which stands in byte 9. The erase is refused and IDENTIFY DEVICE
    // passes, so the check must look inside the wrapper.
    ataErase[0] = 0xA1;
    ataErase[9] = 0xF4;
    EXPECT_EQ(send(ataErase, FSA_SCSI_NO_DATA), FSA_STS_NEEDS_READ_WRITE);
    ataErase[9] = 0xEC; // IDENTIFY DEVICE
    EXPECT_EQ(send(ataErase, FSA_SCSI_DATA_IN), FSA_STS_SUCCESS);

    // The adapter has two buses, numbered 0 and 1, so bus 2 is out of range.
    FSA_STORAGE_DEVICE farBus = address(2, 0, 0);
    std::vector<unsigned char> inquiry = {0x12, 0, 0, 0, 36, 0};
    EXPECT_EQ(FsaSendScsiCommand(reader.handle(), &farBus, 6, inquiry.data(), &transferred, data, 36, FSA_SCSI_DATA_IN,
                                 0, nullptr, nullptr, 0, &scsiStatus, &request),
              FSA_STS_BAD_PARAMETER);
    EXPECT_EQ(FsaSendScsiCommand(reader.handle(), nullptr, 6, inquiry.data(), &transferred, data, 36, FSA_SCSI_DATA_IN,
                                 0, nullptr, nullptr, 0, &scsiStatus, &request),
              FSA_STS_BAD_PARAMETER);
}

TEST_F(PassThroughTest, SelfTestRequestsAndTheirOutcomes)
{
    DISK_DIAGNOSTIC_STATE state;
    ASSERT_EQ(diagnose(2, state), FSA_STS_SUCCESS);
    // The self-test code is in the top three bits of the second byte: 0x20 starts a test, and the
    // abort below uses 0x80.
    EXPECT_EQ(cdbs.back(), (std::vector<unsigned char>{0x1D, 0x20, 0, 0, 0, 0}));
    EXPECT_EQ(state.diagStatus, FSA_DIAG_STARTED);
    ASSERT_EQ(diagnose(1, state), FSA_STS_SUCCESS);
    EXPECT_EQ(cdbs.back()[1], 0x80);
    EXPECT_EQ(state.diagStatus, FSA_DIAG_ABORTED);

    // Fixed-format sense data: key in byte 2, code and qualifier in bytes 12 and 13. Bit 7 of byte
    // 15 marks the progress in bytes 16 and 17 as valid; 0x8000 of 65536 is one half, given as 500
    // thousandths.
    reply.assign(32, 0);
    reply[2] = 0x02;
    reply[12] = 0x04;
    reply[13] = 0x09;
    reply[15] = 0x80;
    reply[16] = 0x80;
    ASSERT_EQ(diagnose(4, state), FSA_STS_SUCCESS);
    EXPECT_EQ(cdbs.back(), (std::vector<unsigned char>{0x03, 0, 0, 0, 32, 0}));
    EXPECT_EQ(state.diagStatus, FSA_DIAG_IN_PROGRESS);
    EXPECT_EQ(state.progress, 500u);

    reply.assign(256, 0);
    reply[0] = 0x10;
    ASSERT_EQ(diagnose(5, state), FSA_STS_SUCCESS);
    // Asks for log page 0x10; bytes 7 and 8 hold the length 0x0100, which is 256.
    EXPECT_EQ(cdbs.back(), (std::vector<unsigned char>{0x4D, 0, 0x50, 0, 0, 0, 0, 0x01, 0x00, 0}));
    EXPECT_EQ(state.diagStatus, FSA_DIAG_REFUSED) << "an empty self-test log";
    // A time stamp other than 0 marks the first log entry as used, so the same call no longer sees
    // an empty log.
    reply[11] = 7; // time stamp
    reply[8] = 0x03;
    // The key is the low half of this byte, so 0x74 gives 4; the code follows in the next byte.
    reply[20] = 0x74;
    reply[21] = 0x40;
    ASSERT_EQ(diagnose(5, state), FSA_STS_SUCCESS);
    EXPECT_EQ(state.diagStatus, FSA_DIAG_INCOMPLETE);
    EXPECT_EQ(state.senseKey, 4);
    EXPECT_EQ(state.senseAsc, 0x40);

    // Refused with an illegal-request sense: 31 with the sense fields filled.
    requestStatus = SrbStatus::Error | 0x80;
    sense.assign(18, 0);
    // The key 5 is the illegal request, and the code 0x20 must arrive in the state although the
    // call fails.
    sense[2] = 0x05;
    sense[12] = 0x20;
    EXPECT_EQ(diagnose(3, state), FSA_STS_NOT_SUPPORTED);
    EXPECT_EQ(state.diagStatus, FSA_DIAG_REFUSED);
    EXPECT_EQ(state.senseAsc, 0x20);

    // An unknown type must be refused before a command goes out, so the number of recorded
    // commands stays the same.
    const size_t before = cdbs.size();
    EXPECT_EQ(diagnose(9, state), FSA_STS_BAD_PARAMETER);
    EXPECT_EQ(cdbs.size(), before);

    FsaTestAdapter reader(sim.kernel(), FSA_ACC_READ_ONLY);
    const FSA_STORAGE_DEVICE device = address(0, 3, 0);
    // Starting a self-test counts as a change to the drive, so a read-only open is refused.
    EXPECT_EQ(FsaOnlineDiskDiagnostic(reader.handle(), &device, 2, &state), FSA_STS_NEEDS_READ_WRITE);
}

} // namespace
