/*
 * Finds the task running on a logical drive and fills a progress record from it. The task list
 * supplies the id, type and priority, and the details request then uses that id to add state and
 * percentage. Errors go into the caller's Ret, and an idle drive leaves both the record and Ret as
 * they were.
 */
#include "RaidModel/Implementation/Qor/objects/logical/fsa/QorTaskProgress.h"

#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/translations/fsa/QorFsaValueMaps.h"
#include "RaidModel/Implementation/Qor/objects/logical/fsa/QorLogicalDriveInfo.h"
#include "RaidModel/Interface/records/controller/Progress.h"
#include "fsaapi/aif/FsaTasks.h"
#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaCallFrame.h"

#include <new>
#include <vector>

namespace {

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorHelper";
// Container numbers 0 to 63 count as a real morph target; anything from 64 up means there is none.
constexpr uint32_t MaxMorphContainer = 64;
constexpr int32_t TaskBuildVerify = 4;
constexpr int32_t TaskVerify = 5;
constexpr uint64_t ExplanationVerifyOnly = 0x2;

// FSA task state -> model task state.
constexpr int32_t TaskStateMap[] = {2, 4, 1, 3, 5, 0, 6, 7};

bool resourceError(Ret& ret, int line, const char* text)
{
    ret.ReturnCode = -3;
    QorErrorPrintf(SourceFile, line, "*** Resource Error: %s ***", text);
    return false;
}

// The container whose tasks are listed: the one being reconfigured when
// the first morph descriptor names one, else the drive's own.
tag_FSA_CONTAINER listedContainer(const QorLogicalDriveInfo* info)
{
    const FSA_CONTAINER_INFO_EXTND* c = info != nullptr ? info->getContainerInfo() : nullptr;
    if (c == nullptr)
        return tag_FSA_CONTAINER{FSA_CONTAINER_NONE, 0, 0};
    // A morph descriptor naming container 12 makes the tasks of 12 the ones listed, even though
    // the drive has another number.
    if (c->morphContainer.containerNumber < MaxMorphContainer)
        return c->morphContainer;
    return c->container;
}

} // namespace

// Needs the task id already set in the progress record, and the type too, since it may be changed
// at the end.
void QorGetTaskDetails(FSA_HANDLE handle, Progress& progress, Ret& ret)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorGetTaskDetails()");
    FSA_TASK_INFO details{};
    const FSA_STATUS status = FsaGetTaskDetails(handle, static_cast<uint32_t>(progress.getTaskID()), &details);
    if (status != FSA_STS_SUCCESS) {
        fsaApiError(SourceFile, __LINE__, ret, "QorGetTaskDetails(): FsaGetTaskDetails(x,x,x)", status);
        return;
    }
    // The bounds check keeps an unknown status from reading past the table. Status 0 becomes 2,
    // and 8 or more becomes 0.
    const int32_t state = details.Status < sizeof TaskStateMap / sizeof TaskStateMap[0] ? TaskStateMap[details.Status] : 0;
    progress.setStatus(static_cast<EnumTaskState>(state));
    const uint64_t percent = details.Progress / 10;
    // A held percentage of 0 counts as not yet set; otherwise the lower value wins. With 40 held,
    // a reading of 455 gives 45 and is ignored, while 305 gives 30 and replaces it. The
    // explanation changes together with the percentage it belongs to.
    if (progress.getPercent() == 0 || percent < progress.getPercent()) {
        progress.setPercent(percent);
        progress.setExplanation(details.Word44);
    }
    // Reads the explanation stored just above, so it has to follow that step.
    if (progress.getType() == TaskBuildVerify && (progress.getExplanation() & ExplanationVerifyOnly) != 0)
        progress.setType(static_cast<EnumTaskType>(TaskVerify));
}

// Asks with room for one task first, and asks once more with a larger buffer if the firmware says
// that was too small.
void QorGetLogicalDriveProgress(FSA_HANDLE handle, const QorLogicalDriveInfo* info, Progress& progress, Ret& ret)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorGetLogicalDriveProgress()");
    try {
        std::vector<FSA_TASK_DESCRIPTOR> tasks;
        try {
            tasks.resize(1);
        } catch (const std::bad_alloc&) {
            resourceError(ret, __LINE__, "pFsaTDs = new FSA_TASK_DESCRIPTOR");
            return;
        }
        const tag_FSA_CONTAINER container = listedContainer(info);
        uint32_t count = 1;
        FSA_STATUS status = FsaGetTaskList(handle, nullptr, &container, tasks.data(), &count,
                                           static_cast<uint32_t>(sizeof(FSA_TASK_DESCRIPTOR)));
        if (status == FSA_STS_BUFFER_TOO_SMALL) {
            try {
                // The first call has put the number of descriptors needed into count.
                tasks.assign(count, FSA_TASK_DESCRIPTOR{});
            } catch (const std::bad_alloc&) {
                resourceError(ret, __LINE__, "pFsaTDs = new FSA_TASK_DESCRIPTOR[numFsaTDs]");
                return;
            }
            status = FsaGetTaskList(handle, nullptr, &container, tasks.data(), &count,
                                    static_cast<uint32_t>(tasks.size() * sizeof(FSA_TASK_DESCRIPTOR)));
        }
        if (status != FSA_STS_SUCCESS) {
            fsaApiError(SourceFile, __LINE__, ret, "FsaGetTaskList()", status);
            // The caller gets the count along with the error status.
            ret.UnsignedReturnValue = count;
            ret.SignedReturnValue = 0;
            return;
        }
        if (count == 0 || tasks.empty())
            return;
        // The first task in the list stands for the drive. Its id and type must be in place before
        // the details are requested.
        progress.setTaskID(tasks[0].TaskId);
        progress.setType(static_cast<EnumTaskType>(QorGetTaskType(&tasks[0])));
        progress.setPriority(QorGetTaskPriority(info));
        QorGetTaskDetails(handle, progress, ret);
    } catch (...) {
        // No exception leaves this function; one not handled further in ends as -13.
        ret.ReturnCode = -13;
        QorErrorPrintf(SourceFile, __LINE__, "*** Exception Caught ***");
    }
}
