// The abstract command transports that device classes mix in beside
// BMICDevice: one per command family. The command records run on them.
#pragma once

#include "transport/commands/CommandRequests.h"

#include <cstddef>

class ScsiCommand;
class SMPCommand;
class ATACommand;
class NVMECommand;
class LogicalIOCommand;

class SCSIDevice {
public:
    virtual bool sendSCSICommand(ScsiCommand& command) const = 0;
    virtual std::size_t bufferSizeLimit() const = 0;
    virtual bool rescanScsiBus() const = 0;
    virtual ~SCSIDevice() = default;
    virtual bool CanSendSMPCommand() const = 0;
    virtual bool sendSMPCommand(SMPCommand& command) const = 0;
};

class ATADevice {
public:
    virtual bool sendATACommand(ATACommand& command) const = 0;
    virtual ~ATADevice() = default;
};

class NVMEDevice {
public:
    virtual bool sendNVMECommand(NVMECommand& command) const = 0;
    virtual ~NVMEDevice() = default;
};

class CSMIDevice {
public:
    virtual bool sendCSMICommand(Interface::SysMod::Command::CSMIRequest& request) const = 0;
    virtual ~CSMIDevice() = default;
};

class LogicalIODevice {
public:
    virtual bool sendLogicalIOCommand(LogicalIOCommand& command) const = 0;
    virtual ~LogicalIODevice() = default;
};
