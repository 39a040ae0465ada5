// The two viewer pages stored with the report archives: the diagnostic
// report's frame, whose container holds the HTML rendering in place of its
// marker, and the wear report's page, which loads the wear report's JSON
// from beside it and draws it.
#pragma once

#include <string_view>

namespace KVXSDL_PRIVATE {

// Where the HTML rendering goes in the report page.
constexpr std::string_view DiagHtmlOutputMarker = "<!.DiagHtmlOutput>";

std::string_view ReportViewerPage();
std::string_view WearReportViewerPage();

} // namespace KVXSDL_PRIVATE
