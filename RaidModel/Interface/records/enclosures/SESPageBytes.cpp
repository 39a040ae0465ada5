#include "RaidModel/Interface/records/enclosures/SESPageBytes.h"

#include <algorithm>
#include <cstdio>

namespace SESPage {

Bytes window(const Buffer& page)
{
    const Bytes whole(page.data, static_cast<std::size_t>(page.length));
    std::size_t end = whole.size();
    if (whole.has(2, 2))
        end = std::min<std::size_t>(end, std::size_t{4} + whole.be16(2));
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
