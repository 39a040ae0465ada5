// The library's report calls: one report job owner for the process, jobs
// over the selected devices (every controller when none is selected), and
// the archive of the last job that built one.
#pragma once

#include "common/OutputStream.h"
#include "diaglib/report/SDReportHelper.h"

namespace KVXSDL {

// The completion callback and its data; without one the report is
// generated on the calling thread and is complete on return.
using ReportCompletion = void (*)(void* data);

// A diagnostic report, a drive wear report and a configuration-data
// report (no archive). True when the job was accepted.
bool SDLBeginKWTReport(bool archive, ReportCompletion done, void* data);
bool SDLBeginSSDReport(bool archive, ReportCompletion done, void* data);
bool SDLBeginRISReport(ReportCompletion done, void* data);
void SDLCancelReport();
void SDLGetCompleteReportContents(Common::OutputStream& stream);

} // namespace KVXSDL

namespace KVXSDL_PRIVATE {

// The job owner every report call uses.
SDReportHelper& ReportHelper();

} // namespace KVXSDL_PRIVATE
