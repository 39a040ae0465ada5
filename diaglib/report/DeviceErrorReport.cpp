/*
 * Flattens a device tree into records by depth-first recursion, appending to the caller's list
 * without clearing it and turning severity texts into numbers on the way.
 */
#include "diaglib/report/DeviceErrorReport.h"

#include "diaglib/present/CKWTPresenter.h"
#include "diaglib/present/StatusSeverities.h"

namespace KVXSDL_PRIVATE {

namespace {

int severityCode(const std::string& severity)
{
    if (severity == KWT_STATUS_WARNING)
        return 1;
    if (severity == KWT_STATUS_CRITICAL)
        return 0;
    // Any text other than the two above becomes 2.
    return 2;
}

} // namespace

void _GetDeviceErrorReport(Common::shared_ptr<Core::Device> device, Common::vector<KVXSDL::ErrorReportDevice>& list)
{
    if (device.isNull())
        return;
    Common::map<std::string, std::string> status;
    CKWTPresenter::displayStatus(device, status);
    if (!status.empty()) {
        const std::string id = device->getValueFor("ATTR_NAME_UNIQUE_ID");
        // The key is the message text and the value its severity, so a device gives one record per
        // distinct text.
        for (const auto& entry : status) {
            KVXSDL::ErrorReportDevice record;
            record.deviceId = id;
            record.severity = severityCode(entry.second);
            record.message = entry.first;
            list.push_back(record);
        }
    }
    for (auto it = device->beginChild(); it != device->endChild(); ++it)
        _GetDeviceErrorReport(*it, list);
}

} // namespace KVXSDL_PRIVATE
