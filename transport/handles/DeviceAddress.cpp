#include "transport/handles/DeviceAddress.h"

#include "common/bytes/WireBytes.h"
#include "common/text/Conversion.h"

#include <algorithm>
#include <cstring>

namespace Core {
namespace SysMod {

std::string addressBody(const std::string& address)
{
    return address.size() > AddressPrefixLength ? address.substr(AddressPrefixLength) : std::string();
}

namespace {

// The value of a hexadecimal digit (0-9, a-f, A-F: what std::isxdigit
// accepts in every locale), -1 for any other character.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    const char lower = static_cast<char>(c | 0x20);
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// One two-character piece of an address as Conversion::hexStringToByte
// reads it: an "x" first is dropped, then the hexadecimal digits at the end
// of the piece are the byte (none: 0).
unsigned char pieceByte(char first, char second)
{
    const int low = hexDigit(second);
    if (low < 0)
        return 0;
    const int high = first == 'x' || first == 'X' ? -1 : hexDigit(first);
    return static_cast<unsigned char>(high < 0 ? low : high * 16 + low);
}

} // namespace

void lunFromCissAddress(const std::string& address, unsigned char (&lun)[8])
{
    // The body's pieces are read in place: this runs for every command sent
    // to a device behind a controller.
    std::memset(lun, 0, sizeof lun);
    if (address.size() <= AddressPrefixLength)
        return;
    const char* body = address.data() + AddressPrefixLength;
    const std::size_t count = std::min<std::size_t>((address.size() - AddressPrefixLength) / 2, sizeof lun);
    for (std::size_t i = 0; i < count; ++i)
        lun[i] = pieceByte(body[2 * i], body[2 * i + 1]);
}

void lunFromBmicAddress(const std::string& address, unsigned char (&lun)[8])
{
    std::memset(lun, 0, sizeof lun);
    const unsigned short number = Conversion::toNumber<unsigned short>(addressBody(address));
    // The volume's number, low byte first, in the first two bytes.
    Common::WireBytes bytes(lun, sizeof lun);
    bytes.setLe16(0, number);
    bytes.set8(3, 0x40); // volume addressing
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
