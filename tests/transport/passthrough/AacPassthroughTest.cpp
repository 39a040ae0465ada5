/*
 * Sends SCSI, BMIC, logical-drive and SMP requests through the aacraid pass-through and checks
 * what reaches a simulated /dev/aac0 and what comes back to the caller. A scripted target answers
 * each command. The simulated SRB layer keeps a record of every request it handled, and the tests
 * read these by index, so the order of sends matters. Answers and injected failures have to be set
 * before the send they concern. Two further fixtures cover reading the adapter's own information
 * through FIBs, and finding or creating the device node from sysfs and /proc/devices.
 */
#include "platform/Kernel.h"
#include "simulator/aac/AacAdapter.h"
#include "simulator/aac/AacRawSrb.h"
#include "simulator/kernel/SimBytes.h"
#include "simulator/kernel/SimKernel.h"
#include "tests/support/rigs/HandleBuilder.h"
#include "tests/transport/LogCapture.h"
#include "transport/adapters/AacControlNode.h"
#include "transport/passthrough/AacPassthrough.h"
#include "transport/passthrough/CommandEntryPoints.h"
#include "transport/devices/DeviceDiscovery.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sys/sysmacros.h>
#include <vector>

using namespace Core::SysMod;
using namespace Interface::SysMod::Command;
using TransportTest::handleWith;
using TransportTest::LogCapture;

namespace {

// An aacraid controller at /dev/aac0 whose virtual device is bus 0,
// target 1, LUN 0, with a logical drive at LUN address 02 00 00 40 and an
// expander; raw SRBs are answered from that model.
class AacPath : public ::testing::Test {
protected:
    AacPath()
    {
        model = std::make_shared<Sim::StorageModel>();
        controller = std::make_shared<Sim::ScriptedTarget>();
        volume = std::make_shared<Sim::ScriptedTarget>();
        // Bus 0, target 1, LUN 0 is the address the handles spell as SCSI:0:1:0. Records sent to
        // the controller therefore show id 1, and a change here has to be made in those handles
        // and checks as well.
        model->attachBtl(0, 1, 0, controller);
        // The four bytes given are the start of the eight-byte LUN address; the rest are zero. A
        // handle names the same drive as CISS:0200004000000000.
        model->attachLun(Sim::Address8{0x02, 0x00, 0x00, 0x40}, volume);
        Sim::SasExpander expander;
        expander.sasAddress = Sim::sasAddress(0x500605B000000010ull);
        // The phy count is read back by the SMP test, which expects 12 in the expander's response.
        expander.phys.resize(12);
        model->addExpander(expander);
        adapter = std::make_shared<Sim::AacAdapter>();
        // The SRB model is bound to the adapter by reference, so the adapter must be created
        // first. The member order keeps this right at the end too: srb is declared last and is
        // destroyed first.
        srb = std::make_unique<Sim::AacRawSrb>(*adapter, model);
        sim->addNode("/dev/aac0", adapter);
    }

    std::string controllerHandle() const
    {
        // The handle is a set of numbered fields. Field 4 is the node to open, 20 the adapter
        // kind, 21 the address of the target and 24 the address of the controller, which commands
        // for drives and expanders travel through.
        return handleWith({{3, "/sys/aac"}, {4, "/dev/aac0"}, {20, "1"}, {21, "SCSI:0:1:0"}, {23, "ARRAY_CONTROLLER"},
                           {24, "SCSI:0:1:0"}});
    }

