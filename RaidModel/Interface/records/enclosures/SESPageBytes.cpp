#include "RaidModel/Interface/records/enclosures/SESPageBytes.h"

#include "common/records/SesDiagnosticPageLayouts.h"

#include <algorithm>
#include <cstdio>

namespace SESPage {

Bytes window(const Buffer& page)
{
    const Bytes whole(page.data, static_cast<std::size_t>(page.length));
    std::size_t end = whole.size();
    namespace Header = StructureLayouts::SesPageHeaderLayout;
    constexpr auto length = Header::field("PageLength");
    if (whole.has(length.offset, length.size))
        end = std::min<std::size_t>(end, Header::LengthCountsFrom + whole.be16(length.offset));
    return Bytes(page.data, end);
}

std::string hexText(const Bytes& bytes, std::size_t offset, std::size_t count)
{
    std::string result;
    for (std::size_t i = 0; i < count && bytes.has(offset + i, 1); ++i) {
        char digits[3];
        std::snprintf(digits, sizeof(digits), "%02X", static_cast<unsigned>(bytes.u8(offset + i)));
        result += digits;
    }
    return result;
}

}  // namespace SESPage
