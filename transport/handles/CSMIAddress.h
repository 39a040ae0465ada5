// A target for CSMI pass-through: the adapter phy to route through and the
// destination SAS address (wire order).
#pragma once

#include <string>

namespace Core {
namespace SysMod {

struct CSMIAddress {
    unsigned char phy = 0;
    unsigned char sasAddress[8] = {};
};

// Reads a "CSMI:" phy ":" hex address; false when no colon follows the phy.
bool csmiAddressFromText(const std::string& address, CSMIAddress& out);

} // namespace SysMod
} // namespace Core
