#include "frontend/commands/enclosures/SmpPhyList.h"

#include "frontend/arguments/ArgumentHelpers.h"

#include <string>

namespace {

bool phyOf(const std::string& text, int32_t& phy)
{
    phy = ascii2int(text.c_str());
    return phy != INVALID && phy <= MaxPhyIdentifier;
}

} // namespace

bool parsePhyList(const char* word, std::vector<uint8_t>& phys)
{
    phys.clear();
    const std::string text(word == nullptr ? "" : word);
    const std::string::size_type dash = text.find('-');
    if (dash != std::string::npos) {
        int32_t first = 0;
        int32_t last = 0;
        if (!phyOf(text.substr(0, dash), first) || !phyOf(text.substr(dash + 1), last))
            return false;
        for (int32_t phy = first; phy <= last; ++phy)
            phys.push_back(static_cast<uint8_t>(phy));
        return phys.size() <= MaxPhys;
    }
    std::string::size_type start = 0;
    while (true) {
        const std::string::size_type comma = text.find(',', start);
        int32_t phy = 0;
        if (!phyOf(text.substr(start, comma == std::string::npos ? comma : comma - start), phy) ||
            phys.size() == MaxPhys)
            return false;
        phys.push_back(static_cast<uint8_t>(phy));
        if (comma == std::string::npos)
            return true;
        start = comma + 1;
    }
}
