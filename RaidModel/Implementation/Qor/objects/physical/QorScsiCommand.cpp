#include "RaidModel/Implementation/Qor/objects/physical/QorScsiCommand.h"

void QorScsiCommand::setRequest(Interface::SysMod::Command::SCSIRequest& request)
{
    Request() = request;
    NoCache(false);
    PassThrough(false);
    SetTimeout(TimeoutSeconds);
}

bool QorScsiCommand::sendCommand(SCSIDevice& device)
{
    return ScsiCommand::sendCommand(device);
}
