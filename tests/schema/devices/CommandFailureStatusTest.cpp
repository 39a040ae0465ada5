// A failed command's status in an operation's return: whatever the status
// description table says for its command status, a command that failed
// never leaves "ATTR_VALUE_STATUS_SUCCESS" behind.
#include "schema/devices/DeviceCommandReturn.h"

#include <gtest/gtest.h>

namespace {

// A command that reached the device and failed with the given words.
struct FailedCommand : SCSIStatus {
    FailedCommand(unsigned short commandStatus, unsigned char scsiStatus)
    {
        m_reached = true;
        m_commandStatus = commandStatus;
        m_scsiStatus = scsiStatus;
        m_senseKey = 5;
        m_asc = 0x24;
    }
    template <class Transport>
    bool operator()(Transport&)
    {
        return false;
    }
};

TEST(CommandFailureStatus, AFailedCommandNeverPublishesSuccess)
{
    struct Case {
        unsigned short commandStatus;
        unsigned char scsiStatus;
    };
    for (const Case& c : {Case{2, 2}, Case{3, 2}, Case{0, 2}, Case{4, 2}}) {
        SCOPED_TRACE(c.commandStatus);
        FailedCommand command(c.commandStatus, c.scsiStatus);
        Core::OperationReturn result;
        int transport = 0;
        EXPECT_FALSE(DeviceCommandReturn::executeCommand(command, transport, result));
        EXPECT_FALSE(result);
        EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", result.getValueFor("ATTR_NAME_STATUS"));
        EXPECT_EQ(std::to_string(c.commandStatus), result.getValueFor("ATTR_NAME_SCSI_COMMAND_STATUS"));
        EXPECT_EQ("2", result.getValueFor("ATTR_NAME_SCSI_STATUS"));
        EXPECT_EQ("36", result.getValueFor("ATTR_NAME_SCSI_ASC"));
    }
}

} // namespace
