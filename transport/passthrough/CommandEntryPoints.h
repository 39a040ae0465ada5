// The entry points of the command paths: each takes a device handle and a
// request, opens the node the handle names, dispatches and closes it again.
#pragma once

#include "transport/commands/CommandRequests.h"

#include <string>

namespace Interface {
namespace SysMod {
namespace Command {

bool SendBMICCommand(const std::string& handle, BMICRequest& request);
bool SendSCSICommand(const std::string& handle, SCSIRequest& request);
bool SendATACommand(const std::string& handle, ATARequest& request);
bool SendNVMECommand(const std::string& handle, NVMERequest& request);
bool SendCSMICommand(const std::string& handle, CSMIRequest& request);
bool SendSMPCommand(const std::string& handle, SMPRequest& request);
bool SendLogicalIOCommand(const std::string& handle, LogicalIORequest& request);

// Adapter kind 1 and device type "EXPANDER".
bool CanSendSMPCommand(const std::string& handle);
// Asks the driver to register a new logical disk.
bool SendRegNewDiskMessage(const std::string& handle);

} // namespace Command
} // namespace SysMod
} // namespace Interface
