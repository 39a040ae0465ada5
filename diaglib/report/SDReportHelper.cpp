/*
 * Runs one report job at a time per helper and hands out its progress and its archive.
 * GenerateReport claims jobRunning, fills a JobRecord and runs it inline or on a thread; both ways
 * end in runJob, which drives the generator, builds the archive if asked and clears the claim
 * before the callback. The generator gets the helper itself as its progress reporter, and
 * GetReportStatus reads those values under the same mutex. Archive members are added while the
 * archive is open, and the first GetCompleteReportContents closes it.
 */
#include "diaglib/report/SDReportHelper.h"

#include "common/compression/Compression.h"
#include "common/synchronization/Thread.h"
#include "diaglib/DiagReenumeratePredicates.h"
#include "diaglib/DiscoverySettings.h"
#include "diaglib/SDLGlobals.h"
#include "platform/Kernel.h"

#include <ctime>
#include <new>

namespace KVXSDL_PRIVATE {

std::mutex KWTReportStatusMutex;

// What one job works on; owned by the job and freed at its end. As the
// thread's work it lives until the thread has finished with it.
struct SDReportHelper::JobRecord : Common::Synchronization::Threadable {
    SDReportHelper* owner = nullptr;
    std::string ids;
    bool skipChildren = false;
    bool ssdOnly = false;
    bool buildArchive = false;
    Completion callback = nullptr;
    void* callbackData = nullptr;

