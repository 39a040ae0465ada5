// The drive read's firmware check: a drive whose revision lies below the
// minimum good revision the controller reports needs a firmware update. One
// early firmware line of the project's own drives is known to need one even
// when the controller reports no minimum.
#include "common/Conversion.h"
#include "operations/info/ReadPhysicalDriveInfo.h"

namespace Operations {

namespace {

struct FirmwareException {
    const char* model;          // vendor field and product number, trimmed
    const char* revisions[3];   // early revisions of the line
    const char* minimum;        // the first good revision
};

constexpr FirmwareException FirmwareExceptions[] = {
    {"VELDRAN VD0300HDD10", {"HD01", "HD02", "HD03"}, "HD04"},
};

} // namespace

ReadPhysicalDriveInfo::FirmwareCheck ReadPhysicalDriveInfo::checkFirmware(const std::string& model,
                                                                          const std::string& revision,
                                                                          const std::string& minimum)
{
    const std::string trimmedModel = Common::Trim(model);
    const std::string trimmedRevision = Common::Trim(revision);
    FirmwareCheck check;
    check.minimum = Common::Trim(minimum);
    if (check.minimum.empty()) {
        for (const FirmwareException& exception : FirmwareExceptions) {
            if (trimmedModel != exception.model)
                continue;
            for (const char* early : exception.revisions) {
                if (trimmedRevision == early)
                    check.minimum = exception.minimum;
            }
        }
        if (check.minimum.empty())
            return check;
    }
    check.requiresUpdate = trimmedRevision.compare(check.minimum) < 0;
    return check;
}

} // namespace Operations
