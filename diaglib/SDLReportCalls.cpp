#include "diaglib/SDLReportCalls.h"

#include "diaglib/SDLGlobals.h"

namespace KVXSDL_PRIVATE {

SDReportHelper& ReportHelper()
{
    // Never destroyed: a detached job may still use it while the process
    // exits.
    static SDReportHelper* helper = new SDReportHelper();
    return *helper;
}

} // namespace KVXSDL_PRIVATE

namespace KVXSDL {

namespace {

std::string selectedIds()
{
    std::string ids;
    for (std::size_t i = 0; i < KVXSDL_PRIVATE::SDLGlobals.m_selectedDevices.size(); ++i) {
        if (i != 0)
            ids += ",";
        ids += KVXSDL_PRIVATE::SDLGlobals.m_selectedDevices[i];
    }
    return ids;
}

bool begin(bool skipChildren, bool ssdOnly, bool archive, ReportCompletion done, void* data)
{
    KVXSDL_PRIVATE::SDReportHelper& helper = KVXSDL_PRIVATE::ReportHelper();
    if (helper.jobRunningNow())
        return false;
    helper.GenerateReport(selectedIds(), skipChildren, ssdOnly, archive, done != nullptr, done, data);
    return true;
}

} // namespace

bool SDLBeginKWTReport(bool archive, ReportCompletion done, void* data) { return begin(false, false, archive, done, data); }

bool SDLBeginSSDReport(bool archive, ReportCompletion done, void* data) { return begin(false, true, archive, done, data); }

bool SDLBeginRISReport(ReportCompletion done, void* data) { return begin(true, false, false, done, data); }

void SDLCancelReport() { KVXSDL_PRIVATE::ReportHelper().CancelReport(); }

void SDLGetCompleteReportContents(Common::OutputStream& stream)
{
    KVXSDL_PRIVATE::ReportHelper().GetCompleteReportContents(stream);
}

} // namespace KVXSDL
