#include "transport/scsi/ModeSense10.h"

#include "common/bytes/WireBytes.h"

#include <algorithm>
#include <vector>

using namespace Interface::SysMod::Command;
using Common::WireBytes;

bool ModeSense10::sendCommand(SCSIDevice& device)
{
    m_header.clear();
    m_pages.clear();
    std::vector<unsigned char> buffer(Length, 0);
    unsigned char cdb[10] = {0x5A, 0x00, 0x3F, 0x00, 0x00, 0x00, 0x00, 0xFC, 0x00, 0x00};
    if (!sendCdb(device, cdb, sizeof cdb, TransferIn, buffer.data(), Length))
        return false;
    Request().data = nullptr;
    const Common::WireBytes data(buffer.data(), std::min<std::size_t>(bytesMoved(), Length));
    // Mode data without a page after its header is an answer too short to
    // decode, not a command that never arrived.
    if (!data.has(0, 8) || (data.be16(0) == 0 && data.be16(6) == 0)) {
        markShortResponse();
        return false;
    }
    const std::size_t total = static_cast<std::size_t>(data.be16(0)) + 2;
    const std::size_t prefix = static_cast<std::size_t>(data.be16(6)) + 8;
    if (total <= prefix || !data.has(0, prefix)) {
        markShortResponse();
        return false;
    }
    m_header.assign(reinterpret_cast<const char*>(data.data()), prefix);

    // Pages are walked within the mode data length and the bytes received;
    // a page that does not fit ends the walk.
    const std::size_t end = std::min(total, data.size());
    std::size_t position = prefix;
    while (position + 2 <= end) {
        const unsigned char code = data.u8(position) & 0x3F;
        const std::size_t size = static_cast<std::size_t>(data.u8(position + 1)) + 2;
        if (position + size > end)
            break;
        m_pages[code] = std::string(reinterpret_cast<const char*>(data.data() + position), size);
        position += size;
    }
    return true;
}
