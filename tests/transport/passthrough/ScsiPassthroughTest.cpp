/*
 * Drives SCSICommandHandler and CSMICommandHandler against simulated device nodes, checking both
 * the request the kernel side was handed and the result the caller gets back. In both fixtures a
 * scripted target decides the answer, while the simulated device in front of it records the
 * request. A test that needs a particular answer therefore scripts the target before it sends, and
 * reads the records afterwards. SgIoPath covers the sg and bsg headers, CissPath the CISS
 * pass-through ioctls and the same commands over bsg. A delivered command returns true even with a
 * bad SCSI status; a failure on the way returns false with an errno in the handler.
 */
#include "simulator/bmic/CissDevice.h"
#include "simulator/bmic/CissStatus.h"
#include "simulator/scsi/SgDevice.h"
#include "simulator/kernel/SimKernel.h"
#include "platform/Kernel.h"
#include "transport/passthrough/CSMICommandHandler.h"
#include "transport/files/FMItem.h"
#include "transport/passthrough/SCSICommandHandler.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <linux/cciss_ioctl.h>
#include <vector>

using namespace Core::SysMod;
using namespace Interface::SysMod::Command;

namespace {

// The kind passed for plain sg and bsg nodes; the address strings may stay empty with it.
constexpr uint16_t Generic = 5;
// The kind for which SendSCSICommand wants a CISS address and SendRegNewDisk accepts the node;
// with Generic the latter returns false.
constexpr uint16_t Bmic = 0;

// An INQUIRY answer of `length` bytes starting 0x00 0x00 0x05.
Sim::ScsiAnswer inquiry(std::size_t length)
{
    // `length` must be at least 3, because byte 2 is written by index after the buffer is sized.
    // Byte 2 is the one the read test looks for in the caller's buffer.
    Sim::ScsiAnswer answer;
    answer.dataIn.assign(length, 0x20);
    answer.dataIn[0] = 0x00;
    answer.dataIn[2] = 0x05;
    return answer;
}

// Gathers what one send gave back, copied out because the handler lives only inside send().
struct Sent {
    bool result = false;
    uint32_t dataLength = 0;
    // Starts at a value the scripted answers don't use, so a test can tell "no status reported"
    // (still 0xFF) from GOOD, which is 0.
    uint8_t status = 0xFF;
    uint32_t error = 0;
    ExchangeOutcome outcome;
};

// One simulated device stands behind an sg node and a bsg node, so a test can send the same
// command down both paths to the same target. The device lists the headers of the two interfaces
// separately, in sgHeaders and bsgHeaders.
class SgIoPath : public ::testing::Test {
protected:
    SgIoPath()
    {
        target = std::make_shared<Sim::ScriptedTarget>();
        device = std::make_shared<Sim::SgDevice>(target);
        sim->addNode("/dev/sg2", device);
        sim->addNode("/dev/bsg/2:0:0:0", device);
    }

    // Sends a six-byte INQUIRY through a newly opened node and a new handler, so no handler state
    // carries over between calls. `timeout` is in seconds. The CDB asks for 96 bytes whatever
    // `dataLength` says, and a `dataLength` of 0 passes a null data pointer.
    Sent send(const std::string& node, EnTransferType transfer, uint32_t timeout, uint32_t dataLength = 96,
              unsigned char* sense = nullptr, uint32_t senseLength = 0)
    {
        OpenDeviceNode opened(node, false);
        SCSICommandHandler handler;
        unsigned char cdb[6] = {0x12, 0, 0, 0, 96, 0};
        data.assign(dataLength, 0);
        Sent sent;
        // Goes in as the size of the buffer and comes back as the bytes moved: 96 in, 36 out when
        // the target answers 36 bytes.
        sent.dataLength = dataLength;
        sent.result = handler.SendSCSICommand(opened, Generic, "", "", "PHYSICAL_DRIVE", transfer, cdb, 6,
                                              data.empty() ? nullptr : data.data(), sent.dataLength, timeout, sense,
                                              senseLength, sent.status);
        sent.error = handler.error;
        sent.outcome = handler.outcome;
        return sent;
    }

