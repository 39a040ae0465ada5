// The identity key of a device that reports no identifier of its own:
// "CHK_" and the decimal CRC-32 (initial value 0) of its handle text, so
// each handle keeps one key across discoveries and two handles differ.
#pragma once

#include <string>

namespace Schema {

std::string handleChecksumKey(const std::string& handle);

} // namespace Schema
