#include "transport/commands/NVMECommand.h"

#include "common/bytes/WireBytes.h"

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

NVMEIdentifyNamespace::NVMEIdentifyNamespace(unsigned namespaceId)
{
    prepare(m_payload.bytes(), Length, 0x06, namespaceId, 0x00);
}

bool NVMEIdentifyNamespace::capacity(uint64_t& blocks, uint32_t& blockLength) const
{
    // NSZE (bytes 0-7); NLBAF (byte 25) is the highest format index; FLBAS
    // (byte 26) holds the index in use, its bits 5-6 the upper bits of an
    // index above 15; the formats follow from byte 128, four bytes each,
    // with the power of two of the block length in their byte 2.
    constexpr std::size_t Formats = 128, FormatSize = 4, BlockLengthPower = 2;
    constexpr unsigned SmallestPower = 9, LargestPower = 31;
    const Common::WireBytes data(const_cast<unsigned char*>(m_payload.bytes()), Length);
    const unsigned highest = data.u8(25);
    const unsigned flbas = data.u8(26);
    const unsigned index = (flbas & 0x0Fu) | (highest >= 16 ? ((flbas >> 5) & 0x03u) << 4 : 0u);
    const std::size_t at = Formats + FormatSize * index + BlockLengthPower;
    if (index > highest || !data.has(at, 1))
        return false;
    const unsigned power = data.u8(at);
    const uint64_t size = data.le64(0);
    if (size == 0 || power < SmallestPower || power > LargestPower)
        return false;
    blocks = size;
    blockLength = 1u << power;
    return true;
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
