#include "transport/scsi/VpdInquiry.h"

#include "transport/commands/ExchangeOutcome.h"
#include "transport/passthrough/SCSICommandHandler.h"
#include "common/records/InquiryCdbLayout.h"
#include "transport/records/scsi/InquiryLayout.h"
#include "common/bytes/WireBytes.h"
#include "common/bytes/WireText.h"

#include <algorithm>

namespace Core {
namespace SysMod {

namespace {
namespace Vpd = StructureLayouts::VpdPageHeaderLayout;
constexpr std::size_t MinimumSerialPageLength = 4;
} // namespace

bool inquireVpdPage(OpenDeviceNode& node, const InquiryTarget& target, uint8_t page, std::vector<uint8_t>& bytes,
                    uint32_t& error)
{
    const StructureLayouts::InquiryCdbLayout::Cdb cdb = StructureLayouts::InquiryCdbLayout::vpdPage(page, VpdInquiryLength);
    unsigned char data[VpdInquiryLength] = {};
    unsigned char sense[32] = {};
    uint32_t length = sizeof data;
    uint32_t senseLength = sizeof sense;
    uint8_t status = 0;
    SCSICommandHandler scsi;
    const bool sent = scsi.SendSCSICommand(node, target.kind, target.address, target.parentAddress,
                                           target.deviceKind, Interface::SysMod::Command::TransferIn, cdb.data(),
                                           cdb.size(), data, length, 0, sense, senseLength, status);
    error = scsi.error;
    // The path's own status counts as much as the target's: a page the
    // transport failed to carry is no page.
    if (!sent || !Interface::SysMod::Command::exchangeSucceeded(Interface::SysMod::Command::TransferIn, scsi.outcome))
        return false;
    bytes.assign(data, data + std::min<uint32_t>(length, sizeof data));
    return true;
}

std::vector<uint8_t> supportedVpdPages(const std::vector<uint8_t>& answer)
{
    const Common::WireBytes page(const_cast<uint8_t*>(answer.data()), answer.size());
    std::vector<uint8_t> pages;
    for (std::size_t i = 0; i < page.u8(Vpd::PageLengthLowByte) && page.has(Vpd::PageData + i, 1); ++i)
        pages.push_back(page.u8(Vpd::PageData + i));
    return pages;
}

std::string serialNumberOf(const std::vector<uint8_t>& answer)
{
    const Common::WireBytes page(const_cast<uint8_t*>(answer.data()), answer.size());
    const std::size_t length = page.u8(Vpd::PageLengthLowByte);
    if (length <= MinimumSerialPageLength || answer.size() <= Vpd::PageData)
        return std::string();
    // At most the bytes the answer holds after the header.
    return Common::textAt(page, Vpd::PageData, length, Common::TrimmedAllBytesText);
}

} // namespace SysMod
} // namespace Core