    Sim::Environment sim;
    std::shared_ptr<Sim::StorageModel> model;
    std::shared_ptr<Sim::ScriptedTarget> controller, volume;
    std::shared_ptr<Sim::AacAdapter> adapter;
    std::unique_ptr<Sim::AacRawSrb> srb;
};

TEST_F(AacPath, ARawSrbCarriesTheCdbToBusTargetAndLun)
{
    // A short answer together with a check condition lets one exchange prove three things at once:
    // the transfer count, the SCSI status and the sense copy.
    controller->on(0x12, [](const Sim::ScsiExchange&) {
        Sim::ScsiAnswer answer;
        answer.dataIn.assign(24, 0x31);
        answer.status = 2;
        answer.sense = Sim::fixedSense(0x05, 0x20, 0x00);
        return answer;
    });
    OpenDeviceNode node(std::string("/dev/aac0"), false);
    unsigned char cdb[6] = {0x12, 0, 0, 0, 96, 0};
    std::vector<unsigned char> data(96);
    unsigned char sense[64] = {};
    uint32_t transferred = 0, senseLength = 0;
    uint8_t status = 0, srbStatus = 0;
    // The call succeeds although the device reports status 2. The return value says that the SRB
    // was delivered and answered; the device's verdict is in status, srbStatus and sense.
    ASSERT_TRUE(SendQORSCSIPassthrough(node, 0, 1, 0, 6, cdb, transferred, data.data(), 96, TransferIn, senseLength,
                                       sense, sizeof sense, status, srbStatus));
    // The count is what the device returned, 24 bytes, and not the 96 bytes of room offered.
    EXPECT_EQ(transferred, 24u);
    EXPECT_EQ(status, 2);
    // 0x81 is the success code 0x01 with the flag 0x80 added because sense came along. Code that
    // compares the SRB status must allow for that bit.
    EXPECT_EQ(srbStatus, 0x81) << "the sense comes flagged valid";
    EXPECT_EQ(senseLength, 18u);
    EXPECT_EQ(sense[12], 0x20);
    EXPECT_EQ(data[23], 0x31);
    const auto record = srb->records().at(0);
    // The size covers the request and its one scatter-gather element. The data-less command
    // further down has no element and is 56 bytes, so an element accounts for 12.
    EXPECT_EQ(record.count, 68u);
    EXPECT_EQ(record.flags, 0x40u);
    EXPECT_EQ(record.sgCount, 1u);
    EXPECT_EQ(record.sgLength, 96u);
    EXPECT_EQ(record.channel, 0u);
    EXPECT_EQ(record.id, 1u);
    EXPECT_EQ(record.cdbSize, 6u);
    EXPECT_EQ(record.timeout, 0u);

    // Without data there must be no scatter-gather element and no direction flag, and a null sense
    // buffer of size 0 is accepted.
    ASSERT_TRUE(SendQORSCSIPassthrough(node, 0, 1, 0, 6, cdb, transferred, nullptr, 0, TransferNone, senseLength,
                                       nullptr, 0, status, srbStatus));
    EXPECT_EQ(srb->records().at(1).count, 56u);
    EXPECT_EQ(srb->records().at(1).sgCount, 0u);
    EXPECT_EQ(srb->records().at(1).flags, 0u);
}

TEST_F(AacPath, ARawSrbYieldsTheDevicesSenseNeverTheReplysPadding)
{
    // The device's sense against the reply's 30-byte area: a size past the
    // area yields the area, and the caller's bytes after it stay as they were.
    const std::pair<size_t, uint32_t> rows[] = {{18, 18}, {30, 30}, {31, 30}, {32, 30}, {40, 30}};
    for (const auto& [returned, copied] : rows) {
        // The init-capture makes a copy because a structured binding cannot be captured by name
        // before C++20. Each round replaces the handler of the round before for the same opcode.
        controller->on(0x03, [returned = returned](const Sim::ScsiExchange&) {
            Sim::ScsiAnswer answer;
            answer.status = 2;
            answer.sense = Sim::fixedSense(0x05, 0x24, 0x00);
            // The fixed sense is 18 bytes long, and resize extends it with 0x99. This filler
            // differs from the 0x55 in the caller's buffer, so a copied byte can be told from an
            // untouched one.
            answer.sense.resize(returned, 0x99);
            return answer;
        });
        OpenDeviceNode node(std::string("/dev/aac0"), false);
        unsigned char cdb[6] = {0x03, 0, 0, 0, 64, 0};
        unsigned char sense[64];
        std::memset(sense, 0x55, sizeof sense);
        uint32_t transferred = 0, senseLength = 0;
        uint8_t status = 0, srbStatus = 0;
        ASSERT_TRUE(SendQORSCSIPassthrough(node, 0, 1, 0, 6, cdb, transferred, nullptr, 0, TransferNone, senseLength,
                                           sense, sizeof sense, status, srbStatus));
        EXPECT_EQ(senseLength, copied) << returned;
        EXPECT_EQ(sense[12], 0x24) << returned;
        // With 18 bytes the last one copied is the sense's own zero at index 17. With 40 returned,
        // 30 are copied, so index 29 holds the filler 0x99 and index 30 still holds 0x55.
        EXPECT_EQ(sense[copied - 1], copied > 18 ? 0x99 : 0x00) << returned;
        EXPECT_EQ(sense[copied], 0x55) << returned;
        // Index 31 lies past the 30-byte area in every row. It would turn 0x99 in the rows of 32
        // and 40 if the device's own length were used for the copy.
        EXPECT_EQ(sense[31], 0x55) << returned;
    }
}

TEST_F(AacPath, RefusedAndFailedSrbs)
{
    OpenDeviceNode node(std::string("/dev/aac0"), false);
    // The array is longer than the 17 bytes claimed below, so the length check is tested without a
    // read past the end of the array.
    unsigned char cdb[20] = {0x00};
    unsigned char data[8] = {};
    uint32_t transferred = 0, senseLength = 0;
    uint8_t status = 0, srbStatus = 0;
    unsigned int error = 0;
    // Three requests are refused before anything is sent: a CDB longer than 16 bytes, a data
    // length without a buffer, and a two-way transfer with a buffer but no length. The empty
    // record list afterwards proves that none reached the adapter.
    EXPECT_FALSE(SendQORSCSIPassthrough(node, 0, 1, 0, 17, cdb, transferred, data, 8, TransferIn, senseLength,
                                        nullptr, 0, status, srbStatus, &error));
    EXPECT_FALSE(SendQORSCSIPassthrough(node, 0, 1, 0, 6, cdb, transferred, nullptr, 8, TransferOut, senseLength,
                                        nullptr, 0, status, srbStatus, &error));
    EXPECT_FALSE(SendQORSCSIPassthrough(node, 0, 1, 0, 6, cdb, transferred, data, 0, TransferInOut, senseLength,
                                        nullptr, 0, status, srbStatus, &error));
    EXPECT_TRUE(srb->records().empty());

    LogCapture log(32);
    // Here the ioctl itself works and the firmware reports a failure, which must still make the
    // call fail. The next step fails the ioctl instead, and the two are told apart by their log
    // lines.
    srb->firmwareStatus = 3;
    EXPECT_FALSE(SendQORSCSIPassthrough(node, 0, 1, 0, 6, cdb, transferred, nullptr, 0, TransferNone, senseLength,
                                        nullptr, 0, status, srbStatus, &error));
    EXPECT_TRUE(log.has("SCSI command not sent, Firmware Status: 3"));
    adapter->failIoctl(Sim::Aac::SendRawSrb, ENOTTY, 1);
    EXPECT_FALSE(SendQORSCSIPassthrough(node, 0, 1, 0, 6, cdb, transferred, nullptr, 0, TransferNone, senseLength,
                                        nullptr, 0, status, srbStatus, &error));
    EXPECT_TRUE(log.has("ioctl FSACTL_SEND_RAW_SRB not implemented by driver"));
    // The optional last argument receives the errno of the failed ioctl.
    EXPECT_EQ(error, static_cast<unsigned int>(ENOTTY));
}

TEST_F(AacPath, ScsiAndBmicCommandsOnTheControllerGoAsRawSrbs)
{
    controller->on(0x26, [](const Sim::ScsiExchange& exchange) {
        Sim::ScsiAnswer answer;
        answer.dataIn.assign(exchange.dataInLength, 0x66);
        return answer;
    });
    std::vector<unsigned char> data(512);
    BMICRequest bmic;
    bmic.transfer = TransferIn;
    bmic.opcode = 0x11;
    bmic.data = data.data();
    bmic.dataLength = 512;
    ASSERT_TRUE(SendBMICCommand(controllerHandle(), bmic));
    EXPECT_EQ(data[0], 0x66);
    // A BMIC read becomes a ten-byte CDB: 0x26, the opcode 0x11 in byte 6, and the length in bytes
    // 7 and 8, high byte first. 512 is 0x0200, hence 0x02, 0x00.
    EXPECT_EQ(controller->exchanges().at(0).cdb, (std::vector<uint8_t>{0x26, 0, 0, 0, 0, 0, 0x11, 0x02, 0x00, 0}));
    EXPECT_EQ(controller->exchanges().at(0).via, "srb");

    unsigned char cdb[6] = {0x00};
    SCSIRequest request;
    request.transfer = TransferNone;
    request.cdb = cdb;
    request.cdbLength = 6;
    // The stale 5 shows that a successful send writes the command status and does not merely leave
    // it alone.
    request.commandStatus = 5;
    ASSERT_TRUE(SendSCSICommand(controllerHandle(), request));
    EXPECT_EQ(request.commandStatus, 0);
    adapter->failIoctl(Sim::Aac::SendRawSrb, EBUSY, 1);
    EXPECT_FALSE(SendSCSICommand(controllerHandle(), request));
    EXPECT_EQ(request.lowLevelError, static_cast<uint32_t>(EBUSY)); // not delivered
    // The node and the adapter kind are right, but a CSMI address is not served on this path, so
    // the command fails on its address alone.
    const std::string other = handleWith({{4, "/dev/aac0"}, {20, "1"}, {21, "CSMI:1:00"}});
    EXPECT_FALSE(SendSCSICommand(other, request));
}

// The SRB status reaches the request's command status, in the words every
// other path uses: a write the SRB ended early is an under-run with the
// bytes it moved, a failed SRB is no success.
TEST_F(AacPath, TheSrbStatusBecomesTheCommandStatus)
{
    // The default answer is a plain success. The differing outcomes below thus come from the SRB
    // status queued for each round and not from the device.
    controller->on(0x3B, [](const Sim::ScsiExchange&) { return Sim::ScsiAnswer(); });
    unsigned char cdb[10] = {0x3B, 0x07};
    std::vector<unsigned char> data(512, 0x5A);
    struct Case {
        uint32_t srbStatus;
        uint16_t commandStatus;
        uint32_t moved;
    } cases[] = {
        {0x01, 0, 512},    // success: every byte
        {0x12, 2, 0},      // ended early: an under-run, nothing moved
        {0x08, 7, 0},      // no device: the device was not reached
        {0x84, 6, 512},    // an error without a device status, sense flag set
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.srbStatus);
        // Success is what the model reports by itself, so nothing is queued for it.
        if (c.srbStatus != 1)
            srb->pendingSrbStatus.push_back(c.srbStatus);
        SCSIRequest request;
        request.transfer = TransferOut;
        request.cdb = cdb;
        request.cdbLength = 10;
        request.data = data.data();
        // The length is both input and output: the send overwrites it with the bytes moved. The
        // request is therefore built anew in each round.
        request.dataLength = 512;
        request.commandStatus = 5;
        // The send returns true in all four cases, even for 0x08, where the device was not
        // reached. A caller has to look at commandStatus to learn the outcome.
        ASSERT_TRUE(SendSCSICommand(controllerHandle(), request));
        EXPECT_EQ(request.commandStatus, c.commandStatus);
        EXPECT_EQ(request.dataLength, c.moved);
    }
}

