// A hard drive's long-running tasks: starting verify, clear and secure
// erase, stopping and re-enabling a framework-family drive's erase, and the
// drive's task progress. Framework-family drives perform write operations
// on their framework device and read their progress from its attributes;
// firmware-API drives call FsaStorageDevice2 and read the controller's
// task list.
#include "RaidModel/Implementation/Qor/objects/physical/QorHardDrive.h"

#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaCallFrame.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorAttachmentCalls.h"
#include "RaidModel/Interface/tree/ModelEnums.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorFrameworkWrite.h"
#include "RaidModel/Implementation/Qor/translations/fsa/QorFsaValueMaps.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorPhysicalDeviceAttach.h"
#include "RaidModel/Implementation/Qor/objects/logical/fsa/QorTaskProgress.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/records/controller/Progress.h"
#include "common/text/Conversion.h"
#include "core/devicemodel/Device.h"
#include "fsaapi/aif/AifStatuses.h"
#include "fsaapi/aif/FsaTaskRecords.h"
#include "fsaapi/aif/FsaTasks.h"
#include "fsaapi/device/tasks/FsaStorageDevice2.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorHardDrive";
constexpr int SecureEraseTask = 4;
constexpr int32_t EraseTaskType = 13;
constexpr int32_t InProgress = 2;
constexpr uint64_t FirstEraseTaskID = 100;
constexpr uint32_t DescriptorSize = sizeof(FSA_TASK_DESCRIPTOR);
// The room the second read gives at most: the count comes from the
// firmware, and only the first task is used.
constexpr uint32_t MaxDescriptors = 1024;

// The firmware's operation of each task, 1 to 5.
constexpr uint32_t TaskCodes[] = {0, 1, 5, 104, 104};

constexpr const char* ErasePatterns[] = {"ATTR_VALUE_ERASE_PATTERN_2", "ATTR_VALUE_ERASE_PATTERN_3",
                                         "ATTR_VALUE_ERASE_PATTERN_4"};

// A framework write on the drive's own device, with no arguments. A drive
// copied from another controller holds no device: not supported.
Ret driveWrite(const QorHardDrive& drive, const char* name)
{
    if (!isBrisnelController(drive.getAdapter()))
        return Ret(-1);
    if (!drive.getDevicePtr())
        return Ret(-1);
    return QorFrameworkWrite::write(drive.getDevicePtr(), name, {});
}

void setDeviceAddress(const QorHardDrive& drive, Progress& progress)
{
    Addr* address = progress.getDeviceAddr();
    if (drive.getAdapter() != nullptr)
        address->setAdapterID(drive.getAdapter()->getAddr().getAdapterID());
    if (drive.getChannel() != nullptr)
        address->setChannelID(drive.getChannel()->getAddr().getChannelID());
    address->setDeviceID(drive.getAddr().getDeviceID());
}

// The erase a framework-family drive's device reports; false when none runs.
bool frameworkErase(const QorHardDrive& drive, Progress& progress, uint64_t taskID)
{
    setDeviceAddress(drive, progress);
    const Common::shared_ptr<Core::Device>& device = drive.getDevicePtr();
    if (!device || !device->hasAttributeAndIs("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS"))
        return false;
    progress.setStatus(static_cast<EnumTaskState>(InProgress));
    progress.setTaskID(taskID);
    progress.setType(static_cast<EnumTaskType>(EraseTaskType));
    if (device->hasAttribute("ATTR_NAME_ERASE_PERCENT_COMPLETE"))
        progress.setPercent(Conversion::toNumber<unsigned long>(device->getValueFor("ATTR_NAME_ERASE_PERCENT_COMPLETE")));
    return true;
}

// The drive's task list; the first read has room for one descriptor, a
// second one for as many as the firmware reported.
FSA_STATUS readTaskList(FSA_HANDLE handle, const FSA_STORAGE_DEVICE* device,
                        std::vector<FSA_TASK_DESCRIPTOR>& descriptors, uint32_t& count)
{
    descriptors.assign(1, FSA_TASK_DESCRIPTOR{});
    count = 1;
    FSA_STATUS status = FsaGetTaskList(handle, device, nullptr, descriptors.data(), &count, DescriptorSize);
    if (status != FSA_STS_BUFFER_TOO_SMALL)
        return status;
    descriptors.assign(std::min(count, MaxDescriptors), FSA_TASK_DESCRIPTOR{});
    return FsaGetTaskList(handle, device, nullptr, descriptors.data(), &count,
                          static_cast<uint32_t>(descriptors.size()) * DescriptorSize);
}

} // namespace

