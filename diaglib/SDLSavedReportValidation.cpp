#include "diaglib/SDLSavedReportCalls.h"
#include "diaglib/saved/ReportOpener.h"

namespace KVXSDL {

ReportValidation SDLValidateReport(const std::string& path)
{
    ReportValidation result;
    KVXSDL_PRIVATE::ReportOpener opener(path);
    result.m_accepted = opener.IsValidReportZIPFile(result.m_status, result.m_message);
    return result;
}

} // namespace KVXSDL