TEST_F(AacPath, CissAddressesTravelAsCsmiSspWrappedInABmicWrite)
{
    volume->on(0x28, [](const Sim::ScsiExchange&) {
        Sim::ScsiAnswer answer;
        answer.dataIn.assign(512, 0x5C);
        answer.status = 2;
        answer.sense = Sim::fixedSense(0x03, 0x11, 0x00);
        return answer;
    });
    const std::string drive = handleWith({{4, "/dev/aac0"}, {20, "1"}, {21, "CISS:0200004000000000"},
                                          {24, "SCSI:0:1:0"}, {23, "LOCAL_LOGICAL_DEVICE"}});
    std::vector<unsigned char> data(512);
    unsigned char sense[32] = {};
    unsigned char cdb[10] = {0x28, 0, 0, 0, 0, 0, 0, 0, 1, 0};
    SCSIRequest request;
    request.transfer = TransferIn;
    request.cdb = cdb;
    request.cdbLength = 10;
    request.data = data.data();
    request.dataLength = 512;
    request.sense = sense;
    request.senseLength = sizeof sense;
    ASSERT_TRUE(SendSCSICommand(drive, request));
    EXPECT_EQ(data[511], 0x5C);
    EXPECT_EQ(sense[2], 0x03);
    EXPECT_EQ(sense[18], 0x00); // the 18 bytes of the response, no more

    const auto record = srb->records().at(0);
    // Two addresses are in play. The SRB itself goes to target 1 from field 24, while the drive's
    // address from field 21 travels inside the buffer.
    EXPECT_EQ(record.id, 1u); // to the controller's virtual device
    EXPECT_EQ(record.flags, 0xC0u);
    // The data is preceded by 372 bytes of header and request. 512 + 372 is 884, or 0x0374, so CDB
    // bytes 7 and 8 are 0x03 and 0x74. The value has to stay a compile-time constant, or the
    // braces below would reject the narrowing to uint8_t.
    const uint32_t size = 512 + 372;
    EXPECT_EQ(record.cdb, (std::vector<uint8_t>{0x27, 0, 0, 0, 0, 0x18, 0x68, size >> 8, size & 0xFF, 0, 0, 0, 0, 0,
                                                 0, 0}));
    ASSERT_EQ(record.buffer.size(), size);
    const unsigned char* buffer = record.buffer.data();
    // The buffer starts with a 28-byte header whose own length field counts only what follows it:
    // 884 - 28 = 856. The 24 at offset 16 is the control code of the SSP pass-through; SMP uses
    // 23.
    EXPECT_EQ(Sim::le32At(buffer, 0), 28u);
    EXPECT_EQ(Sim::le32At(buffer, 12), 60u);
    EXPECT_EQ(Sim::le32At(buffer, 16), 24u);
    EXPECT_EQ(Sim::le32At(buffer, 24), size - 28);
    // The drive's address 02 00 00 40 starts at offset 40, the CDB length is at 48, the CDB itself
    // at 52 and the data length at 96.
    EXPECT_EQ(buffer[40], 0x02);
    EXPECT_EQ(buffer[43], 0x40);
    EXPECT_EQ(buffer[48], 10);
    EXPECT_EQ(buffer[52], 0x28);
    EXPECT_EQ(Sim::le32At(buffer, 68), 1u);
    EXPECT_EQ(Sim::le32At(buffer, 96), 512u);
    EXPECT_EQ(volume->exchanges().at(0).via, "srb-ssp");

    // The buffer size travels in 16 bits: what does not fit is refused.
    std::vector<unsigned char> large(65535 - 372 + 1);
    // The largest payload is 65535 - 372 = 65163 bytes. One byte more makes a total of 65536,
    // which would wrap to 0 in the 16-bit field. The refusal comes before the ioctl, as the
    // unchanged record count shows.
    request.data = large.data();
    request.dataLength = static_cast<uint32_t>(large.size());
    EXPECT_FALSE(SendSCSICommand(drive, request));
    EXPECT_EQ(srb->records().size(), 1u);
    request.dataLength = 65535 - 372;
    EXPECT_TRUE(SendSCSICommand(drive, request));
}

