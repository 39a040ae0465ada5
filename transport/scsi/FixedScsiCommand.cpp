#include "transport/scsi/FixedScsiCommand.h"

#include "common/bytes/WireBytes.h"

#include <algorithm>
#include <cstring>

using namespace Interface::SysMod::Command;

bool convertToHostOrder(unsigned char* data, std::size_t valid, std::size_t offset, std::size_t width)
{
    Common::WireBytes bytes(data, valid);
    if (!bytes.has(offset, width))
        return false;
    switch (width) {
    case 2: {
        const uint16_t value = bytes.be16(offset);
        std::memcpy(data + offset, &value, 2);
        return true;
    }
    case 4: {
        const uint32_t value = bytes.be32(offset);
        std::memcpy(data + offset, &value, 4);
        return true;
    }
    case 8: {
        const uint64_t value = bytes.be64(offset);
        std::memcpy(data + offset, &value, 8);
        return true;
    }
    default:
        return false;
    }
}

FixedScsiCommand::FixedScsiCommand(FixedScsiCommandId id, unsigned char* data, std::size_t size)
    : m_row(fixedScsiCommand(id)), m_data(data), m_size(data == nullptr ? 0 : size)
{
}

bool FixedScsiCommand::sendCommand(SCSIDevice& device)
{
    m_received = 0;
    if (m_row.length > m_size)
        return false;
    unsigned char cdb[sizeof m_row.cdb];
    std::memcpy(cdb, m_row.cdb, sizeof cdb);
    if (!sendCdb(device, cdb, m_row.cdbLength, m_row.transfer, m_data, m_row.length))
        return false;
    // Only the bytes that arrived are converted; a field beyond them makes
    // the response too short to use.
    const std::size_t valid = std::min<std::size_t>(bytesMoved(), m_row.length);
    bool whole = true;
    for (uint8_t i = 0; i < m_row.conversionCount; ++i) {
        const FieldConversion& field = m_row.conversions[i];
        if (field.offset + field.width > valid)
            whole = false;
    }
    if (!whole) {
        markShortResponse();
        return false;
    }
    for (uint8_t i = 0; i < m_row.conversionCount; ++i)
        convertToHostOrder(m_data, valid, m_row.conversions[i].offset, m_row.conversions[i].width);
    m_received = valid;
    return true;
}
