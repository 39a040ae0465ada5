#include "transport/scsi/LunReports.h"

#include "common/bytes/WireBytes.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace Interface::SysMod::Command;
using Common::WireBytes;

LunReportCommand::LunReportCommand(uint8_t opcode, uint8_t format) : m_opcode(opcode), m_format(format) {}

bool LunReportCommand::sendReport(SCSIDevice& device, unsigned char* data, uint32_t length)
{
    unsigned char cdb[12] = {m_opcode, m_format};
    Common::WireBytes(cdb, sizeof cdb).setBe32(6, length);
    return sendCdb(device, cdb, sizeof cdb, TransferIn, data, length);
}

bool LunReportCommand::sendCommand(SCSIDevice& device)
{
    unsigned char header[HeaderSize] = {};
    if (!sendReport(device, header, sizeof header))
        return false;
    const Common::WireBytes first(header, std::min<std::size_t>(bytesMoved(), sizeof header));
    if (!first.has(0, HeaderSize) || (m_requireFormatEcho && first.u8(4) != m_format) ||
        first.be32(0) > LargestList) {
        markShortResponse();
        return false;
    }
    const uint32_t listLength = first.be32(0);
    const std::size_t size = entrySize();
    const std::size_t listed = listLength / size;
    if (listed == 0)
        return true; // no whole entry to fetch

    std::vector<unsigned char> list(HeaderSize + listLength, 0);
    if (!sendReport(device, list.data(), static_cast<uint32_t>(list.size())))
        return false;
    const Common::WireBytes answer(list.data(), std::min<std::size_t>(bytesMoved(), list.size()));
    // A list that shrank between the two answers, or arrived cut short,
    // gives only the entries it still holds in full.
    const std::size_t arrived = answer.size() > HeaderSize ? (answer.size() - HeaderSize) / size : 0;
    const std::size_t count = std::min({listed, static_cast<std::size_t>(answer.be32(0) / size), arrived});
    expectEntries(count);
    for (std::size_t i = 0; i < count; ++i)
        takeEntry(list.data() + HeaderSize + i * size);
    return true;
}

void ReportLogicalLuns::AddItem(void* entry)
{
    LunAddress lun;
    std::memcpy(lun.bytes, entry, sizeof lun.bytes);
    m_luns.push_back(lun);
}

void ReportLogicalLunsEx::AddItem(void* entry)
{
    ExtendedLunEntry extended;
    std::memcpy(extended.bytes, entry, sizeof extended.bytes);
    m_entries.push_back(extended);
}

void ReportPhysicalLunsType2::takeEntry(const unsigned char* entry)
{
    ExtendedLunEntry extended;
    std::memcpy(extended.bytes, entry, sizeof extended.bytes);
    m_entries.push_back(extended);
}