TEST_F(AacPath, SmpFramesToAnExpander)
{
    // Field 21 names target 9, yet the record goes to id 1: the controller in field 24 carries the
    // frame, and the expander is chosen by the SAS address in the request.
    const std::string expander = handleWith({{4, "/dev/aac0"}, {20, "1"}, {21, "SCSI:0:9:0"}, {24, "SCSI:0:1:0"},
                                             {23, "EXPANDER"}});
    ASSERT_TRUE(CanSendSMPCommand(expander));
    // The same buffer supplies the request bytes and receives the response. The 0xAB pattern marks
    // what was sent and shows how far the response wrote.
    std::vector<unsigned char> buffer(1100, 0xAB);
    SMPRequest request;
    request.phy = 2;
    request.port = 1;
    const Sim::Address8 address = Sim::sasAddress(0x500605B000000010ull);
    std::memcpy(request.sasAddress, address.data(), 8);
    request.frameType = 0x40;
    request.function = 0x00;
    request.requestLength = 1100; // more than the frame holds
    request.buffer = buffer.data();
    request.responseLength = 64;
    ASSERT_TRUE(SendSMPCommand(expander, request));
    // The header fields are input and output as well: the request frame type 0x40 comes back as
    // 0x41, the type of an SMP response.
    EXPECT_EQ(request.frameType, 0x41);
    EXPECT_EQ(request.function, 0x00);
    EXPECT_EQ(request.responseByte3, 0x1C);
    // The four header bytes of the response go to fields of the request, so the buffer starts at
    // response byte 4. The phy count, byte 9 of a REPORT GENERAL response, is therefore at index
    // 5.
    EXPECT_EQ(buffer[5], 12); // the phy count
    EXPECT_EQ(buffer[64], 0xAB); // no more than the room given

    const auto record = srb->records().at(0);
    EXPECT_EQ(record.id, 1u);
    EXPECT_EQ(record.cdb[5], 0x17);
    // Bytes 7 and 8 give 0x082C, or 2092: the 28-byte header plus the 2064 bytes that its length
    // field announces.
    EXPECT_EQ(record.cdb[7], 0x08);
    EXPECT_EQ(record.cdb[8], 0x2C);
    const unsigned char* sent = record.buffer.data();
    EXPECT_EQ(Sim::le32At(sent, 16), 23u);
    EXPECT_EQ(Sim::le32At(sent, 24), 2064u);
    EXPECT_EQ(sent[28], 2);
    EXPECT_EQ(sent[29], 1);
    EXPECT_EQ(sent[32], 0x50);
    // The length field keeps the 1100 asked for although the frame holds just 1016 request bytes.
    // The last one copied is at offset 48 + 1015, and the byte after it stays zero.
    EXPECT_EQ(Sim::le32At(sent, 40), 1100u);
    EXPECT_EQ(sent[48 + 1015], 0xAB);
    EXPECT_EQ(sent[48 + 1016], 0x00); // 1016 request bytes at most

    adapter->failIoctl(Sim::Aac::SendRawSrb, EIO, 1);
    EXPECT_FALSE(SendSMPCommand(expander, request));
    EXPECT_EQ(request.lowLevelError, static_cast<uint32_t>(EIO));
    // No node exists at this path, so the open fails and its errno reaches the caller in the same
    // field as an ioctl error.
    const std::string gone = handleWith({{4, "/dev/aac5"}, {20, "1"}, {23, "EXPANDER"}});
    EXPECT_FALSE(SendSMPCommand(gone, request));
    EXPECT_EQ(request.lowLevelError, static_cast<uint32_t>(ENOENT));

    const std::string bmic = handleWith({{4, "/dev/aac0"}, {20, "0"}, {23, "EXPANDER"}});
    EXPECT_FALSE(SendSMPCommand(bmic, request));
    EXPECT_EQ(srb->records().size(), 1u); // the failed ioctl never reached the firmware
}

