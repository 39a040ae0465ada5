// The progress of the task running on a logical drive: from the framework
// device's status and percent attributes on a framework-family controller,
// from the firmware's task list on a firmware-API controller.
#include "RaidModel/Implementation/Qor/objects/logical/QorBasicLogicalDrive.h"

#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorAttributeText.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Implementation/Qor/objects/logical/fsa/QorLogicalDriveInfo.h"
#include "RaidModel/Implementation/Qor/objects/logical/QorDriveAddresses.h"
#include "RaidModel/Implementation/Qor/objects/logical/fsa/QorTaskProgress.h"
#include "RaidModel/Interface/records/controller/Progress.h"
#include "common/text/Conversion.h"

#include <cstring>

namespace {

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorBasicLogicalDrive";
constexpr const char* StatusAttribute = "ATTR_NAME_STATUS";
constexpr uint64_t FrameworkTaskIdBase = 100;
constexpr int32_t TaskInProgress = 2;

enum class TaskPriority { None, Expand, Rebuild };

// A framework status that names a running task.
struct FrameworkTask {
    const char* status;
    int32_t type;
    TaskPriority priority;
    const char* percentAttribute;
};

constexpr FrameworkTask FrameworkTasks[] = {
    {"ATTR_VALUE_STATUS_EXPANDING", 11, TaskPriority::Expand, "ATTR_NAME_EXPAND_PERCENT_COMPLETE"},
    {"ATTR_VALUE_STATUS_ERASE_IN_PROGRESS", 1, TaskPriority::None, "ATTR_NAME_ERASE_PERCENT_COMPLETE"},
    {"ATTR_VALUE_STATUS_RECOVERING", 6, TaskPriority::Rebuild, "ATTR_NAME_REBUILD_PERCENT_COMPLETE"},
    {"ATTR_VALUE_STATUS_RPI_IN_PROGRESS", 19, TaskPriority::None,
     "ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE_EXTENDED"},
};

const FrameworkTask* frameworkTaskOf(const std::string& status)
{
    for (const FrameworkTask& task : FrameworkTasks)
        if (status == task.status)
            return &task;
    return nullptr;
}

void readPercent(Common::shared_ptr<Core::Device> device, const char* attribute, Progress& progress)
{
    std::string text;
    if (GetValueForAttribute(device, attribute, text))
        progress.setPercent(Conversion::toNumber<unsigned int>(text));
}

void caught(Ret& ret, int line)
{
    ret.ReturnCode = -13;
    QorErrorPrintf(SourceFile, line, "*** Exception Caught ***");
}

} // namespace

void QorBasicLogicalDrive::progressOf(QorLogicalDriveInfo* info, Progress& progress, Ret& ret)
{
    QorGetLogicalDriveProgress(controller != nullptr ? controller->getAdapterHandle() : nullptr, info, progress, ret);
}

Ret QorBasicLogicalDrive::getProgress(Progress& progress)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorBasicLogicalDrive::getProgress(Progress&)");
    Ret ret(0);
    const Addr at = qorLogicalDriveAddress(getAdapter() != nullptr ? getAdapter()->getAddr().getAdapterID() : Addr::Unset,
                                           getAddr().getLogicalDriveID());
    progress.setDeviceAddr(at);
    if (isBrisnelController(getAdapter())) {
        std::string status;
        if (GetValueForAttribute(frameworkDevice, StatusAttribute, status) && status == FrameworkTasks[0].status) {
            progress.setStatus(static_cast<EnumTaskState>(TaskInProgress));
            progress.setTaskID(FrameworkTaskIdBase);
            progress.setType(static_cast<EnumTaskType>(FrameworkTasks[0].type));
            readPercent(frameworkDevice, FrameworkTasks[0].percentAttribute, progress);
        }
        return ret;
    }
    try {
        progressOf(description, progress, ret);
    } catch (...) {
        caught(ret, __LINE__);
    }
    return ret;
}

Ret QorBasicLogicalDrive::getProgress(ProgressCollection& tasks)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation,
                          "QorBasicLogicalDrive::getProgress(ProgressCollection&)");
    Ret ret(0);
    Progress progress;
    const Addr at = qorLogicalDriveAddress(getAdapter() != nullptr ? getAdapter()->getAddr().getAdapterID() : Addr::Unset,
                                           getAddr().getLogicalDriveID());
    progress.setDeviceAddr(at);
    if (isBrisnelController(getAdapter())) {
        std::string status;
        GetValueForAttribute(frameworkDevice, StatusAttribute, status);
        if (const FrameworkTask* task = frameworkTaskOf(status)) {
            progress.setStatus(static_cast<EnumTaskState>(TaskInProgress));
            progress.setTaskID(FrameworkTaskIdBase + tasks.getProgressCount());
            progress.setType(static_cast<EnumTaskType>(task->type));
            if (task->priority == TaskPriority::Expand)
                progress.setPriority(getAdapter()->getExpandPriority());
            else if (task->priority == TaskPriority::Rebuild)
                progress.setPriority(getAdapter()->getRebuildPriority());
            readPercent(frameworkDevice, task->percentAttribute, progress);
        }
        if (progress.getType() != 0)
            tasks.add(progress);
        return ret;
    }
    try {
        if (!secondLevel.empty()) {
            progressOf(description, progress, ret);
            for (QorLogicalDriveInfo* member : secondLevel)
                progressOf(member, progress, ret);
        } else if (raidLevel == RAID_RAID_VOLUME) {
            progressOf(description, progress, ret);
            if (ret.ReturnCode == 0) {
                for (unsigned long i = 0; i < getChildCount(); ++i) {
                    RaidObject* child = getChild(static_cast<int>(i));
                    if (child == nullptr) {
                        QorTracePrintf("getProgress():QorLogicalDrive object is null");
                        continue;
                    }
                    if (std::strcmp(child->typeName(), "QorBasicLogicalDrive") != 0)
                        continue;
                    progressOf(static_cast<QorBasicLogicalDrive*>(child)->description, progress, ret);
                }
            }
        } else {
            progressOf(description, progress, ret);
        }
        if (progress.getType() != 0)
            tasks.add(progress);
    } catch (...) {
        caught(ret, __LINE__);
    }
    return ret;
}
