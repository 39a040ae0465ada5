// INQUIRY for vital product data pages through an opened node: the list of
// supported pages and the unit serial number page.
#pragma once

#include "transport/passthrough/OpenDeviceNode.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Core {
namespace SysMod {

// How a node is addressed: the SCSI handler's adapter kind, address and
// device kind.
struct InquiryTarget {
    uint16_t kind = 0;
    std::string address;
    std::string parentAddress;
    std::string deviceKind;
};

constexpr uint32_t VpdInquiryLength = 96;

// The page's bytes as returned (at most 96); false when the command failed.
// `error` is the handler's status code.
bool inquireVpdPage(OpenDeviceNode& node, const InquiryTarget& target, uint8_t page, std::vector<uint8_t>& bytes,
                    uint32_t& error);

// The page codes a supported-pages answer lists.
std::vector<uint8_t> supportedVpdPages(const std::vector<uint8_t>& answer);

// The serial number of a page 80h answer: its page length of bytes from
// byte 4 (at most what the answer holds), trimmed; "" when the page length
// is 4 or less.
std::string serialNumberOf(const std::vector<uint8_t>& answer);

} // namespace SysMod
} // namespace Core