TEST_F(AacPath, LogicalDriveBlocksAndTheLogicalLunReport)
{
    controller->on(0x26, [](const Sim::ScsiExchange&) {
        Sim::ScsiAnswer answer;
        answer.dataIn.assign(1024, 0x11);
        return answer;
    });
    const std::string drive = handleWith({{4, "/dev/aac0"}, {20, "1"}, {21, "CISS:0200004000000000"},
                                          {24, "SCSI:0:1:0"}});
    std::vector<unsigned char> data(1024);
    LogicalIORequest read;
    read.transfer = TransferIn;
    // This block number does not fit in 32 bits. Its low half is zero, and the 1 has to appear in
    // CDB byte 13, so a truncated address would show at once.
    read.lba = 0x100000000ull;
    read.data = data.data();
    read.dataLength = 1024;
    ASSERT_TRUE(SendLogicalIOCommand(drive, read));
    EXPECT_EQ(data[0], 0x11);
    EXPECT_EQ(controller->exchanges().at(0).cdb,
              (std::vector<uint8_t>{0x26, 0x02, 0, 0, 0, 0, 0x20, 0x00, 0x02, 0x00, 0, 0, 0, 0x01, 0, 0}));

    // The new handler replaces the one for 0x26 above. SendSCSICommand returns true for status 2
    // and leaves the judgement to its caller; the logical-drive call turns it into a failure.
    controller->on(0x26, [](const Sim::ScsiExchange&) {
        Sim::ScsiAnswer answer;
        answer.status = 2;
        return answer;
    });
    EXPECT_FALSE(SendLogicalIOCommand(drive, read)); // a status other than GOOD fails here

    Common::list<std::string> external;
    Interface::SysMod::Discovery::LocalLogicalDeviceMap local;
    Interface::SysMod::Discovery::DiscoverUnmaskedLogicalDevices(controllerHandle(), external, local);
    EXPECT_EQ(controller->exchanges().back().cdb[0], 0xC4);
}

