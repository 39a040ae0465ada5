// The three severities of a device status message, as the status map and
// the device error report carry them.
#pragma once

#include <string>

namespace KVXSDL_PRIVATE {

extern const std::string KWT_STATUS_CRITICAL; // "Critical"
extern const std::string KWT_STATUS_WARNING;  // "Warning"
extern const std::string KWT_STATUS_INFORMATIONAL; // "Info"

} // namespace KVXSDL_PRIVATE
