#include "diaglib/DisplayNames.h"

namespace KVXCOMMON {

namespace {

constexpr unsigned long long Giga = 1000000000ull;
constexpr unsigned long long Tera = 1000000000000ull;
// A drive size that has always been sold as 72 GB.
constexpr unsigned long long SeventyTwoGigabyteDrive = 73407865856ull;

} // namespace

std::string ByteToMarketingSize(const unsigned long long& bytes)
{
    if (bytes < Tera) {
        const unsigned long long whole = bytes == SeventyTwoGigabyteDrive ? 72 : bytes / Giga;
        return std::to_string(whole) + " GB";
    }
    const unsigned long long whole = bytes / Tera;
    // The remainder is below 10^12, so ten times it stays far inside 64 bits.
    const unsigned long long tenth = bytes % Tera * 10 / Tera;
    std::string text = std::to_string(whole);
    if (tenth != 0)
        text += "." + std::to_string(tenth);
    return text + " TB";
}

} // namespace KVXCOMMON