// Adds the adapter's answers to the FIB requests and a raw table of handle fields, which
// GetSISAdapterInfo reads its node path from and writes its findings into.
class AacAdapterInfo : public AacPath {
protected:
    AacAdapterInfo()
    {
        // Bit 16 of the options announces the supplemental information. With the bit clear,
        // GetSISAdapterInfo gives up, as the failure test shows.
        adapter->model().options = 1u << 16;
        // The handler reads bus, target and lun through this when the request arrives. A test can
        // therefore change them after construction, up to the moment of the call.
        adapter->setFibHandler(Sim::Aac::RequestSupplementAdapterInfo, [this](Sim::Aac::Fib& fib) {
            fib.payload().u16(200, bus);
            fib.payload().u16(202, target);
            fib.payload().u16(204, lun);
        });
        table[4] = "/dev/aac0";
        table[13] = "old";
    }
    uint16_t bus = 0, target = 1, lun = 0;
    std::string table[HandleFieldCount];
};

TEST_F(AacAdapterInfo, TheVirtualDeviceAndDriverRevisionAreRead)
{
    ASSERT_TRUE(GetSISAdapterInfo(table));
    EXPECT_EQ(table[21], "SCSI:0:1:0");
    EXPECT_EQ(table[24], "SCSI:0:1:0");
    EXPECT_EQ(table[13], "1.2.0.50000\n");
    const auto fibs = adapter->requests();
    // The assertion stops the test before the indexing below. The requests have a fixed order:
    // 703, then 706, then the driver's revision check.
    ASSERT_GE(fibs.size(), 3u);
    EXPECT_EQ(fibs[0].command(), 703);
    EXPECT_EQ(fibs[1].command(), 706);
    EXPECT_EQ(fibs[2].ioctl, static_cast<unsigned long>(Sim::Aac::MiniportRevCheck));
}

