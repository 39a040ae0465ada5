// The drive read's firmware check: a drive whose revision lies below the
// minimum good revision the controller reports needs a firmware update. One
// early firmware line of the project's own drives is known to need one even
// when the controller reports no minimum.
#include "common/text/Conversion.h"
#include "operations/info/drives/ReadPhysicalDriveInfo.h"

#include <string_view>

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

// The text without the leading and trailing characters Common::Trim takes
// off, seen where it lies.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && Common::IsTrimmable(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && Common::IsTrimmable(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

ReadPhysicalDriveInfo::FirmwareCheck ReadPhysicalDriveInfo::checkFirmware(const std::string& model,
                                                                          const std::string& revision,
                                                                          const std::string& minimum)
{
    const std::string_view trimmedModel = trimmed(model);
    const std::string_view trimmedRevision = trimmed(revision);
    FirmwareCheck check;
    check.minimum = std::string(trimmed(minimum));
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