Ret QorHardDrive::startTask(EnumHardDriveTask task, EnumErasePattern pattern, char* password)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorHardDrive::startTask()");
    const int32_t taskValue = task;
    if (isBrisnelController(getAdapter())) {
        // Only the secure erase is a task of these drives.
        if (taskValue != SecureEraseTask || !m_pDevice)
            return Ret(-1);
        Ret ret(0);
        QorFrameworkWrite::OperationPtr operation = QorFrameworkWrite::take(m_pDevice, "OPERATION_WRITE_ERASE_DRIVE", ret);
        if (!operation)
            return ret;
        const int32_t patternValue = pattern;
        if (patternValue < 1 || patternValue > 3)
            return Ret(-2);
        QorFrameworkWrite::set(*operation, "ATTR_NAME_ERASE_PATTERN", ErasePatterns[patternValue - 1]);
        QorFrameworkWrite::perform(m_pDevice, operation, ret);
        return ret;
    }
    Ret ret(0);
    runGuardedFsaBody(SourceFile, __LINE__, this, ret, [&](FsaCallScope& scope) {
        QorPhysicalDeviceAttach* attachment = qorAttachmentOf(*this);
        if (attachment == nullptr) {
            scope.badParameter(__LINE__, "Hard drive object had no attachment", 0);
            return;
        }
        if ((taskValue == 4 || taskValue == 5) && getAdapter()->getFeature(featSecureErase) == 0) {
            ret.ReturnCode = -1;
            return;
        }
        if (taskValue < 1 || taskValue > 5) {
            scope.badParameter(__LINE__, "Invalid hard drive task type.", taskValue);
            return;
        }
        FSA_HANDLE handle = scope.openWriteHandle(__LINE__);
        if (handle == nullptr)
            return;
        const uint32_t code = TaskCodes[taskValue - 1];
        FSA_SDO_DATA data;
        std::memset(&data, 0, sizeof data);
        data.operation = code;
        data.text = password;
        scope.check(__LINE__, "FsaStorageDevice2(x,x,x,x,x)",
                    FsaStorageDevice2(handle, &attachment->getDevInfo().device, code, &data, nullptr));
    });
    return ret;
}

Ret QorHardDrive::stopEraseDrive() { return driveWrite(*this, "OPERATION_WRITE_STOP_DRIVE_ERASE"); }

Ret QorHardDrive::enableEraseDrive() { return driveWrite(*this, "OPERATION_WRITE_ENABLE_ERASED_DRIVE"); }

Ret QorHardDrive::getProgress(Progress& progress)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorHardDrive::getProgress(Progress&)");
    Ret ret(0);
    if (isBrisnelController(getAdapter())) {
        frameworkErase(*this, progress, FirstEraseTaskID);
        return ret;
    }
    try {
        QorPhysicalDeviceAttach* attachment = qorAttachmentOf(*this);
        if (attachment == nullptr) {
            ret.ReturnCode = -2;
            QorErrorPrintf(SourceFile, __LINE__, "*** Bad Parameter: %s, paramValue=%d ***", "pAttach==NULL", 0);
            return ret;
        }
        setDeviceAddress(*this, progress);
        FSA_HANDLE handle = m_pQorAdapter != nullptr ? m_pQorAdapter->getAdapterHandle() : nullptr;
        std::vector<FSA_TASK_DESCRIPTOR> descriptors;
        uint32_t count = 0;
        FSA_STATUS status = readTaskList(handle, &attachment->getDevInfo().device, descriptors, count);
        if (status != FSA_STS_SUCCESS) {
            ret.ReturnCode = -5;
            ret.APIReturnCode = status;
            ret.SignedReturnValue = 0;
            ret.UnsignedReturnValue = count;
            QorErrorPrintf(SourceFile, __LINE__, "*** FSA API Error: %s fsaStatus=%d ***", "FsaGetTaskList()", status);
            return ret;
        }
        // The count the firmware reports never reaches past what was read.
        if (count > 0 && !descriptors.empty()) {
            progress.setTaskID(descriptors.front().TaskId);
            progress.setType(static_cast<EnumTaskType>(QorGetTaskType(&descriptors.front())));
            QorGetTaskDetails(handle, progress, ret);
        }
    } catch (const std::bad_alloc&) {
        ret.ReturnCode = -3;
        QorErrorPrintf(SourceFile, __LINE__, "*** Resource Error: %s ***", "new FSA_TASK_DESCRIPTOR[numFsaTDs]");
    } catch (...) {
        fsaCallCaughtException(SourceFile, __LINE__, ret);
    }
    return ret;
}

Ret QorHardDrive::getProgress(ProgressCollection& collection)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorHardDrive::getProgress(ProgressCollection&)");
    Ret ret(0);
    Progress progress;
    if (isBrisnelController(getAdapter())) {
        if (frameworkErase(*this, progress, FirstEraseTaskID + collection.getProgressCount()))
            collection.add(progress);
        return ret;
    }
    try {
        ret = getProgress(progress);
        if (ret.ReturnCode == 0)
            collection.add(progress);
    } catch (...) {
        fsaCallCaughtException(SourceFile, __LINE__, ret);
    }
    return ret;
}
