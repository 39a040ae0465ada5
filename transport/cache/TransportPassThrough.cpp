#include "transport/cache/TransportPassThrough.h"

#include "transport/passthrough/CommandEntryPoints.h"

using namespace Interface::SysMod::Command;

bool ProcessATACommand(const std::string& handle, ATARequest& request, bool, bool)
{
    return SendATACommand(handle, request);
}

bool ProcessCSMICommand(const std::string& handle, CSMIRequest& request) { return SendCSMICommand(handle, request); }

bool ProcessNVMECommand(const std::string& handle, NVMERequest& request) { return SendNVMECommand(handle, request); }

bool ProcessSMPCommand(const std::string& handle, SMPRequest& request) { return SendSMPCommand(handle, request); }

bool ProcessLogicalIOCommand(const std::string& handle, LogicalIORequest& request)
{
    return SendLogicalIOCommand(handle, request);
}

bool ProcessRegNewDisk(const std::string& handle) { return SendRegNewDiskMessage(handle); }
