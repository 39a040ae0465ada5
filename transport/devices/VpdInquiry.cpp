/*
 * Fetches a vital product data page with a SCSI INQUIRY and decodes two kinds of answer. The raw
 * bytes from inquireVpdPage are meant to be handed to supportedVpdPages or serialNumberOf, which
 * trust neither the page's own length byte nor the byte count alone.
 */
#include "transport/devices/VpdInquiry.h"

#include "common/text/Conversion.h"
#include "transport/passthrough/SCSICommandHandler.h"
#include "common/bytes/WireBytes.h"

#include <algorithm>

namespace Core {
namespace SysMod {

namespace {
constexpr std::size_t PageLength = 3;
constexpr std::size_t PageData = 4;
constexpr std::size_t MinimumSerialPageLength = 4;
} // namespace

bool inquireVpdPage(OpenDeviceNode& node, const InquiryTarget& target, uint8_t page, std::vector<uint8_t>& bytes,
                    uint32_t& error)
{
    // Byte 1 set to 0x01 asks for the vital product data page named in byte 2 instead of the
    // standard inquiry data.
    const unsigned char cdb[6] = {0x12, 0x01, page, 0x00, VpdInquiryLength, 0x00};
    unsigned char data[VpdInquiryLength] = {};
    unsigned char sense[32] = {};
    uint32_t length = sizeof data;
    uint32_t senseLength = sizeof sense;
    uint8_t status = 0;
    SCSICommandHandler scsi;
    const bool sent = scsi.SendSCSICommand(node, target.kind, target.address, target.parentAddress,
                                           target.deviceKind, Interface::SysMod::Command::TransferIn, cdb,
                                           sizeof cdb, data, length, 0, sense, senseLength, status);
    error = scsi.error;
    // On failure the caller's bytes stay as they were; error is already set.
    if (!sent || status != 0)
        return false;
    bytes.assign(data, data + std::min<uint32_t>(length, sizeof data));
    return true;
}

std::vector<uint8_t> supportedVpdPages(const std::vector<uint8_t>& answer)
{
    const Common::WireBytes page(const_cast<uint8_t*>(answer.data()), answer.size());
    std::vector<uint8_t> pages;
    // Stops at the declared length or the end of the answer: 00 00 00 03 00 80 83 yields 00, 80
    // and 83.
    for (std::size_t i = 0; i < page.u8(PageLength) && page.has(PageData + i, 1); ++i)
        pages.push_back(page.u8(PageData + i));
    return pages;
}

std::string serialNumberOf(const std::vector<uint8_t>& answer)
{
    const Common::WireBytes page(const_cast<uint8_t*>(answer.data()), answer.size());
    const std::size_t length = page.u8(PageLength);
    if (length <= MinimumSerialPageLength || answer.size() <= PageData)
        return std::string();
    // A declared length of 20 in a 12-byte answer takes the 8 bytes present.
    const std::size_t take = std::min(length, answer.size() - PageData);
    return Common::Trim(std::string(reinterpret_cast<const char*>(answer.data() + PageData), take));
}

} // namespace SysMod
} // namespace Core
