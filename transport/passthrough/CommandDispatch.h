// The dispatch of one request on an opened node: the path is chosen by the
// handle's adapter kind (AdapterKind) and address (Address).
#pragma once

#include "transport/commands/CommandRequests.h"
#include "transport/handles/DeviceHandleFields.h"
#include "transport/passthrough/OpenDeviceNode.h"

#include <string>

namespace Core {
namespace SysMod {

using PropertyTable = std::string[HandleFieldCount];

bool SendBMICCommandEx(OpenDeviceNode& node, PropertyTable& table, Interface::SysMod::Command::BMICRequest& request);
bool SendSCSICommandEx(OpenDeviceNode& node, PropertyTable& table, Interface::SysMod::Command::SCSIRequest& request);
bool SendATACommandEx(OpenDeviceNode& node, PropertyTable& table, Interface::SysMod::Command::ATARequest& request);
bool SendNVMECommandEx(OpenDeviceNode& node, PropertyTable& table, Interface::SysMod::Command::NVMERequest& request);
bool SendCSMICommandEx(OpenDeviceNode& node, PropertyTable& table, Interface::SysMod::Command::CSMIRequest& request);
bool SendSMPCommandEx(OpenDeviceNode& node, PropertyTable& table, Interface::SysMod::Command::SMPRequest& request);
bool SendLogicalIOCommandEx(OpenDeviceNode& node, PropertyTable& table,
                            Interface::SysMod::Command::LogicalIORequest& request);

} // namespace SysMod
} // namespace Core