    Sim::Environment sim;
    std::shared_ptr<Sim::ScriptedTarget> target;
    std::shared_ptr<Sim::SgDevice> device;
    // Kept in the fixture so a test can read the answer after send() has returned. The next send()
    // zeroes and resizes it, so look before sending again.
    std::vector<unsigned char> data;
};

TEST_F(SgIoPath, AReadOnAnSgNodeFillsTheHeaderAndReportsTheBytesMoved)
{
    // 36 bytes against the 96 asked for leave a residual of 60, and 96 - 60 gives the 36 expected
    // below.
    target->on(0x12, [](const Sim::ScsiExchange&) { return inquiry(36); });
    unsigned char sense[32] = {};
    const Sent sent = send("/dev/sg2", TransferIn, 5, 96, sense, sizeof sense);
    ASSERT_TRUE(sent.result);
    EXPECT_EQ(sent.status, 0);
    EXPECT_EQ(sent.dataLength, 36u); // the residual count is examined
    EXPECT_EQ(data[2], 0x05);
    const sg_io_hdr_t header = device->sgHeaders().at(0);
    EXPECT_EQ(header.interface_id, 'S');
    EXPECT_EQ(header.dxfer_direction, SG_DXFER_FROM_DEV);
    EXPECT_EQ(header.cmd_len, 6);
    EXPECT_EQ(header.mx_sb_len, 32);
    EXPECT_EQ(header.dxfer_len, 96u);
    // Seconds become milliseconds plus one: 5 * 1000 + 1.
    EXPECT_EQ(header.timeout, 5001u);
}

// The sg header counts its sense room in one byte: a room past 255 bytes
// offers 255 of them, never the low byte of its size.
TEST_F(SgIoPath, ASenseRoomPastOneByteOffersTheMostTheHeaderCounts)
{
    Sim::ScsiAnswer check;
    check.status = 2;
    // Fixed-format sense with key 5 (ILLEGAL REQUEST) and code 0x24; the key lands in the low bits
    // of byte 2, which is checked at the end of the loop.
    check.sense = Sim::fixedSense(0x05, 0x24, 0x00);
    target->answerAll(check);
    // 256 and 512 are the telling sizes: their low byte is 0, so a plain narrowing would offer no
    // sense room at all and the sense data would be lost.
    const struct {
        uint32_t room;
        unsigned offered;
    } cases[] = {{32, 32}, {255, 255}, {256, 255}, {512, 255}};
    for (const auto& c : cases) {
        std::vector<unsigned char> sense(c.room, 0);
        OpenDeviceNode opened("/dev/sg2", false);
        SCSICommandHandler handler;
        unsigned char cdb[6] = {0x12, 0, 0, 0, 96, 0};
        data.assign(96, 0);
        uint32_t length = 96;
        uint32_t room = c.room;
        uint8_t status = 0;
        EXPECT_TRUE(handler.SendSCSICommand(opened, Generic, "", "", "PHYSICAL_DRIVE", TransferIn, cdb, 6,
                                            data.data(), length, 5, sense.data(), room, status));
        // The device keeps the headers of all earlier rounds, so the newest one belongs to this
        // case.
        EXPECT_EQ(device->sgHeaders().back().mx_sb_len, c.offered) << c.room;
        // The count is what the target wrote, 18 bytes of fixed-format sense, not the room
        // offered; it fits even the smallest room here.
        EXPECT_EQ(handler.senseReturned, 18u) << c.room;
        EXPECT_EQ(sense[2], 0x05) << c.room;
    }
}

TEST_F(SgIoPath, DirectionsAndTimeouts)
{
    // Each row pairs a transfer type and a time-out in seconds with the header they must produce.
    // A message transfer is sent like one without data, and 1000 s passes through uncapped as
    // 1000001 ms, unlike on the CISS ioctl, which stops at 600 s.
    struct Case {
        EnTransferType transfer;
        uint32_t timeout;
        int direction;
        unsigned expectedTimeout;
        unsigned dxferLength;
    } const cases[] = {
        {TransferIn, 0, SG_DXFER_FROM_DEV, 60001, 96}, // 0 asks for the default, not 1 ms
        {TransferOut, 1, SG_DXFER_TO_DEV, 1001, 96},
        {TransferInOut, 1000, SG_DXFER_TO_FROM_DEV, 1000001, 96},
        {TransferNone, 2, SG_DXFER_NONE, 2001, 0},
        {TransferMessageRead, 2, SG_DXFER_NONE, 2001, 0},
    };
    for (const Case& c : cases) {
        const Sent sent = send("/dev/sg2", c.transfer, c.timeout);
        EXPECT_TRUE(sent.result);
        const sg_io_hdr_t header = device->sgHeaders().back();
        EXPECT_EQ(header.dxfer_direction, c.direction) << c.transfer;
        EXPECT_EQ(header.timeout, c.expectedTimeout) << c.transfer;
        EXPECT_EQ(header.dxfer_len, c.dxferLength) << c.transfer;
        // send() hands over a 96-byte buffer in these cases too, so a null pointer here shows that
        // the handler dropped it because of the transfer type.
        if (c.dxferLength == 0) {
            EXPECT_EQ(header.dxferp, nullptr);
        }
    }
    // Each send made one exchange, in the order of the table: index 0 is the read, index 1 the
    // write. Only the write may carry the caller's bytes out.
    const auto exchanges = target->exchanges();
    EXPECT_EQ(exchanges[1].dataOut.size(), 96u);
    EXPECT_EQ(exchanges[0].dataOut.size(), 0u);
}

TEST_F(SgIoPath, BsgNodesUseTheVersionFourHeader)
{
    // Eight bytes of data together with CHECK CONDITION and a unit attention (key 6, code 0x29),
    // so status and sense have to come back from a send that returns true.
    target->on(0x12, [](const Sim::ScsiExchange&) {
        Sim::ScsiAnswer answer = inquiry(8);
        answer.status = 2;
        answer.sense = Sim::fixedSense(0x06, 0x29, 0x00);
        return answer;
    });
    unsigned char sense[18] = {};
    const Sent sent = send("/dev/bsg/2:0:0:0", TransferIn, 0, 96, sense, sizeof sense);
    ASSERT_TRUE(sent.result); // a CHECK CONDITION is a delivered command
    EXPECT_EQ(sent.status, 2);
    // Byte 12 of fixed-format sense is the additional sense code.
    EXPECT_EQ(sense[12], 0x29);
    const sg_io_v4 header = device->bsgHeaders().at(0);
    EXPECT_EQ(header.guard, static_cast<int>('Q'));
    EXPECT_EQ(header.request_len, 6u);
    EXPECT_EQ(header.max_response_len, 18u);
    EXPECT_EQ(header.din_xfer_len, 96u);
    EXPECT_EQ(header.dout_xfer_len, 0u);
    EXPECT_EQ(header.timeout, 60001u);

    // The scripted answer still applies; only the header matters here. One caller buffer serves
    // both directions, so both lengths are 96 and both pointers are equal.
    send("/dev/bsg/2:0:0:0", TransferInOut, 3);
    const sg_io_v4 both = device->bsgHeaders().back();
    EXPECT_EQ(both.din_xfer_len, 96u);
    EXPECT_EQ(both.dout_xfer_len, 96u);
    EXPECT_EQ(both.din_xferp, both.dout_xferp);
}

TEST_F(SgIoPath, FailedTransfersAreNeverSuccesses)
{
    // Expected errno for a send that must return false. Host and driver trouble reads as EIO, an
    // absent answer as ETIMEDOUT, and an errno from the ioctl itself is passed on unless the host
    // byte says the command timed out.
    struct Case {
        const char* what;
        Sim::ScsiAnswer answer;
        uint32_t error;
    };
    Sim::ScsiAnswer busy;
    busy.hostStatus = 0x02; // DID_BUS_BUSY
    // A target the host adapter no longer reaches behind a node that is
    // still there did not answer, as one that timed out did not.
    Sim::ScsiAnswer lost;
    lost.hostStatus = 0x01; // DID_NO_CONNECT
    Sim::ScsiAnswer badTarget;
    badTarget.hostStatus = 0x04; // DID_BAD_TARGET
    Sim::ScsiAnswer slow;
    // Ten seconds against the 2 s the loop below allows.
    slow.takesMilliseconds = 10000;
    // A kernel that fails the ioctl of a command it gave up on, the host
    // byte DID_TIME_OUT written back all the same.
    Sim::ScsiAnswer slowFailed;
    // Both signals are present and the host byte wins: the expected error is ETIMEDOUT, not the
    // EIO of the ioctl.
    slowFailed.failErrno = EIO;
    slowFailed.hostStatus = 0x03;
    Sim::ScsiAnswer driverError;
    driverError.driverStatus = 0x04; // DRIVER_ERROR
    Sim::ScsiAnswer badResidual = inquiry(10);
    // More bytes left over than the 96 asked for cannot be a true count, and 96 - 500 would wrap
    // in unsigned arithmetic, so the exchange is failed instead of giving a length.
    badResidual.residualOverride = 500;
    Sim::ScsiAnswer refused;
    refused.failErrno = EINVAL;
    // A send on an opened node that the kernel refuses at once, as it
    // refuses a unit going away (ENODEV) or one set offline (ENXIO): the
    // errno is kept as it is, for its readers to judge (no answer, both).
    Sim::ScsiAnswer goingAway;
    goingAway.failErrno = ENODEV;
    Sim::ScsiAnswer offline;
    offline.failErrno = ENXIO;
    const Case cases[] = {{"host", busy, EIO},
                          {"no connect", lost, ETIMEDOUT},
                          {"bad target", badTarget, ETIMEDOUT},
                          {"time-out", slow, ETIMEDOUT},
                          {"time-out, failed ioctl", slowFailed, ETIMEDOUT},
                          {"driver", driverError, EIO},
                          {"residual", badResidual, EIO},
                          {"ioctl", refused, EINVAL},
                          {"ioctl, unit going away", goingAway, ENODEV},
                          {"ioctl, unit offline", offline, ENXIO}};
    for (const Case& c : cases) {
        target->answerAll(c.answer);
        // The two interfaces report errors in different header fields, yet a caller must see the
        // same errno from either node.
        for (const char* node : {"/dev/sg2", "/dev/bsg/2:0:0:0"}) {
            const Sent sent = send(node, TransferIn, 2);
            EXPECT_FALSE(sent.result) << c.what << " " << node;
            EXPECT_EQ(sent.error, c.error) << c.what << " " << node;
        }
    }
    // Tried on bsg alone, since sg_io_hdr has no field for a transport status. TransferNone moves
    // no data, so the failure can't stem from a short transfer.
    Sim::ScsiAnswer transport;
    transport.transportStatus = 0x0D;
    target->answerAll(transport);
    EXPECT_FALSE(send("/dev/bsg/2:0:0:0", TransferNone, 2).result);
}

// ABORTED COMMAND that comes back within the time-out is the device's own
// answer, delivered with its status; one the kernel's error handling gave
// after the time-out ran out is no answer of the device, and the command
// timed out. An answer that ended well is the device's, however late.
TEST_F(SgIoPath, AnAbortedCommandIsTheDevicesAnswerUnlessTheTimeOutRanOut)
{
    Sim::ScsiAnswer aborted;
    aborted.status = 2;
    // Sense key 0x0B is ABORTED COMMAND.
    aborted.sense = Sim::fixedSense(0x0B, 0x00, 0x00);
    Sim::ScsiAnswer afterErrorHandling = aborted;
    afterErrorHandling.takesMilliseconds = 108000;
    afterErrorHandling.afterErrorHandling = true;
    Sim::ScsiAnswer late = inquiry(36);
    late.takesMilliseconds = 108000;
    late.afterErrorHandling = true;
    // With a 60 s time-out, 108000 ms is too late for the aborted answer but not for the good one.
    // The 0xFF expected in the middle row is the value Sent starts with: the status 2 in that
    // answer must not reach the caller as the device's own.
    struct Case {
        const char* what;
        Sim::ScsiAnswer answer;
        bool delivered;
        uint8_t status;
        uint32_t error;
    } const cases[] = {{"aborted at once", aborted, true, 2, 0},
                       {"aborted after the error handling", afterErrorHandling, false, 0xFF, ETIMEDOUT},
                       {"good, late", late, true, 0, 0}};
    for (const Case& c : cases) {
        target->answerAll(c.answer);
        for (const char* node : {"/dev/sg2", "/dev/bsg/2:0:0:0"}) {
            SCOPED_TRACE(std::string(c.what) + " " + node);
            unsigned char sense[32] = {};
            const Sent sent = send(node, TransferIn, 60, 96, sense, sizeof sense);
            EXPECT_EQ(c.delivered, sent.result);
            EXPECT_EQ(c.status, sent.status);
            EXPECT_EQ(c.error, sent.error);
        }
    }
}

// A bsg command that moves data both ways has a residual for each: the
// exchange moved what the shorter direction moved, and it succeeds only
// when both moved every byte.
TEST_F(SgIoPath, OnBsgDataBothWaysIsJudgedOnBothResiduals)
{
    // 96 bytes are asked for each way. "Sent in part" leaves 40 unsent, and 96 - 40 = 56; "read in
    // part" answers 56 of 96. Both report 56, the shorter direction.
    struct Case {
        const char* what;
        uint32_t answered;
        int outResidual;
        bool whole;
    } const cases[] = {{"both whole", 96, 0, true}, {"sent in part", 96, 40, false}, {"read in part", 56, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sim::ScsiAnswer answer;
        answer.dataIn.assign(c.answered, 0x44);
        answer.dataOutResidualOverride = c.outResidual;
        target->answerAll(answer);
        const Sent sent = send("/dev/bsg/2:0:0:0", TransferInOut, 3);
        // A partial exchange is still a delivered command, so the result stays true. Whether it
        // was whole is a separate question, answered by exchangeSucceeded from the outcome.
        ASSERT_TRUE(sent.result);
        EXPECT_EQ(sent.dataLength, c.whole ? 96u : 56u);
        EXPECT_EQ(exchangeSucceeded(TransferInOut, sent.outcome), c.whole);
    }
}

TEST_F(SgIoPath, AClosedNodeOrABadCdbSendsNothing)
{
    // No node of this name was added, so the open fails, and its ENOENT has to surface through the
    // handler's error.
    const Sent closed = send("/dev/sg7", TransferIn, 1);
    EXPECT_FALSE(closed.result);
    EXPECT_EQ(closed.error, static_cast<uint32_t>(ENOENT));
    OpenDeviceNode node(std::string("/dev/sg2"), false);
    SCSICommandHandler handler;
    // The array is larger than the 17 bytes claimed, so the refusal is of the length, one past 16,
    // and the call reads nothing out of bounds if the check is ever lost.
    unsigned char cdb[20] = {0x12};
    uint32_t length = 0, senseLength = 0;
    uint8_t status = 0;
    EXPECT_FALSE(handler.SendSCSICommand(node, Generic, "", "", "", TransferNone, cdb, 17, nullptr, length, 1,
                                         nullptr, senseLength, status));
    EXPECT_TRUE(device->sgHeaders().empty());
}

// The same scripted controller is reached through a cciss node, which records pass-through
// requests in `ciss`, and through a bsg node, whose requests show up only as exchanges of
// `controller`.
class CissPath : public ::testing::Test {
protected:
    CissPath()
    {
        model = std::make_shared<Sim::StorageModel>();
        controller = std::make_shared<Sim::ScriptedTarget>();
        model->attachLun(Sim::Address8{}, controller);
        ciss = std::make_shared<Sim::CissDevice>(model);
        sim->addNode("/dev/cciss/c0d0", ciss);
        sim->addNode("/dev/bsg/c0", std::make_shared<Sim::SgDevice>(controller));
    }

    // Sends a ten-byte command with a new handler. An empty `data` passes a null pointer and
    // length 0. The statuses go straight into the fixture's members, which are not reset in
    // between, so they hold the result of the latest send.
    bool send(const char* node, EnTransferType transfer, uint32_t timeout, std::vector<unsigned char>& data,
              unsigned char* sense = nullptr, uint32_t senseLength = 0)
    {
        OpenDeviceNode opened(std::string(node), false);
        CSMICommandHandler handler(false);
        // The address under which the constructor attached `controller`; another one would not
        // reach the scripted answers.
        const unsigned char lun[8] = {};
        unsigned char cdb[10] = {0x26, 0, 0, 0, 0, 0, 0x11, 0x02, 0x00, 0};
        const bool sent = handler.SendCISSPassthruCommand(opened, lun, transfer, cdb, 10, timeout,
                                                          data.empty() ? nullptr : data.data(),
                                                          static_cast<uint32_t>(data.size()), sense, senseLength,
                                                          status, commandStatus);
        error = handler.error;
        return sent;
    }

    Sim::Environment sim;
    std::shared_ptr<Sim::StorageModel> model;
    std::shared_ptr<Sim::ScriptedTarget> controller;
    std::shared_ptr<Sim::CissDevice> ciss;
    uint8_t status = 0xFF;
    // Starts at a nonzero value, so a test that finds 0 knows the handler wrote it.
    uint16_t commandStatus = 0xFFFF;
    uint32_t error = 0;
};

TEST_F(CissPath, TheIoctlNumbersAreTheDriversOwn)
{
    // An ioctl number carries the size of its record in bits 16 to 29: 0x58 is 88 bytes here and
    // 0x60 is 96 below. A record of another size would give a number the driver does not know.
    EXPECT_EQ(static_cast<unsigned long>(CCISS_PASSTHRU), 0xC058420Bul);
    EXPECT_EQ(static_cast<unsigned long>(CCISS_BIG_PASSTHRU), 0xC0604212ul);
}

TEST_F(CissPath, BufferSizesChooseThePassThrough)
{
    // 65535 is the last length the 16-bit size field holds; one byte more needs the big request.
    // That one also names the size of the pieces the data is copied in: 22 pieces of 3072 bytes
    // cover 65536, and 25 of 5120 are exactly 128000.
    struct Case {
        uint32_t length;
        unsigned long request;
        uint32_t mallocSize;
    } const cases[] = {
        {512, CCISS_PASSTHRU, 0},
        {65535, CCISS_PASSTHRU, 0},
        {65536, CCISS_BIG_PASSTHRU, 3072}, // does not fit the 16-bit size
        {127999, CCISS_BIG_PASSTHRU, 5120},
        {128000, CCISS_BIG_PASSTHRU, 5120},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> data(c.length);
        ASSERT_TRUE(send("/dev/cciss/c0d0", TransferIn, 10, data)) << c.length;
        const auto record = ciss->records().back();
        EXPECT_EQ(record.request, c.request) << c.length;
        EXPECT_EQ(record.bufferSize, c.length) << c.length;
        EXPECT_EQ(record.mallocSize, c.mallocSize) << c.length;
        // The type byte holds the direction in its top two bits, 2 for a read, above the 0x20 of a
        // simple-queued command: 0x20 | 0x80 = 0xA0.
        EXPECT_EQ(record.type, 0x20 | (2 << 6)) << c.length;
    }
}

TEST_F(CissPath, TimeoutsAreClampedAndDirectionsSet)
{
    // The time-out in seconds is held between 30 and 600: 0 becomes 30, 1000 becomes 600 and 45
    // stays. A transfer both ways is marked as a write (1), and a read of zero bytes as no
    // transfer (0), whatever type the caller gave.
    struct Case {
        EnTransferType transfer;
        uint32_t timeout;
        std::size_t length;
        uint16_t expectedTimeout;
        uint8_t direction;
    } const cases[] = {{TransferIn, 0, 16, 30, 2},     {TransferOut, 1000, 16, 600, 1},
                       {TransferInOut, 45, 16, 45, 1}, {TransferNone, 45, 16, 45, 0},
                       {TransferIn, 45, 0, 45, 0}};
    for (const Case& c : cases) {
        std::vector<unsigned char> data(c.length);
        ASSERT_TRUE(send("/dev/cciss/c0d0", c.transfer, c.timeout, data));
        const auto record = ciss->records().back();
        EXPECT_EQ(record.timeout, c.expectedTimeout);
        EXPECT_EQ(record.type >> 6, c.direction) << c.transfer;
        EXPECT_EQ(record.cdb.size(), 10u);
        EXPECT_EQ(record.cdb[6], 0x11);
    }
}

TEST_F(CissPath, StatusesAndAtMost32SenseBytesComeBack)
{
    // The lambda is called on the spot to build one answer for all commands. Its 40 sense bytes
    // exceed the 32 the CISS error record holds, and the caller's room of 64 exceeds both, so the
    // record is what sets the limit.
    controller->answerAll([] {
        Sim::ScsiAnswer answer;
        answer.status = 2;
        answer.commandStatus = 1;
        answer.sense.assign(40, 0x5A);
        return answer;
    }());
    std::vector<unsigned char> data(16);
    unsigned char sense[64];
    std::memset(sense, 0, sizeof sense);
    ASSERT_TRUE(send("/dev/cciss/c0d0", TransferIn, 10, data, sense, sizeof sense));
    EXPECT_EQ(status, 2);
    EXPECT_EQ(commandStatus, 1);
    // Byte 31 is the last one copied; byte 32 must keep the zero from the memset.
    EXPECT_EQ(sense[31], 0x5A);
    EXPECT_EQ(sense[32], 0x00);
}

// The controller gave up on the device: the command failed as one that
// timed out, the controller's status kept beside it.
TEST_F(CissPath, ACommandThatOutlastsItsTimeoutFailsAsATimeOut)
{
    Sim::ScsiAnswer slow;
    slow.takesMilliseconds = 45000;
    controller->answerAll(slow);
    std::vector<unsigned char> data(16);
    // The 45 s answer misses even the raised limit. With 60 s, inside the allowed range, the same
    // answer arrives in time.
    EXPECT_FALSE(send("/dev/cciss/c0d0", TransferIn, 10, data)); // 10 s is raised to 30 s
    EXPECT_EQ(error, static_cast<uint32_t>(ETIMEDOUT));
    EXPECT_EQ(commandStatus, Sim::CissStatus::Timeout);
    EXPECT_TRUE(send("/dev/cciss/c0d0", TransferIn, 60, data));
    EXPECT_EQ(error, 0u);
    EXPECT_EQ(commandStatus, 0);
}

TEST_F(CissPath, OverBsgTheTimeoutIsAtLeast30Seconds)
{
    std::vector<unsigned char> data(16);
    ASSERT_TRUE(send("/dev/bsg/c0", TransferIn, 0, data));
    EXPECT_EQ(commandStatus, 0);
    // The raised minimum is exactly 30000 ms, while a longer time-out is converted as 1000 * 1000
    // + 1. The 600 s cap of the CISS ioctl does not apply on this path.
    EXPECT_EQ(controller->exchanges().back().timeoutMilliseconds, 30000u);
    ASSERT_TRUE(send("/dev/bsg/c0", TransferIn, 1000, data));
    EXPECT_EQ(controller->exchanges().back().timeoutMilliseconds, 1000001u);
    // Neither send went through the cciss node's ioctl.
    EXPECT_TRUE(ciss->records().empty());
}

// bsg's transport status is the host's (DID_BUS_BUSY, DID_TIME_OUT, a
// value past 16 bits), never a CISS under-run or over-run: a read or a
// write it marks fails as undelivered, and DID_TIME_OUT as a time-out.
TEST_F(CissPath, OverBsgAnyTransportStatusFailsTheTransfer)
{
    // 0x10000 has zeros in its low 16 bits, so cutting it down to the 16-bit command status would
    // make a failed transfer look like success.
    for (const uint32_t transport : {0x0002u, 0x0003u, 0x10000u}) {
        for (const EnTransferType transfer : {TransferIn, TransferOut}) {
            SCOPED_TRACE(std::to_string(transport) + " transfer " + std::to_string(transfer));
            Sim::ScsiAnswer answer;
            answer.transportStatus = transport;
            controller->answerAll(answer);
            std::vector<unsigned char> data(16);
            EXPECT_FALSE(send("/dev/bsg/c0", transfer, 0, data));
            EXPECT_EQ(error, static_cast<uint32_t>(transport == 0x0003u ? ETIMEDOUT : EIO));
        }
    }
}

TEST_F(CissPath, MessagesCarryOneScratchByteAndNoData)
{
    OpenDeviceNode node(std::string("/dev/cciss/c0d0"), false);
    CSMICommandHandler handler(false);
    // Unlike in send(), this address belongs to no attached target and its bytes all differ, so a
    // shifted or reversed copy would show in lun[7].
    const unsigned char lun[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    unsigned char cdb[16] = {0x00, 0x04};
    ASSERT_TRUE(handler.SendCISSPassthruMessage(node, lun, TransferMessageRead, cdb, 16, 5, commandStatus));
    ASSERT_TRUE(handler.SendCISSPassthruMessage(node, lun, TransferMessageWrite, cdb, 16, 5000, commandStatus));
    const auto records = ciss->records();
    // Direction, 0x20 and message type 1 are combined: 0x80 | 0x20 | 1 = 0xA1 for the read and
    // 0x40 | 0x20 | 1 = 0x61 for the write.
    EXPECT_EQ(records[0].type, 0xA1);
    EXPECT_EQ(records[1].type, 0x61);
    EXPECT_EQ(records[0].bufferSize, 1u);
    // Messages follow the same limits as commands: 5 s is raised to 30 and 5000 s cut to 600.
    EXPECT_EQ(records[0].timeout, 30);
    EXPECT_EQ(records[1].timeout, 600);
    EXPECT_EQ(records[0].lun[7], 8);
    // The device recorded both messages, but neither became a SCSI exchange with the target.
    EXPECT_TRUE(controller->exchanges().empty());
}

TEST_F(CissPath, RegisteringANewDisk)
{
    OpenDeviceNode node(std::string("/dev/cciss/c0d0"), false);
    SCSICommandHandler handler;
    EXPECT_TRUE(handler.SendRegNewDisk(node, Bmic));
    EXPECT_FALSE(handler.SendRegNewDisk(node, Generic));
    // Still one after two calls: the refused kind must not reach the driver.
    EXPECT_EQ(ciss->registrations(), 1u);

    // Over bsg the request becomes a write to the device's rescan file, so the file has to exist
    // before the node is opened and used.
    sim->addFile("/sys/devices/host0/target0:0:0/0:0:0:0/rescan", "");
    std::string table[HandleFieldCount];
    // Slot 3 carries the sysfs directory and slot 4 the device node. The directory goes in by its
    // canonical name, and the rescan file is looked up below it.
    table[3] = FMItem(Platform::path("/sys/devices/host0/target0:0:0/0:0:0:0")).canonicalName();
    table[4] = "/dev/bsg/c0";
    OpenDeviceNode bsg(table, false);
    EXPECT_FALSE(handler.SendRegNewDisk(bsg, Bmic)); // false on bsg, whatever happened
    // The return value says nothing on this path, so the written "1" is the proof that the rescan
    // was asked for.
    EXPECT_EQ(sim->readFile("/sys/devices/host0/target0:0:0/0:0:0:0/rescan"), "1");
    OpenDeviceNode closed(std::string("/dev/missing"), false);
    EXPECT_FALSE(handler.SendRegNewDisk(closed, Bmic));
}

TEST_F(CissPath, ScsiCommandsOnKindZeroNeedACissAddress)
{
    OpenDeviceNode node(std::string("/dev/cciss/c0d0"), false);
    SCSICommandHandler handler;
    unsigned char cdb[6] = {0x00};
    uint32_t length = 0, senseLength = 0;
    uint8_t scsiStatus = 0;
    // An address in another form is refused before anything is sent. "CISS:" with 16 hex digits
    // spells the eight address bytes, here those of the attached controller.
    EXPECT_FALSE(handler.SendSCSICommand(node, Bmic, "SCSI:0:1:0", "", "", TransferNone, cdb, 6, nullptr, length, 1,
                                         nullptr, senseLength, scsiStatus));
    EXPECT_TRUE(handler.SendSCSICommand(node, Bmic, "CISS:0000000000000000", "", "", TransferNone, cdb, 6, nullptr,
                                        length, 1, nullptr, senseLength, scsiStatus));
    // One record for two calls: the refused address sent nothing.
    EXPECT_EQ(ciss->records().size(), 1u);
}

} // namespace
