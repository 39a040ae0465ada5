#include "transport/handles/CSMIAddress.h"

#include "common/text/Conversion.h"
#include "transport/handles/DeviceAddress.h"

namespace Core {
namespace SysMod {

bool csmiAddressFromText(const std::string& address, CSMIAddress& out)
{
    out = CSMIAddress();
    const CsmiAddressParts parts = splitCsmiAddress(address);
    if (!parts.hasColon)
        return false;
    out.phy = Conversion::toNumber<unsigned char>(parts.phy);
    Conversion::stringToArray<unsigned char>(parts.sasAddress, out.sasAddress, sizeof out.sasAddress);
    return true;
}

} // namespace SysMod
} // namespace Core
