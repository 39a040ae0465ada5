// The transports bound to one operating-system device by its handle, for
// the SCSI, ATA, NVMe, CSMI and logical-I/O families. Each sends a
// request with the handle, times it for the profile, and answers the
// family's result rule. The SCSI, ATA, NVMe and logical-I/O ones send the
// request of a command record; the operations that take the record itself
// (their CommandTransports.h interface) come with those records.
#pragma once

#include "transport/commands/CommandRequests.h"
#include "transport/commands/CommandTransports.h"

#include <cstddef>
#include <string>

// The sends of SCSI requests (through the command cache) and SMP frames.
class ConcreteSCSIDevice : public SCSIDevice {
public:
    explicit ConcreteSCSIDevice(const std::string& handle) : m_handle(handle) {}
    std::string handle() const { return m_handle; }
    void UpdateHandle(const std::string& handle) { m_handle = handle; }

    // True when sent and ended with SCSI status 0.
    bool sendSCSIRequest(Interface::SysMod::Command::SCSIRequest& request, bool passThrough, bool noCache) const;
    bool sendSMPRequest(Interface::SysMod::Command::SMPRequest& request) const;
    bool CanSendSMPCommand() const override;
    // Asks the driver to register new logical disks.
    bool rescanScsiBus() const override;
    // No limit is known: 0.
    std::size_t bufferSizeLimit() const override { return 0; }
    // The record's request with its cache flags.
    bool sendSCSICommand(ScsiCommand& command) const override;
    bool sendSMPCommand(SMPCommand& command) const override;

private:
    std::string m_handle;
};

class ConcreteATADevice : public ATADevice {
public:
    explicit ConcreteATADevice(const std::string& handle) : m_handle(handle) {}
    std::string Handle() const { return m_handle; }
    void UpdateHandle(const std::string& handle) { m_handle = handle; }
    bool sendATARequest(Interface::SysMod::Command::ATARequest& request, bool passThrough, bool noCache) const;
    bool sendATACommand(ATACommand& command) const override;

private:
    std::string m_handle;
};

class ConcreteNVMEDevice : public NVMEDevice {
public:
    explicit ConcreteNVMEDevice(const std::string& handle) : m_handle(handle) {}
    std::string Handle() const { return m_handle; }
    void UpdateHandle(const std::string& handle) { m_handle = handle; }
    bool sendNVMERequest(Interface::SysMod::Command::NVMERequest& request) const;
    bool sendNVMECommand(NVMECommand& command) const override;

private:
    std::string m_handle;
};

class ConcreteLogicalIODevice : public LogicalIODevice {
public:
    explicit ConcreteLogicalIODevice(const std::string& handle) : m_handle(handle) {}
    std::string handle() const { return m_handle; }
    // True when sent and its status is 0.
    bool sendLogicalIORequest(Interface::SysMod::Command::LogicalIORequest& request) const;
    bool sendLogicalIOCommand(LogicalIOCommand& command) const override;

private:
    std::string m_handle;
};

class ConcreteCSMIDevice : public CSMIDevice {
public:
    explicit ConcreteCSMIDevice(const std::string& handle) : m_handle(handle) {}
    std::string CSMIHandle() const { return m_handle; }
    bool sendCSMICommand(Interface::SysMod::Command::CSMIRequest& request) const override;

private:
    std::string m_handle;
};
