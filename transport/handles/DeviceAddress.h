// The four forms of a device address (the Address and ParentAddress fields of a handle):
//   "CISS:" + 16 hex digits     an 8-byte CISS LUN address, byte 0 first
//   "BMIC:" + decimal n         logical drive n of a BMIC controller
//   "CSMI:" + phy + ":" + hex   a SAS device reached through a CSMI adapter
//   "SCSI:" + bus:target:lun    a device on an aacraid controller
#pragma once

#include <string>
#include <string_view>

namespace Core {
namespace SysMod {

constexpr std::size_t AddressPrefixLength = 5; // "CISS:", "BMIC:", ...

// The first four characters of the address name its form. Every command
// behind a controller asks this of its address more than once.
inline bool addressHasForm(const std::string& address, const char* form)
{
    return std::string_view(address).substr(0, 4) == form;
}
// The text after the five-character prefix ("" for a shorter address).
std::string addressBody(const std::string& address);

// The LUN of a "CISS:" address: the zeroed 8 bytes filled from the hex text.
void lunFromCissAddress(const std::string& address, unsigned char (&lun)[8]);
// The volume-addressed LUN of a "BMIC:" address: n & 0xFF, n >> 8, 0, 0x40.
void lunFromBmicAddress(const std::string& address, unsigned char (&lun)[8]);

// A "CSMI:" address split at the colon after the phy number.
struct CsmiAddressParts {
    bool hasColon = false; // a colon follows the phy number
    std::string phy;       // the text before that colon
    std::string sasAddress; // the text after it
};
CsmiAddressParts splitCsmiAddress(const std::string& address);

} // namespace SysMod
} // namespace Core
