// The command log: one begin and one end line for every BMIC, SCSI, CISS
// pass-through and CSMI pass-through command, written to the debug log when
// it has somewhere to write. Callers ask CheckCommandLogActive() first.
#pragma once

#include "transport/commands/CommandRequests.h"

#include <string>

namespace Core {
namespace SysMod {

bool CheckCommandLogActive();

void BeginLogBMICCommand(Interface::SysMod::Command::BMICRequest* request);
void EndLogBMICCommand(bool result, Interface::SysMod::Command::BMICRequest* request, int unused);
void BeginLogSCSICommand(Interface::SysMod::Command::SCSIRequest* request);
void EndLogSCSICommand(bool result, Interface::SysMod::Command::SCSIRequest* request);
void BeginLogPTSCSICommand(Interface::SysMod::Command::EnTransferType transfer, const unsigned char* cdb,
                           unsigned char cdbLength, uint32_t dataLength, uint32_t senseLength);
void EndLogPTSCSICommand(bool result, const unsigned char* cdb, unsigned char cdbLength, uint32_t dataLength,
                         uint32_t lowLevelCode);
void BeginLogPTCSMICommand(unsigned char phy, const unsigned char* sasAddress,
                           Interface::SysMod::Command::EnTransferType transfer, const unsigned char* cdb,
                           unsigned char cdbLength, uint32_t dataLength, uint32_t senseLength);
void EndLogPTCSMICommand(bool result, const unsigned char* cdb, unsigned char cdbLength, uint32_t dataLength,
                         unsigned char scsiStatus, uint32_t lowLevelCode);

// The log word of a transfer type: "In", "Out", "InOut", "None"; "" else.
const char* transferWord(Interface::SysMod::Command::EnTransferType transfer);

} // namespace SysMod
} // namespace Core
