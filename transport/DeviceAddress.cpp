#include "transport/DeviceAddress.h"

#include "common/Conversion.h"

#include <cstring>

namespace Core {
namespace SysMod {

bool addressHasForm(const std::string& address, const char* form)
{
    return address.compare(0, 4, form) == 0;
}

std::string addressBody(const std::string& address)
{
    return address.size() > AddressPrefixLength ? address.substr(AddressPrefixLength) : std::string();
}

void lunFromCissAddress(const std::string& address, unsigned char (&lun)[8])
{
    std::memset(lun, 0, sizeof lun);
    Conversion::stringToArray<unsigned char>(addressBody(address), lun, sizeof lun);
}

void lunFromBmicAddress(const std::string& address, unsigned char (&lun)[8])
{
    std::memset(lun, 0, sizeof lun);
    const unsigned short number = Conversion::toNumber<unsigned short>(addressBody(address));
    lun[0] = static_cast<unsigned char>(number & 0xFF);
    lun[1] = static_cast<unsigned char>(number >> 8);
    lun[3] = 0x40; // volume addressing
}

CsmiAddressParts splitCsmiAddress(const std::string& address)
{
    CsmiAddressParts parts;
    const std::string body = addressBody(address);
    const std::string::size_type colon = body.find(':');
    if (colon == std::string::npos) {
        parts.phy = body;
        return parts;
    }
    parts.hasColon = true;
    parts.phy = body.substr(0, colon);
    parts.sasAddress = body.substr(colon + 1);
    return parts;
}

} // namespace SysMod
} // namespace Core
