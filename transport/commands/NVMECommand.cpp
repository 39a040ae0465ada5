#include "transport/commands/NVMECommand.h"

#include "transport/records/nvme/NvmeAdminOpcodes.h"

#include <cstring>

using namespace Interface::SysMod::Command;

bool NVMECommand::operator()(NVMEDevice& device)
{
    m_request.timeout = m_timeout;
    m_delivered = 0;
    const bool sent = sendCommand(device);
    if (sent) {
        m_delivered = m_request.dataLength;
        PostProcessCommand();
    }
    return sent;
}

void NVMECommand::prepare(unsigned char* payload, unsigned length, unsigned char opcode, unsigned namespaceId,
                          unsigned dword10)
{
    std::memset(payload, 0x55, length);
    m_request.transfer = TransferIn;
    m_request.command.opcode = opcode;
    m_request.command.nsid = namespaceId;
    m_request.command.cdw10 = dword10;
    m_request.command.addr = reinterpret_cast<uintptr_t>(payload);
    m_request.command.data_len = length;
    m_request.data = payload;
    m_request.dataLength = length;
}

namespace Nvme = StructureLayouts::NvmeLayout;

NVMEIdentifyController::NVMEIdentifyController()
{
    prepare(m_payload.bytes(), Length, Nvme::IdentifyOpcode, 0, Nvme::IdentifyController::Cns);
}

NVMEIdentifyNamespace::NVMEIdentifyNamespace(unsigned namespaceId)
{
    prepare(m_payload.bytes(), Length, Nvme::IdentifyOpcode, namespaceId, Nvme::IdentifyNamespace::Cns);
}

bool NVMEIdentifyNamespace::capacity(uint64_t& blocks, uint32_t& blockLength) const
{
    const Nvme::IdentifyNamespace::Capacity read = Nvme::IdentifyNamespace::read(m_payload.bytes(), delivered());
    if (!read.valid)
        return false;
    blocks = read.blocks;
    blockLength = read.blockLength;
    return true;
}

NVMEGetLogPage::NVMEGetLogPage()
{
    // The log identifier in bits 0..7, the dwords to move less one in
    // bits 16..27.
    prepare(m_payload.bytes(), Length, Nvme::GetLogPageOpcode, Nvme::AllNamespaces,
            Nvme::HealthLog::LogIdentifier | (((Length / 4) - 1) << 16));
}

bool CSMICommand::operator()(CSMIDevice& device)
{
    CSMIRequest request;
    return sendCommand(device, request);
}

bool CSMIPauseResumeActivity::sendCommand(CSMIDevice& device, CSMIRequest& request)
{
    request.pause = m_pause;
    return device.sendCSMICommand(request);
}
