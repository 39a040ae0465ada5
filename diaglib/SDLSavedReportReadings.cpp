#include "diaglib/SDLSavedReportCalls.h"

#include "common/containers/SharedPtr.h"
#include "diaglib/DiagOutputType.h"
#include "diaglib/SDLGlobals.h"
#include "diaglib/SDLReportCalls.h"
#include "diaglib/saved/ReportParser.h"
#include "diaglib/saved/TextReportScanner.h"

#include <cstring>

namespace KVXSDL {

namespace {

using Output = void (KVXSDL_PRIVATE::ReportParser::*)(Common::OutputStream&);

// Renders the last report as text, parses it and writes one output when
// its header is accepted.
void readLastReport(Common::OutputStream& out, Output output)
{
    // A running job is building the tree the rendering would walk.
    if (!KVXSDL_PRIVATE::SDLGlobals.m_initialized || KVXSDL_PRIVATE::ReportHelper().jobRunningNow())
        return;
    const std::string text = SDLGetFormattedReportContents(DIAG_OUTPUT_TEXT);
    if (text.empty())
        return;
    Common::shared_ptr<unsigned char> bytes = Common::make_shared_array<unsigned char>(text.size());
    std::memcpy(bytes.get(), text.data(), text.size());
    Common::shared_ptr<KVXSDL_PRIVATE::ReportScanner> scanner(
        new KVXSDL_PRIVATE::TextReportScanner(bytes, text.size()));
    KVXSDL_PRIVATE::ReportParser parser(scanner);
    if (parser.ParseReport())
        (parser.*output)(out);
}

} // namespace

void SDLGetRISInfo(Common::OutputStream& out) { readLastReport(out, &KVXSDL_PRIVATE::ReportParser::GetRISInfo); }

void SDLGetRISLogs(Common::OutputStream& out) { readLastReport(out, &KVXSDL_PRIVATE::ReportParser::GetEventLogJSON); }

} // namespace KVXSDL
