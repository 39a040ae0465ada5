// The background tasks of a controller: the running tasks as progress
// records, stopping a task together with the tasks of the same logical
// drive's other containers, a task's priority as its container's task
// delay, the paused state of controller I/O, and pausing and resuming it
// on the saved read-write handle.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"

#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorOperationChecks.h"
#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaCallFrame.h"
#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaRequestBuffers.h"
#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaWriteHandleGrabber.h"
#include "RaidModel/Implementation/Qor/objects/logical/QorBasicLogicalDrive.h"
#include "RaidModel/Implementation/Qor/translations/fsa/QorFsaValueMaps.h"
#include "RaidModel/Implementation/Qor/objects/logical/fsa/QorLogicalDriveInfo.h"
#include "RaidModel/Implementation/Qor/objects/logical/QorDriveAddresses.h"
#include "RaidModel/Implementation/Qor/objects/logical/fsa/QorMemberDrives.h"
#include "RaidModel/Implementation/Qor/objects/logical/fsa/QorTaskProgress.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "RaidModel/Interface/records/controller/Progress.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "fsaapi/adapter/FsaAdapterQueries.h"
#include "fsaapi/adapter/FsaPauseResume.h"
#include "fsaapi/aif/FsaTasks.h"
#include "fsaapi/logical/info/FsaContainerInfoQueries.h"
#include "fsaapi/logical/changes/FsaContainerOps.h"

#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorAdapter";
constexpr uint32_t NoContainer = 0xFFFFFFFFu;
constexpr uint32_t ReconfigurationTask = 14;
constexpr uint32_t HighestRelatedContainer = 255;

void resourceError(Ret& ret, int line, const char* text)
{
    ret.ReturnCode = -3;
    QorErrorPrintf(SourceFile, line, "*** Resource Error: %s ***", text);
}

// The controller's task descriptors: the count first, then that many
// read. False when a step failed; `ret` then says which. The list never
// holds more descriptors than were read into it.
bool readTaskList(FSA_HANDLE handle, std::vector<FSA_TASK_DESCRIPTOR>& tasks, Ret& ret, const char* countLabel,
                  const char* readLabel, const char* resourceLabel, bool& countFailed)
{
    uint32_t count = 0;
    countFailed = false;
    FSA_STATUS status = FsaGetTaskList(handle, nullptr, nullptr, nullptr, &count, 0);
    if (status != FSA_STS_SUCCESS) {
        fsaApiError(SourceFile, __LINE__, ret, countLabel, status);
        ret.UnsignedReturnValue = count;
        ret.SignedReturnValue = 0;
        countFailed = true;
        return false;
    }
    if (count == 0) {
        tasks.clear();
        return true;
    }
    try {
        tasks.assign(count, FSA_TASK_DESCRIPTOR{});
    } catch (const std::bad_alloc&) {
        resourceError(ret, __LINE__, resourceLabel);
        countFailed = true;
        return false;
    }
    uint32_t found = count;
    status = FsaGetTaskList(handle, nullptr, nullptr, tasks.data(), &found,
                            static_cast<uint32_t>(tasks.size() * sizeof(FSA_TASK_DESCRIPTOR)));
    if (found < tasks.size())
        tasks.resize(found);
    if (status != FSA_STS_SUCCESS) {
        fsaApiError(SourceFile, __LINE__, ret, readLabel, status);
        return false;
    }
    return true;
}

// The container descriptions a logical drive is made of: its own and those
// it is built from.
std::vector<const QorLogicalDriveInfo*> descriptionsOf(const QorBasicLogicalDrive& drive)
{
    std::vector<const QorLogicalDriveInfo*> out;
    if (drive.getLogicalDriveInfo() != nullptr)
        out.push_back(drive.getLogicalDriveInfo());
    for (const QorLogicalDriveInfo* info : drive.getSecondLevelInfos())
        if (info != nullptr && info != drive.getLogicalDriveInfo())
            out.push_back(info);
    return out;
}

uint32_t identifierOf(const QorLogicalDriveInfo* info)
{
    const FSA_CONTAINER_INFO_EXTND* record = info->getContainerInfo();
    return record != nullptr ? record->container.uniqueId : 0;
}

FSA_STATUS setDelay(FSA_HANDLE handle, const tag_FSA_CONTAINER& container, uint32_t delay)
{
    FSA_CONTAINER_OP_ARGS operand{};
    std::memcpy(operand.bytes, &delay, sizeof delay);
    return FsaContainer(handle, &container, FSA_CO_SET_DELAY, &operand);
}

