// The library's report calls: jobs over the selected devices (every
// controller when none is selected) on the one report job owner of the
// library's state, their progress and cancel, the archive of the last job
// that built one, the last report's renderings, and the error report and
// serial-output logs of the one selected device.
#pragma once

#include "common/streams/OutputStream.h"
#include "common/containers/Vector.h"
#include "diaglib/DiagOutputType.h"
#include "diaglib/report/DeviceErrorReport.h"
#include "diaglib/report/SDReportHelper.h"

#include <cstdint>
#include <string>

namespace KVXSDL {

// The completion callback and its data; without one the report is
// generated on the calling thread and is complete on return.
using ReportCompletion = void (*)(void* data);

enum ReportState {
    REPORT_RUNNING = 0,   // a job is collecting its report
    REPORT_GENERATED = 1, // collected; the job is writing its archive or ending
    REPORT_IDLE = 2,      // no job is running
    REPORT_CANCELLED = 3, // a cancel was asked and no job has started since
};

struct ReportProgress {
    int m_state = REPORT_IDLE;
    // Filled while the state is REPORT_RUNNING (and kept by a cancel that
    // comes then): the display names of the device and of the top-level
    // controller the job is in, and its counts.
    std::string m_deviceName;
    std::string m_controllerName;
    uint64_t m_controllerDevicesDone = 0;
    uint64_t m_controllerDeviceCount = 0;
    uint64_t m_devicesDone = 0;
    uint64_t m_deviceCount = 0;
};

// One serial-output log file of a controller: its name without folder and
// its bytes as read.
struct SlotLog {
    std::string m_fileName;
    std::string m_contents;
};

// A diagnostic report (its archive when `createArchive` is set), a drive
// wear report, and a report of the selected top-level devices alone with
// their configuration data (never an archive). With a callback the job runs
// on a report thread and the callback comes there when it has ended; a
// start while a job runs is refused (false, no callback). Without one the
// job runs on the caller's thread: true when it ran to its end (not
// cancelled), so that a job asked for an archive has written it.
bool SDLBeginKWTReport(bool createArchive, ReportCompletion callback, void* userData);
bool SDLBeginSSDReport(bool createArchive, ReportCompletion callback, void* userData);
bool SDLBeginRISReport(ReportCompletion callback, void* userData);
// The job's state; its names and counts only while it collects.
ReportProgress SDLGetReportProgress();
// Asks the running job to stop: a job cancelled while it collects writes
// no archive.
void SDLCancelReport();
// Writes the archive of the last job that built one (closed, complete)
// into `out`; nothing when no job has built one.
Common::OutputStream& SDLGetCompleteReportContents(Common::OutputStream& out);
// The last generated report rendered in that form; empty for another type.
std::string SDLGetFormattedReportContents(EDiagOutputType type);
// The status messages of the one selected device and of everything below
// it, read afresh from the controller; empty unless exactly one recorded
// device is selected.
Common::vector<ErrorReportDevice> SDLGetErrorReport();
// The current and the older serial-output log of the one selected
// controller, those that can be read, current first; empty when `skip` is
// set, unless exactly one device is selected, or without a slot.
Common::vector<SlotLog> SDLGetSlotLogs(bool skip);

// The selected ids joined with ",", in selection order.
std::string SelectedDeviceList();

} // namespace KVXSDL

namespace KVXSDL_PRIVATE {

// The job owner every report call uses: the library state's.
SDReportHelper& ReportHelper();

} // namespace KVXSDL_PRIVATE