    void operator()() override { owner->runJob(*this); }
    // The record deletes itself here, so nothing may use it after this call. An inline run has no
    // thread to make the call, so GenerateReportThreadFunc makes it.
    void OnThreadExit() override { delete this; }
};

namespace {

bool isListedController(const std::string& type)
{
    return type == "ATTR_VALUE_TYPE_ARRAY_CONTROLLER" || type == "ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER" ||
           type == "ATTR_VALUE_TYPE_HBA";
}

// Every controller, failed controller and adapter directly below the
// library's root, after a fresh top-level pass.
std::string everyController()
{
    const Common::shared_ptr<Core::Device> root = SDLGlobals.m_pRoot;
    std::string ids;
    // Without a root the list stays empty, and runJob passes the empty list on to the generator.
    if (root.isNull())
        return ids;
    KVXCOMMON::ClearCommandCache(root);
    KVXCOMMON::TopLevelReenumeratePredicate predicate(root);
    root->Reenumerate(predicate);
    for (auto it = root->beginChild(); it != root->endChild(); ++it) {
        if (!isListedController((*it)->getValueFor("ATTR_NAME_TYPE")))
            continue;
        // The comma goes before each id but the first, so "A" and "B" give "A,B", the form
        // LoopControllerList takes apart.
        if (!ids.empty())
            ids += ",";
        ids += (*it)->getValueFor("ATTR_NAME_UNIQUE_ID");
    }
    return ids;
}

} // namespace

SDReportHelper::SDReportHelper() = default;

SDReportHelper::~SDReportHelper()
{
    // GetCompleteReportContents sets the handle to null when it closes the archive, so the archive
    // is not closed a second time here.
    if (archiveFile.isOpen() && archiveHandle != nullptr)
        Common::Compression::ZipClose(archiveHandle);
}

void SDReportHelper::GenerateReport(const std::string& ids, bool skipChildren, bool ssdOnly, bool buildArchive,
                                    bool threaded, Completion callback, void* callbackData)
{
    // Claimed in one step: two starts at once cannot both be accepted.
    bool idle = false;
    if (!jobRunning.compare_exchange_strong(idle, true))
        return;
    // Reset only after the claim, so a refused start leaves the running job's mark alone.
    reportGenerated = false;
    // A failed allocation has to come back as null: an exception here would leave jobRunning set,
    // and each later start would be refused.
    JobRecord* job = new (std::nothrow) JobRecord();
    if (job == nullptr) {
        jobRunning = false;
        return;
    }
    job->owner = this;
    job->ids = ids;
    job->skipChildren = skipChildren;
    job->ssdOnly = ssdOnly;
    job->buildArchive = buildArchive;
    job->callback = callback;
    job->callbackData = callbackData;
    {
        // The scope ends before the job starts, because an inline run locks the same mutex in
        // runJob and would block on itself.
        std::lock_guard<std::mutex> lock(KWTReportStatusMutex);
        controllerCount = controllerDevicesDone = controllerDeviceTotal = reportDevicesDone = reportDeviceTotal = 0;
        progressText.clear();
        controllerName.clear();
    }
    if (!threaded) {
        GenerateReportThreadFunc(job);
        return;
    }
    // After a successful launch the record belongs to the thread, which may already have deleted
    // it, so it is not touched again on that path.
    if (!Common::Synchronization::Thread::Launch(*job)) {
        // No thread: the job never ran, so nothing is running and nothing
        // is told.
        delete job;
        jobRunning = false;
    }
}

void SDReportHelper::GenerateReportThreadFunc(void* record)
{
    JobRecord* job = static_cast<JobRecord*>(record);
    (*job)();
    job->OnThreadExit();
}

void SDReportHelper::runJob(JobRecord& job)
{
    jobRunning = true;
    {
        std::lock_guard<std::mutex> lock(KWTReportStatusMutex);
        controllerCount = reportDevicesDone = reportDeviceTotal = 0;
        // Undoes a cancel meant for an earlier job, which would otherwise stop this one at its
        // first progress report.
        keepGoing = true;
    }
    std::string ids = job.ids;
    if (ids.empty())
        ids = everyController();
    // The kernel's clock, as the report's own time stamp takes it.
    const long reportTime = static_cast<long>(Platform::current().wallClock());
    const bool completed = generator.GenerateReport(this, ids, job.skipChildren, job.ssdOnly);
    // Set before the archive is built and also after a cancelled run, so it does not say that an
    // archive is ready.
    reportGenerated = true;
    // A cancelled report gets no archive; the earlier one stays.
    if (completed && job.buildArchive)
        buildArchive(ids, job.ssdOnly, reportTime);
    // Cleared before the callback, so that a new start made from inside the callback is accepted.
    jobRunning = false;
    if (job.callback != nullptr)
        job.callback(job.callbackData);
}

bool SDReportHelper::ProgressReportingCallback(int count, int devicesDone, int deviceTotal, std::string name,
                                               int reportDone, int reportTotal, std::string text)
{
    std::lock_guard<std::mutex> lock(KWTReportStatusMutex);
    controllerCount = count;
    controllerDevicesDone = devicesDone;
    controllerDeviceTotal = deviceTotal;
    controllerName = name;
    reportDevicesDone = reportDone;
    reportDeviceTotal = reportTotal;
    progressText = text;
    // This return value is how a cancel reaches the generator: it is false once CancelReport has
    // cleared the flag.
    return keepGoing;
}

void SDReportHelper::GetReportStatus(std::string& text, std::string& name, long long& devicesDone,
                                     long long& deviceTotal, long long& reportDone, long long& reportTotal) const
{
    std::lock_guard<std::mutex> lock(KWTReportStatusMutex);
    text = progressText;
    name = controllerName;
    devicesDone = controllerDevicesDone;
    deviceTotal = controllerDeviceTotal;
    reportDone = reportDevicesDone;
    reportTotal = reportDeviceTotal;
}

void SDReportHelper::CancelReport() { keepGoing = false; }

Common::OutputStream& SDReportHelper::GetCompleteReportContents(Common::OutputStream& stream)
{
    // A zip's central directory stands at its end, so the archive must be closed before its bytes
    // are written out. Later calls find a null handle and only write.
    if (archiveFile.isOpen() && archiveHandle != nullptr) {
        Common::Compression::ZipClose(archiveHandle);
        archiveHandle = nullptr;
    }
    return archiveFile.Write(stream);
}

void SDReportHelper::AddDataStreamToCompleteReport(const std::string& name, const long* time,
                                                   const Common::Compression::_ZipDataStream& content, void* handle)
{
    if (!archiveFile.isOpen())
        return;
    // A handle passed in replaces the stored one; null means the member goes to the archive
    // already held.
    if (handle != nullptr)
        archiveHandle = handle;
    Common::Compression::ZipWrite(archiveHandle, name.c_str(), time, content);
}

// Never sets more to true, so the caller does that before its loop. With "7,9" the first call
// gives "7" and leaves "9"; the second gives "9" and clears more, with the list left as it is. A
// trailing comma as in "7," ends after "7", and an empty list yields one empty item.
void SDReportHelper::LoopControllerList(bool& more, std::string& list, std::string& item)
{
    const std::string::size_type comma = list.find(',');
    if (comma == std::string::npos) {
        item = list;
        more = false;
        return;
    }
    item = list.substr(0, comma);
    if (comma + 1 < list.size())
        list.erase(0, comma + 1);
    else
        more = false;
}

} // namespace KVXSDL_PRIVATE