// The containers of a reconfiguration that take its delay after its own,
// in the order they are set, with their error labels.
struct RelatedContainer {
    tag_FSA_CONTAINER FSA_CONTAINER_INFO_EXTND::*field;
    const char* label;
};
constexpr RelatedContainer RelatedContainers[] = {
    {&FSA_CONTAINER_INFO_EXTND::morphContainer, "FsaContainer(x,x,FSA_CO_SET_DELAY,x,x) - MorphOriginal"},
    {&FSA_CONTAINER_INFO_EXTND::morphSource, "FsaContainer(x,x,FSA_CO_SET_DELAY,x,x) - MorphSource"},
    {&FSA_CONTAINER_INFO_EXTND::morphDestination, "FsaContainer(x,x,FSA_CO_SET_DELAY,x,x) - MorphDestination"},
    {&FSA_CONTAINER_INFO_EXTND::morphLinkB, "FsaContainer(x,x,FSA_CO_SET_DELAY,x,x) - MorphTemp"},
    {&FSA_CONTAINER_INFO_EXTND::morphLinkA, "FsaContainer(x,x,FSA_CO_SET_DELAY,x,x) - MorphCopy"},
};

} // namespace

Ret QorAdapter::getProgress(ProgressCollection& list)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation,
                          "QorAdapter::getProgress(ProgressCollection& progList)");
    Ret ret(0);
    if (isBrisnelController(this)) {
        RaidObjectList drives;
        getChildren(drives, "LogicalDrive", true, true);
        for (RaidObject* drive : drives)
            static_cast<LogicalDrive*>(drive)->getProgress(list);
        RaidObjectList devices;
        getChildren(devices, "HardDrive", true, true);
        for (RaidObject* device : devices)
            static_cast<HardDrive*>(device)->getProgress(list);
        return ret;
    }
    try {
        std::vector<FSA_TASK_DESCRIPTOR> tasks;
        bool countFailed = false;
        if (!readTaskList(m_hAdapter, tasks, ret, "FsaGetTaskList()#1", "FsaGetTaskList()#2",
                          "new FSA_TASK_DESCRIPTOR[numFsaTDs] failed", countFailed))
            return ret;
        const uint64_t controller = getAddr().getAdapterID();
        const uint32_t highestContainer = m_generalInfo.fsaMaxContainerNumber;
        for (const FSA_TASK_DESCRIPTOR& task : tasks) {
            Progress record;
            record.setDeviceAddr(Addr(controller));
            record.setTaskID(task.TaskId);
            record.setType(static_cast<EnumTaskType>(QorGetTaskType(&task)));
            record.setPriority(static_cast<EnumPriorityLevel>(2));
            record.setPercent(0);
            QorGetTaskDetails(m_hAdapter, record, ret);
            Addr at(controller);
            if (task.Container.containerNumber > highestContainer) {
                at = qorDeviceAddress(controller, task.Device.bus, qorFsaDeviceId(task.Device.target, task.Device.lun));
            } else {
                at = qorLogicalDriveAddress(controller, task.Container.containerNumber);
                RaidObject* drive = getChild(at, true);
                if (drive != nullptr && std::strcmp(drive->typeName(), "QorBasicLogicalDrive") == 0) {
                    const QorLogicalDriveInfo* info = static_cast<QorBasicLogicalDrive*>(drive)->getLogicalDriveInfo();
                    if (info != nullptr)
                        record.setPriority(info->GetTaskPriority());
                }
            }
            record.setDeviceAddr(at);
            if (record.getType() != 0)
                list.add(record);
        }
    } catch (const std::bad_alloc&) {
        resourceError(ret, __LINE__, "new FSA_TASK_DESCRIPTOR[numFsaTDs] failed");
    }
    return ret;
}

Ret QorAdapter::getProgress(Progress& one)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorAdapter::getProgress(Progress& progList)");
    if (isBrisnelController(this))
        return Ret(-1);
    ProgressCollection list;
    Ret ret = getProgress(list);
    if (ret.ReturnCode == 0 && list.getProgressCount() != 0)
        one = list.getCollection().front();
    return ret;
}

Ret QorAdapter::abortTask(unsigned long taskId)
{
    return runFsaCall("QorAdapter::abortTask()", SourceFile, __LINE__, this, [&](FsaCallScope& call) {
        Ret& ret = call.result();
        std::vector<uint32_t> ids{static_cast<uint32_t>(taskId)};
        FSA_TASK_INFO details{};
        if (!call.check(__LINE__, "FsaGetTaskDetails(x,x,x)",
                        FsaGetTaskDetails(m_hAdapter, static_cast<uint32_t>(taskId), &details)))
            return;
        const tag_FSA_CONTAINER& own = details.Task.Container;
        if (own.containerNumber != NoContainer) {
            RaidObjectList drives;
            getChildren(drives, "QorBasicLogicalDrive", true, true);
            for (RaidObject* object : drives) {
                const std::vector<const QorLogicalDriveInfo*> containers =
                    descriptionsOf(*static_cast<QorBasicLogicalDrive*>(object));
                bool holds = false;
                for (const QorLogicalDriveInfo* info : containers)
                    holds = holds || identifierOf(info) == own.uniqueId;
                if (!holds)
                    continue;
                std::vector<FSA_TASK_DESCRIPTOR> tasks;
                bool countFailed = false;
                readTaskList(m_hAdapter, tasks, ret, "FsaGetTaskList()", "FsaGetTaskList()",
                             "new FSA_TASK_DESCRIPTOR[numFsaTDs]", countFailed);
                if (countFailed)
                    return;
                for (const FSA_TASK_DESCRIPTOR& task : tasks) {
                    for (const QorLogicalDriveInfo* info : containers) {
                        const uint32_t other = identifierOf(info);
                        if (other != own.uniqueId && task.Container.uniqueId == other && task.TaskId != taskId) {
                            ids.push_back(task.TaskId);
                            break;
                        }
                    }
                }
                break;
            }
        }
        FSA_HANDLE handle = call.openWriteHandle(__LINE__);
        if (handle == nullptr)
            return;
        for (uint32_t id : ids) {
            if (!call.check(__LINE__, "FsaTask(x,x,x)", FsaTask(handle, id, FSA_TASK_ACTION_STOP)))
                break;
        }
    });
}

