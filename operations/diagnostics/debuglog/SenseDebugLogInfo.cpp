/*
 * Turns the object's fields into one BMIC request and sends it to the device.
 */
#include "operations/diagnostics/debuglog/SenseDebugLogInfo.h"

#include "common/text/ByteOrder.h"

bool SenseDebugLogInfo::sendCommand(BMICDevice& device)
{
    using namespace Interface::SysMod::Command;
    BMICRequest& request = Request();
    request.opcode = DebugLogParametersTrait::code;
    request.transfer = TransferIn;
    // Selector in the low byte, mode in the high byte: selector 1 with mode 1 gives 0x0101.
    request.driveIndex = static_cast<uint16_t>((m_selector & 0xFF) | ((m_mode & 0xFF) << 8));
    request.block = ConvertValueToLittleEndian(m_offset);
    request.data = m_destination;
    // Without a destination no bytes are requested.
    request.dataLength = m_destination != nullptr ? m_length : 0;
    request.blockCount = request.dataLength;
    request.received = request.dataLength;
    return device.sendBMICCommand(*this);
}
