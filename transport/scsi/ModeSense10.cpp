#include "transport/scsi/ModeSense10.h"

#include "common/bytes/ByteReader.h"
#include "common/records/ModeParameterLayouts.h"
#include "common/records/ScsiOperationCodes.h"

#include <algorithm>
#include <vector>

using namespace Interface::SysMod::Command;

bool ModeSense10::sendCommand(SCSIDevice& device)
{
    m_header.clear();
    m_pages.clear();
    std::vector<unsigned char> buffer(Length, 0);
    unsigned char cdb[10] = {StructureLayouts::ScsiOperation::ModeSense10, 0x00, 0x3F, 0x00, 0x00, 0x00, 0x00, 0xFC, 0x00, 0x00};
    if (!sendCdb(device, cdb, sizeof cdb, TransferIn, buffer.data(), Length))
        return false;
    Request().data = nullptr;
    namespace Header = StructureLayouts::ModeParameterHeader10Layout;
    namespace Mode = StructureLayouts::ModeParameterLayout;
    constexpr std::size_t ModeDataLength = Header::at("ModeDataLength");
    constexpr std::size_t ModeDataLengthField = Header::field("ModeDataLength").size;
    constexpr std::size_t BlockDescriptorLength = Header::at("BlockDescriptorLength");
    const std::size_t delivered = std::min<std::size_t>(bytesMoved(), Length);
    const Common::ByteReader data(buffer.data(), delivered);
    // Mode data without a page after its header is an answer too short to
    // decode, not a command that never arrived.
    if (!data.has(0, Header::RecordSize) ||
        (data.be16(ModeDataLength) == 0 && data.be16(BlockDescriptorLength) == 0)) {
        markShortResponse();
        return false;
    }
    const Mode::PageSpan span = Mode::pageSpan(buffer.data(), delivered, Mode::Header::Ten);
    const std::size_t listed = std::size_t(data.be16(ModeDataLength)) + ModeDataLengthField;
    if (listed <= span.start || !data.has(0, span.start)) {
        markShortResponse();
        return false;
    }
    m_header.assign(reinterpret_cast<const char*>(buffer.data()), span.start);

    // Only whole pages are kept: a page that does not fit the list ends it.
    for (const Mode::Page& page : Mode::pages(buffer.data(), delivered, Mode::Header::Ten)) {
        if (page.whole)
            m_pages[page.code] = std::string(reinterpret_cast<const char*>(page.bytes), page.size);
    }
    return true;
}
