// The sends between the transports and the operating-system layer for the
// command families the command cache does not see; each answers the
// operating-system layer's result unchanged.
#pragma once

#include "transport/commands/CommandRequests.h"

#include <string>

bool ProcessATACommand(const std::string& handle, Interface::SysMod::Command::ATARequest& request, bool passThrough,
                       bool noCache);
bool ProcessCSMICommand(const std::string& handle, Interface::SysMod::Command::CSMIRequest& request);
bool ProcessNVMECommand(const std::string& handle, Interface::SysMod::Command::NVMERequest& request);
bool ProcessSMPCommand(const std::string& handle, Interface::SysMod::Command::SMPRequest& request);
bool ProcessLogicalIOCommand(const std::string& handle, Interface::SysMod::Command::LogicalIORequest& request);
bool ProcessRegNewDisk(const std::string& handle);