TEST_F(AacAdapterInfo, FailuresAndAnAllZeroDevice)
{
    // A device of 0:0:0 makes the call fail, but the address field has been written by then. A
    // caller must go by the return value and not by a filled field 21.
    target = 0;
    EXPECT_FALSE(GetSISAdapterInfo(table));
    EXPECT_EQ(table[21], "SCSI:0:0:0");

    LogCapture log(8);
    // A failed revision check is logged and tolerated: the call still succeeds, and field 13 keeps
    // its earlier text.
    adapter->failIoctl(Sim::Aac::MiniportRevCheck, EINVAL, 1);
    target = 2;
    table[13] = "old";
    EXPECT_TRUE(GetSISAdapterInfo(table));
    EXPECT_EQ(table[13], "old");
    EXPECT_TRUE(log.has("Error calling Rev. Check IOCTL"));

    adapter->model().options = 0;
    EXPECT_FALSE(GetSISAdapterInfo(table));
    EXPECT_TRUE(log.has("Supplemental adapter info flag not found"));
    // The bit has to be set again, or the call would stop at the missing flag and the failing FIB
    // would not be tried.
    adapter->model().options = 1u << 16;
    adapter->failFib(706, EIO, 1);
    EXPECT_FALSE(GetSISAdapterInfo(table));
    EXPECT_TRUE(log.has("Error in supplemental adapter info FIB"));
    adapter->failFib(703, EIO, 1);
    EXPECT_FALSE(GetSISAdapterInfo(table));
    EXPECT_TRUE(log.has("SendFIB Failed"));
    table[4] = "/dev/aac7";
    EXPECT_FALSE(GetSISAdapterInfo(table));
    EXPECT_TRUE(log.has("Could not open device node"));
}

// Sets up three SCSI hosts, of which 0 and 2 belong to aacraid and 1 does not, and a driver list
// that gives aac the major 245. The node number is the count of aacraid hosts before the device's
// own, so host2 maps to /dev/aac1 and not to /dev/aac2.
class AacNodeName : public ::testing::Test {
protected:
    AacNodeName()
    {
        sim->addFile("/sys/class/scsi_host/host0/proc_name", "aacraid\n");
        sim->addFile("/sys/class/scsi_host/host1/proc_name", "ahci\n");
        sim->addFile("/sys/devices/pci/0000:05:00.0/host2/scsi_host/host2/proc_name", "aacraid\n");
        sim->addFile("/proc/devices", "Character devices:\n  1 mem\n245 aac\n251 bsg\n");
    }
    bool find(std::string& node)
    {
        FMDirectory directory(Platform::path("/sys/devices/pci/0000:05:00.0"));
        return GetAACNodeName(directory, node);
    }
    int mknods()
    {
        int count = 0;
        for (const auto& call : sim->calls())
            count += call.what == "mknod";
        return count;
    }
    Sim::Environment sim;
};

