// What a report generation tells about its progress, step by step; the
// answer says whether to go on.
#pragma once

#include <string>

namespace KVXSDL_PRIVATE {

class KWTStateReporter {
public:
    virtual bool ProgressReportingCallback(int controllerCount, int controllerDevicesDone, int controllerDeviceTotal,
                                           std::string controllerName, int reportDevicesDone, int reportDeviceTotal,
                                           std::string progressText) = 0;

protected:
    ~KWTStateReporter() = default;
};

} // namespace KVXSDL_PRIVATE
