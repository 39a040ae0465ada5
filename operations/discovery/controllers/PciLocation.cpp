/*
 * Cuts the location at fixed offsets and turns each hexadecimal piece into decimal text.
 */
#include "operations/discovery/controllers/PciLocation.h"

#include "common/text/Conversion.h"

namespace Operations {

namespace {

std::string part(const std::string& text, const char* unset)
{
    if (text == unset)
        return std::string();
    unsigned int value = 0;
    Conversion::xtoi(text, value);
    // "1F" gives "31", and "00" gives "0", so a zero part stays distinct from an unset one.
    return std::to_string(value);
}

} // namespace

PciLocation::PciLocation(const std::string& location)
{
    // Checking the length first also keeps every substr below within the text.
    if (location.size() != PciLocationLength)
        return;
    valid = true;
    domain = part(location.substr(0, 4), "FFFF");
    bus = part(location.substr(4, 2), "FF");
    device = part(location.substr(6, 2), "FF");
    function = part(location.substr(8, 2), "FF");
}

} // namespace Operations
