#include "transport/NVMECommand.h"

#include <cstring>

using namespace Interface::SysMod::Command;

bool NVMECommand::operator()(NVMEDevice& device)
{
    m_request.timeout = m_timeout;
    const bool sent = sendCommand(device);
    if (sent)
        PostProcessCommand();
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

NVMEIdentifyController::NVMEIdentifyController()
{
    prepare(m_payload.bytes(), Length, 0x06, 0, 0x01);
}

NVMEGetLogPage::NVMEGetLogPage()
{
    // Log 02h, (512 / 4 - 1) dwords in bits 16..27.
    prepare(m_payload.bytes(), Length, 0x02, 0xFFFFFFFFu, 0x02u | (((Length / 4) - 1) << 16));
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
