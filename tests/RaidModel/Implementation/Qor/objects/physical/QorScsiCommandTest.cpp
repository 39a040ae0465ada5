// The ready SCSI request the back end sends through the device framework:
// the request it carries, and the whole exchange judged.
#include "RaidModel/Implementation/Qor/objects/physical/QorScsiCommand.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

namespace {

// Stands in for the drive: it notes what the command looked like on arrival, then writes the
// configured outcome into the command's own request, where sendCommand finds it after the call
// returns.
class RecordingDevice : public SCSIDevice {
public:
    bool sendSCSICommand(ScsiCommand& command) const override
    {
        seenTimeout = command.Timeout();
        seenNoCache = command.NoCache();
        seenPassThrough = command.PassThrough();
        seenCdbLength = command.Request().cdbLength;
        command.Request().scsiStatus = answerStatus;
        command.Request().commandStatus = answerCommandStatus;
        command.Request().lowLevelError = answerError;
        // A negative value leaves dataLength as requested, meaning that the full amount moved.
        // Zero is a real answer and overwrites it.
        if (answerMoved >= 0)
            command.Request().dataLength = static_cast<uint32_t>(answerMoved);
        return processed;
    }
    std::size_t bufferSizeLimit() const override { return 65536; }
    bool rescanScsiBus() const override { return false; }
    bool CanSendSMPCommand() const override { return false; }
    bool sendSMPCommand(SMPCommand&) const override { return false; }

    // Returned whatever the status fields say, so a test can fail the call itself while the
    // statuses stay good.
    bool processed = true;
    uint8_t answerStatus = 0;
    uint16_t answerCommandStatus = 0;
    uint32_t answerError = 0;
    int answerMoved = -1; // the bytes moved, when not every byte asked
    // Mutable because the send method is const. The two flags start as true, so a later false
    // proves that the device was really called with them cleared.
    mutable unsigned seenTimeout = 0;
    mutable bool seenNoCache = true;
    mutable bool seenPassThrough = true;
    mutable unsigned seenCdbLength = 0;
};

TEST(QorScsiCommand, SendsTheRequestAndAcceptsOnlyGoodStatus)
{
    unsigned char cdb[6] = {0x12, 0, 0, 0, 36, 0};
    unsigned char data[36] = {};
    Interface::SysMod::Command::SCSIRequest request;
    request.timeout = 5;
    request.cdb = cdb;
    request.cdbLength = 6;
    request.data = data;
    request.dataLength = sizeof(data);
    QorScsiCommand command;
    // Both flags are raised before setRequest, yet the device must see them false: a ready request
    // goes out without them even if the caller set them earlier.
    command.NoCache(true);
    command.PassThrough(true);
    command.setRequest(request);
    // The request asked for 5, but the command reports 60, so the caller's timeout is not passed
    // on unchanged.
    EXPECT_EQ(command.Timeout(), 60u);
    // The same pointer comes back, not a copy, so the caller's CDB array has to stay alive until
    // the command has been sent.
    EXPECT_EQ(command.Request().cdb, cdb);
    EXPECT_EQ(command.Request().dataLength, 36u);

    RecordingDevice device;
    EXPECT_TRUE(command.sendCommand(device));
    EXPECT_EQ(device.seenCdbLength, 6u);
    EXPECT_FALSE(device.seenNoCache);
    EXPECT_FALSE(device.seenPassThrough);
    device.answerStatus = 2;
    EXPECT_FALSE(command.sendCommand(device));
    // Status is put back to 0 so that the refusal that follows can come from the device's false
    // return alone.
    device.answerStatus = 0;
    device.processed = false;
    EXPECT_FALSE(command.sendCommand(device));
}

// The statuses beside the target's count too: the path's own command
// status, an error below it, and a write that moved part of its data.
TEST(QorScsiCommand, TheWholeExchangeIsJudged)
{
    // The target's status stays 0 in these rows, so the verdict rests on the other fields. Command
    // status 2 with a short count is fine for a read (20 of 36 bytes) but not for a write (18 of
    // 36), while 4, 7 or a low-level error fails the exchange.
    struct Case {
        const char* what;
        Interface::SysMod::Command::EnTransferType transfer;
        uint16_t commandStatus;
        uint32_t error;
        int moved;
        bool good;
    } const cases[] = {
        {"read whole", Interface::SysMod::Command::TransferIn, 0, 0, -1, true},
        {"read in part", Interface::SysMod::Command::TransferIn, 2, 0, 20, true},
        {"invalid command", Interface::SysMod::Command::TransferIn, 4, 0, -1, false},
        {"connection lost", Interface::SysMod::Command::TransferIn, 7, 0, 0, false},
        {"not delivered", Interface::SysMod::Command::TransferIn, 0, 5, -1, false},
        {"write in part", Interface::SysMod::Command::TransferOut, 2, 0, 18, false},
        {"write whole", Interface::SysMod::Command::TransferOut, 0, 0, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        unsigned char cdb[6] = {0x12, 0, 0, 0, 36, 0};
        unsigned char data[36] = {};
        Interface::SysMod::Command::SCSIRequest request;
        request.transfer = c.transfer;
        request.cdb = cdb;
        request.cdbLength = 6;
        request.data = data;
        request.dataLength = sizeof(data);
        // A new command and device for each row, because the device's answer overwrites dataLength
        // and the statuses in the request the command holds.
        QorScsiCommand command;
        command.setRequest(request);
        RecordingDevice device;
        device.answerCommandStatus = c.commandStatus;
        device.answerError = c.error;
        device.answerMoved = c.moved;
        EXPECT_EQ(command.sendCommand(device), c.good);
    }
}

} // namespace
