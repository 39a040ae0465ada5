// The status messages of a device and of everything below it as a flat
// list of records, for the library's error report.
#pragma once

#include "common/containers/SharedPtr.h"
#include "common/containers/Vector.h"
#include "core/devicemodel/Device.h"

#include <string>

namespace KVXSDL {

struct ErrorReportDevice {
    std::string deviceId;
    int severity = 0; // 0 "Critical", 1 "Warning", 2 "Info"
    std::string message;
};

} // namespace KVXSDL

namespace KVXSDL_PRIVATE {

// Appends the device's messages in the order of their texts, then those of
// each child's subtree in child order.
void _GetDeviceErrorReport(Common::shared_ptr<Core::Device> device, Common::vector<KVXSDL::ErrorReportDevice>& list);

} // namespace KVXSDL_PRIVATE
