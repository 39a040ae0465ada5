// NVMe admin commands to a drive (identify controller, health log) and the
// CSMI pause and resume of an adapter's background activity.
#pragma once

#include "common/containers/CopyPtr.h"
#include "transport/commands/CommandRequests.h"
#include "transport/commands/CommandTransports.h"
#include "transport/records/nvme/NvmeHealthLogLayout.h"
#include "transport/records/nvme/NvmeIdentifyControllerLayout.h"
#include "transport/records/nvme/NvmeIdentifyNamespaceLayout.h"


class NVMECommand {
public:
    NVMECommand() = default;
    virtual ~NVMECommand() = default;
    void SetTimeout(const unsigned int& seconds) { m_timeout = seconds; }
    Interface::SysMod::Command::NVMERequest& Request() { return m_request; }
    // Sends once; the post-processing runs only after a good send.
    bool operator()(NVMEDevice& device);
    // The bytes the last send delivered: the whole transfer after a good
    // send (an admin command moves all of it or fails), none otherwise.
    std::size_t delivered() const { return m_delivered; }
    virtual void PostProcessCommand() {}
    virtual bool sendCommand(NVMEDevice& device) { return device.sendNVMECommand(*this); }

protected:
    // Fills `payload` with 55h and points the admin command and the request
    // at it.
    void prepare(unsigned char* payload, unsigned length, unsigned char opcode, unsigned namespaceId,
                 unsigned dword10);

private:
    Interface::SysMod::Command::NVMERequest m_request;
    unsigned m_timeout = 0;
    std::size_t m_delivered = 0;
};

class NVMEIdentifyController : public NVMECommand {
public:
    static constexpr unsigned Length = StructureLayouts::NvmeLayout::IdentifyController::RecordSize;
    NVMEIdentifyController();
    NVMEIdentifyController(const NVMEIdentifyController&) = delete;
    NVMEIdentifyController& operator=(const NVMEIdentifyController&) = delete;
    const unsigned char* payload() const { return m_payload.bytes(); }
    // The identification texts of the bytes delivered.
    StructureLayouts::NvmeLayout::IdentifyController::Identity identity() const
    {
        return StructureLayouts::NvmeLayout::IdentifyController::read(m_payload.bytes(), delivered());
    }

private:
    Common::copy_ptr<unsigned char> m_payload{Length};
};

// The data structure of one namespace (CNS 00h): its size and the length of
// the blocks of its current format.
class NVMEIdentifyNamespace : public NVMECommand {
public:
    static constexpr unsigned Length = StructureLayouts::NvmeLayout::IdentifyNamespace::RecordSize;
    explicit NVMEIdentifyNamespace(unsigned namespaceId);
    NVMEIdentifyNamespace(const NVMEIdentifyNamespace&) = delete;
    NVMEIdentifyNamespace& operator=(const NVMEIdentifyNamespace&) = delete;
    const unsigned char* payload() const { return m_payload.bytes(); }
    // The namespace size in blocks and the block length in bytes of the
    // format in use, of the bytes delivered; false, changing neither, for
    // an inactive namespace (size 0) and for a format index or block
    // length the structure cannot hold.
    bool capacity(uint64_t& blocks, uint32_t& blockLength) const;

private:
    Common::copy_ptr<unsigned char> m_payload{Length};
};

// The SMART / health information log page of all namespaces.
class NVMEGetLogPage : public NVMECommand {
public:
    static constexpr unsigned Length = StructureLayouts::NvmeLayout::HealthLog::RecordSize;
    NVMEGetLogPage();
    NVMEGetLogPage(const NVMEGetLogPage&) = delete;
    NVMEGetLogPage& operator=(const NVMEGetLogPage&) = delete;
    const unsigned char* payload() const { return m_payload.bytes(); }
    // The health information of the bytes delivered.
    StructureLayouts::NvmeLayout::HealthLog::Health health() const
    {
        return StructureLayouts::NvmeLayout::HealthLog::read(m_payload.bytes(), delivered());
    }

private:
    Common::copy_ptr<unsigned char> m_payload{Length};
};

class CSMICommand {
public:
    virtual ~CSMICommand() = default;
    bool operator()(CSMIDevice& device);
    virtual bool sendCommand(CSMIDevice& device, Interface::SysMod::Command::CSMIRequest& request) = 0;
};

class CSMIPauseResumeActivity : public CSMICommand {
public:
    explicit CSMIPauseResumeActivity(bool pause) : m_pause(pause) {}
    bool sendCommand(CSMIDevice& device, Interface::SysMod::Command::CSMIRequest& request) override;

private:
    bool m_pause;
};
