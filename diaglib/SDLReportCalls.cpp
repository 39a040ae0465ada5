#include "diaglib/SDLReportCalls.h"

#include "diaglib/DiagReenumeratePredicates.h"
#include "diaglib/DiscoverySettings.h"
#include "diaglib/SDLCalls.h"
#include "diaglib/SDLGlobals.h"

namespace KVXSDL_PRIVATE {

SDReportHelper& ReportHelper() { return SDLGlobals.m_reportHelper; }

} // namespace KVXSDL_PRIVATE

namespace KVXSDL {

using KVXSDL_PRIVATE::ReportHelper;
using KVXSDL_PRIVATE::SDLGlobals;

namespace {

bool begin(bool topLevelOnly, bool ssdWearReport, bool createArchive, ReportCompletion callback, void* userData)
{
    KVXSDL_PRIVATE::SDReportHelper& helper = ReportHelper();
    // The job owner refuses a start while its job runs; told here too, so
    // that a refused start reports false.
    if (helper.jobRunningNow())
        return false;
    const bool async = callback != nullptr;
    helper.GenerateReport(SelectedDeviceList(), topLevelOnly, ssdWearReport, createArchive, async, callback, userData);
    // A job on this thread has ended: its last progress answer was the
    // continue flag, so a cleared flag means it was cancelled.
    return async || helper.keepGoingNow();
}

// The one selected id and its recorded device; false without exactly one
// selected, recorded device.
bool oneSelected(std::string& id, Common::shared_ptr<Core::Device>& device)
{
    if (SDLGlobals.m_selectedDevices.size() != 1)
        return false;
    id = SDLGlobals.m_selectedDevices[0];
    auto entry = SDLGlobals.m_diagDevices.find(id);
    if (entry == SDLGlobals.m_diagDevices.end() || !entry->second)
        return false;
    device = entry->second;
    return true;
}

} // namespace

std::string SelectedDeviceList()
{
    std::string ids;
    for (std::size_t i = 0; i < SDLGlobals.m_selectedDevices.size(); ++i) {
        if (i != 0)
            ids += ",";
        ids += SDLGlobals.m_selectedDevices[i];
    }
    return ids;
}

bool SDLBeginKWTReport(bool createArchive, ReportCompletion callback, void* userData)
{
    return begin(false, false, createArchive, callback, userData);
}

bool SDLBeginSSDReport(bool createArchive, ReportCompletion callback, void* userData)
{
    return begin(false, true, createArchive, callback, userData);
}

bool SDLBeginRISReport(ReportCompletion callback, void* userData) { return begin(true, false, false, callback, userData); }

ReportProgress SDLGetReportProgress()
{
    const KVXSDL_PRIVATE::SDReportHelper& helper = ReportHelper();
    ReportProgress progress;
    if (!helper.jobRunningNow()) {
        progress.m_state = REPORT_IDLE;
    } else if (helper.reportGeneratedNow()) {
        progress.m_state = REPORT_GENERATED;
    } else {
        progress.m_state = REPORT_RUNNING;
        long long controllerDone = 0, controllerCount = 0, done = 0, count = 0;
        helper.GetReportStatus(progress.m_deviceName, progress.m_controllerName, controllerDone, controllerCount,
                               done, count);
        progress.m_controllerDevicesDone = static_cast<uint64_t>(controllerDone);
        progress.m_controllerDeviceCount = static_cast<uint64_t>(controllerCount);
        progress.m_devicesDone = static_cast<uint64_t>(done);
        progress.m_deviceCount = static_cast<uint64_t>(count);
    }
    if (!helper.keepGoingNow())
        progress.m_state = REPORT_CANCELLED;
    return progress;
}

void SDLCancelReport() { ReportHelper().CancelReport(); }

Common::OutputStream& SDLGetCompleteReportContents(Common::OutputStream& out)
{
    return ReportHelper().GetCompleteReportContents(out);
}

std::string SDLGetFormattedReportContents(EDiagOutputType type) { return ReportHelper().generator.FormatReport(type); }

Common::vector<ErrorReportDevice> SDLGetErrorReport()
{
    Common::vector<ErrorReportDevice> result;
    std::string id;
    Common::shared_ptr<Core::Device> device;
    if (!oneSelected(id, device))
        return result;
    KVXCOMMON::ClearCommandCache(device);
    KVXCOMMON::ReenumeratePredicateWithCallback predicate(&KVXSDL_PRIVATE::_RegisterDiagDeviceCallback);
    device->Reenumerate(predicate);
    KVXSDL_PRIVATE::_GetDeviceErrorReport(device, result);
    return result;
}

Common::vector<SlotLog> SDLGetSlotLogs(bool skip)
{
    Common::vector<SlotLog> result;
    if (skip || SDLGlobals.m_selectedDevices.size() != 1)
        return result;
    std::string folder, name, oldName;
    if (!KVXSDL_PRIVATE::SDReportHelper::GetSOBLogLocation(SDLGlobals.m_selectedDevices[0], folder, name, oldName))
        return result;
    for (const std::string& file : {name, oldName}) {
        Common::Compression::_ZipDataStream bytes;
        if (!KVXSDL_PRIVATE::SDReportHelper::ReadFileToMemory(folder, file, bytes))
            continue;
        SlotLog log;
        log.m_fileName = file;
        log.m_contents.assign(static_cast<const char*>(bytes.data), bytes.length);
        delete[] static_cast<unsigned char*>(bytes.data);
        result.push_back(log);
    }
    return result;
}

} // namespace KVXSDL
