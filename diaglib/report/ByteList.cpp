#include "diaglib/report/ByteList.h"

namespace KVXSDL_PRIVATE {

std::string ByteListDigits(const std::string& list)
{
    const std::size_t groups = list.size() / 5 + 1;
    std::string digits;
    for (std::size_t i = 0; i < groups; ++i) {
        const std::size_t first = 5 * i + 2;
        if (first >= list.size())
            break;
        if (i > 0)
            digits += ' ';
        digits += list.substr(first, 2);
    }
    return digits;
}

} // namespace KVXSDL_PRIVATE
