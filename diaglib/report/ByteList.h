// The digits of a byte list: "0x1f 0x00 0x7a" becomes "1f 00 7a".
#pragma once

#include <string>

namespace KVXSDL_PRIVATE {

// Takes the two characters after each group's "0x" (groups every five
// characters) and joins them with single spaces. A list that is not well
// formed gives what its characters give, and never reads past its end.
std::string ByteListDigits(const std::string& list);

} // namespace KVXSDL_PRIVATE