Ret QorAdapter::setTaskPriority(unsigned long taskId, EnumPriorityLevel level)
{
    return runFsaCall("QorAdapter::setTaskPriority()", SourceFile, __LINE__, this, [&](FsaCallScope& call) {
        Ret& ret = call.result();
        FSA_TASK_INFO details{};
        if (!call.check(__LINE__, "FsaGetTaskDetails(x,x,x)",
                        FsaGetTaskDetails(m_hAdapter, static_cast<uint32_t>(taskId), &details)))
            return;
        const uint32_t function = details.Task.TaskType;
        if (!taskSupportsSettingItsPriority(static_cast<FSA_TASK_FUNCTION>(function))) {
            QorOperationChecks::notSupported(SourceFile, __LINE__, ret,
                                             "!taskSupportsSettingItsPriority(taskInfo.taskDesc.taskFunction)");
            return;
        }
        FSA_HANDLE handle = call.openWriteHandle(__LINE__);
        if (handle == nullptr)
            return;
        const int value = static_cast<int>(level);
        const uint32_t delay = value == 0 ? 100 : (value == 2 ? 0 : 50);
        FsaContainerInfoGrabber info;
        const tag_FSA_CONTAINER& own = details.Task.Container;
        if (function == ReconfigurationTask) {
            if (FsaGetContainerInfo2(m_hAdapter, 0, &own, info.get(), info.size()) != FSA_STS_SUCCESS)
                return;
            call.check(__LINE__, "FsaContainer(x,x,FSA_CO_SET_DELAY,x,x) - Original", setDelay(handle, own, delay));
            for (const RelatedContainer& related : RelatedContainers) {
                const tag_FSA_CONTAINER container = info.get()->*related.field;
                if (container.containerNumber <= HighestRelatedContainer)
                    call.check(__LINE__, related.label, setDelay(handle, container, delay));
            }
            return;
        }
        tag_FSA_CONTAINER target = own;
        if (FsaGetContainerInfo2(m_hAdapter, 0, &own, info.get(), info.size()) == FSA_STS_SUCCESS) {
            const tag_FSA_CONTAINER parent = info.get()->parentContainer;
            FsaContainerInfoGrabber parentInfo;
            if (parent.containerNumber != NoContainer &&
                FsaGetContainerInfo2(m_hAdapter, 0, &parent, parentInfo.get(), parentInfo.size()) == FSA_STS_SUCCESS)
                target = parent;
        }
        call.check(__LINE__, "FsaContainer(x,x,FSA_CO_SET_DELAY,x,x)", setDelay(handle, target, delay));
    });
}

Ret QorAdapter::isPaused(bool& paused)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorAdapter::isPaused()");
    Ret ret(0);
    if (isBrisnelController(this)) {
        ret.ReturnCode = -1;
        return ret;
    }
    paused = false;
    int value = 0;
    const FSA_STATUS status = FsaIsAdapterPausedEx(m_hAdapter, &value);
    if (status != FSA_STS_SUCCESS)
        fsaApiError(SourceFile, __LINE__, ret, "FsaIsAdapterPausedEx()", status);
    else
        paused = value != 0;
    return ret;
}

Ret QorAdapter::pauseResumeIO(unsigned long seconds)
{
    return runFsaCall("QorAdapter::pauseResumeIO()", SourceFile, __LINE__, this, [&](FsaCallScope& call) {
        Ret& ret = call.result();
        if (seconds > 2147483647ul)
            seconds = 2147483647ul;
        if (seconds != 0 && getSavedWriteHandle() == nullptr)
            openSavedWriteHandle();
        FSA_HANDLE saved = getSavedWriteHandle();
        if (saved == nullptr) {
            call.badParameter(__LINE__, "No saved FSA API read-write handle available", 0);
            return;
        }
        const FSA_STATUS status = FsaPauseResumeIo(saved, static_cast<int32_t>(seconds));
        if (seconds == 0)
            closeSavedWriteHandle();
        if (status != FSA_STS_SUCCESS)
            fsaApiError(SourceFile, __LINE__, ret, "FsaPauseResumeIo(x,x)", status);
        else if (seconds != 0)
            setAsyncRescanActive(true);
    });
}