TEST_F(AacNodeName, AMissingNodeIsMadeWithTheAacMajorAndTheHostsBefore)
{
    std::string node;
    ASSERT_TRUE(find(node));
    EXPECT_EQ(node, "/dev/aac1"); // host0 is the one aacraid host before host2
    struct stat info;
    // lstat looks at the entry itself, so a symbolic link to a device would not pass for a node.
    ASSERT_EQ(Platform::current().lstat(Platform::path("/dev/aac1"), info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
    EXPECT_EQ(info.st_rdev, makedev(245, 1));
    EXPECT_EQ(mknods(), 1);
}

TEST_F(AacNodeName, OnlyACharacterNodeOfOursIsUsedOrRemade)
{
    struct Case {
        const char* what;
        dev_t existing;
        bool remade;
    } const cases[] = {{"right numbers", makedev(245, 1), false},
                       {"wrong minor", makedev(245, 0), true}, // would reach another controller
                       {"wrong major", makedev(10, 1), true}};
    for (const Case& c : cases) {
        // A new environment for each case keeps nodes and recorded calls of one case out of the
        // next. It leaves out the fixture's hosts, so the ones that matter are added again.
        Sim::Environment fresh;
        fresh->addFile("/sys/class/scsi_host/host0/proc_name", "aacraid\n");
        // The file serves to create the host2 directory, which is where the host number is found.
        fresh->addFile("/sys/devices/pci/0000:05:00.0/host2/x", "");
        fresh->addFile("/proc/devices", "245 aac\n");
        fresh->addNode("/dev/aac1", std::make_shared<Sim::Device>(), c.existing);
        std::string node;
        FMDirectory directory(Platform::path("/sys/devices/pci/0000:05:00.0"));
        EXPECT_TRUE(GetAACNodeName(directory, node)) << c.what;
        struct stat info;
        ASSERT_EQ(Platform::current().lstat(Platform::path("/dev/aac1"), info), 0);
        // All cases end with the right numbers, so this check alone cannot tell a kept node from a
        // remade one. The recorded unlink does that.
        EXPECT_EQ(info.st_rdev, makedev(245, 1)) << c.what;
        bool unlinked = false;
        for (const auto& call : fresh->calls())
            unlinked |= call.what == "unlink";
        EXPECT_EQ(unlinked, c.remade) << c.what;
    }
}

TEST_F(AacNodeName, AnythingElseAtThePathIsLeftAlone)
{
    LogCapture log(8);
    sim->addFile("/dev/aac1", "not a node");
    std::string node;
    EXPECT_FALSE(find(node));
    EXPECT_EQ(sim->readFile("/dev/aac1"), "not a node");
    EXPECT_TRUE(log.has("GetAACNodeName Bad Node:/dev/aac1, Major/Minor:245/1, cannot be used"));
    sim->removePath("/dev/aac1");
    // A symbolic link is refused just as a regular file is, and what it points to plays no part.
    // No mknod is issued for either.
    sim->addSymlink("/dev/aac1", "/etc/passwd");
    EXPECT_FALSE(find(node));
    EXPECT_TRUE(sim->exists("/dev/aac1"));
    EXPECT_EQ(mknods(), 0);
}

TEST_F(AacNodeName, WithoutAHostOrAMajorThereIsNoNode)
{
    LogCapture log(8);
    std::string node;
    // With no host directory the name stays empty. When only the major is missing, the name is
    // already filled in although the call fails, so a caller must check the result before using
    // the name.
    FMDirectory empty(Platform::path("/sys/devices"));
    EXPECT_FALSE(GetAACNodeName(empty, node));
    EXPECT_TRUE(node.empty());
    sim->addFile("/proc/devices", "Character devices:\n  1 mem\n");
    EXPECT_FALSE(find(node));
    EXPECT_EQ(node, "/dev/aac1"); // named before the major was looked for
    EXPECT_TRUE(log.has("GetAACNodeName device major number not found for aac driver"));
}

} // namespace
