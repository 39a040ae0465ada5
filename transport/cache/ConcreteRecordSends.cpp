// The record-taking sends of the concrete transports: each hands the
// record's request, with the record's cache flags, to the request send.
#include "transport/commands/ATACommand.h"
#include "transport/cache/ConcreteTransports.h"
#include "transport/commands/LogicalIOCommand.h"
#include "transport/commands/NVMECommand.h"
#include "transport/commands/SMPCommand.h"
#include "transport/scsi/ScsiCommand.h"

bool ConcreteSCSIDevice::sendSCSICommand(ScsiCommand& command) const
{
    return sendSCSIRequest(command.Request(), command.PassThrough(), command.NoCache());
}

bool ConcreteSCSIDevice::sendSMPCommand(SMPCommand& command) const { return sendSMPRequest(command.Request()); }

bool ConcreteATADevice::sendATACommand(ATACommand& command) const
{
    return sendATARequest(command.Request(), command.PassThrough(), command.NoCache());
}

bool ConcreteNVMEDevice::sendNVMECommand(NVMECommand& command) const { return sendNVMERequest(command.Request()); }

bool ConcreteLogicalIODevice::sendLogicalIOCommand(LogicalIOCommand& command) const
{
    return sendLogicalIORequest(command.Request());
}
