#include "fsaapi/device/tasks/FsaStorageDevice2.h"

#include "fsaapi/checks/CtDeadPartitions.h"
#include "fsaapi/checks/PckDeviceChecks.h"
#include "fsaapi/logical/changes/PckCheckAndRemoveActiveCtrs.h"
#include "fsaapi/ctrequests/adapter/CtAdapterRequests.h"
#include "fsaapi/ctrequests/adapter/CtConfigRequests.h"
#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/base/fib/FsaBytes.h"
#include "fsaapi/devicehandles/CtSliceFromDriveHandle.h"
#include "fsaapi/device/blink/ScsiBlinkDrive.h"
#include "fsaapi/devicehandles/ScsiDeviceHandle.h"
#include "fsaapi/device/tasks/ScsiDeviceTasks.h"
#include "fsaapi/devicerequest/ScsiSendFib.h"

namespace {

constexpr uint32_t DEVICE_ACTION_ENABLE = 5;
constexpr uint32_t DEVICE_ACTION_DOWN = 6;
constexpr uint32_t NEXUS_MODE_QUERY = 0;
constexpr uint32_t NEXUS_ANSWER_NO_DEVICE = 2;
constexpr uint32_t CONTROL_WORDS_SIZE = 8;

bool needsSlice(uint32_t operation)
{
    return operation != FSA_SDO_ENABLE_DEVICE && operation != FSA_SDO_NEXUS_MODE_1 &&
           operation != FSA_SDO_NEXUS_MODE_2 && operation != FSA_SDO_NOTHING;
}

bool runsWhilePaused(uint32_t operation) { return operation >= FSA_SDO_NEXUS_MODE_1 && operation <= FSA_SDO_NOTHING; }

// A firmware job on the drive raises 270.
void checkNoJob(FSAAPI_CONTEXT* context, uint32_t handle)
{
    PCK_ScsiDeviceIs(context, handle, PCK_DEVICE_HAS_TASK, FSA_THROW_ON_FAILURE);
}

// Two-word control requests for the device, not raised.
FSA_STATUS deviceControl(FSAAPI_CONTEXT* context, uint32_t handle, uint32_t command, uint32_t word0, uint32_t* word1)
{
    unsigned char words[CONTROL_WORDS_SIZE] = {};
    FsaByteWriter out(words, sizeof words);
    out.u32(0, word0);
    const FSA_STATUS status = SCSI_sendfib(context, handle, command, words, sizeof words, 0);
    if (word1 != nullptr)
        *word1 = FsaByteReader(words, sizeof words).u32(4);
    return status;
}

// Nexus control in `mode`; for the query the answer goes to `inOut`.
FSA_STATUS nexusControl(FSAAPI_CONTEXT* context, uint32_t handle, uint32_t mode, uint32_t* inOut)
{
    uint32_t answer = 0;
    const FSA_STATUS status = deviceControl(context, handle, NexusControl, mode, &answer);
    if (status == FSA_STS_DYN_PROPS_FAILED)
        return FSA_STS_NOT_SUPPORTED;
    if (status != FSA_STS_SUCCESS)
        return status;
    if (answer == NEXUS_ANSWER_NO_DEVICE)
        return FSA_STS_DEVICE_NOT_FOUND;
    if (answer > NEXUS_ANSWER_NO_DEVICE)
        return FSA_STS_FAILURE;
    if (mode == NEXUS_MODE_QUERY) {
        *inOut = answer;
        return FSA_STS_SUCCESS;
    }
    return answer == 1 ? FSA_STS_SUCCESS : FSA_STS_FAILURE;
}

// Zeroing: operations 2 and 3 refuse a drive that holds data of a DOS
// partition or a boot record; 4 refuses, 5 deletes the logical drives on
// the drive.
FSA_STATUS zeroDrive(FSAAPI_CONTEXT* context, uint32_t operation, uint32_t handle, int slice)
{
    if (operation == FSA_SDO_ZERO_UNLESS_DOS && SCSI_hasDosPartition(context, slice))
        return FSA_STS_DRIVE_ALREADY_INITIALIZED;
    if (operation <= FSA_SDO_ZERO_UNLESS_MBR && CT_MbrExists(context, static_cast<uint32_t>(slice)) != 0)
        return FSA_STS_DRIVE_ALREADY_INITIALIZED;
    checkNoJob(context, handle);
    PCK_CheckAndRemoveActiveCtrs(context, handle, operation == FSA_SDO_ZERO_DELETING ? 1 : 0, 0);
    SCSI_StartZero(context, handle);
    return FSA_STS_SUCCESS;
}

// The operations that change the drive, in a read-write open.
FSA_STATUS changeDrive(FSAAPI_CONTEXT* context, uint32_t operation, FSA_SDO_DATA* data, uint32_t* inOut,
                       uint32_t handle, int slice)
{
    const FSA_GENERAL_INFO2& info = context->m_generalInfo;
    switch (operation) {
    case FSA_SDO_VERIFY:
    case FSA_SDO_VERIFY_REPLACE:
        checkNoJob(context, handle);
        SCSI_StartVerify(context, handle, operation == FSA_SDO_VERIFY_REPLACE ? 1 : 0);
        return FSA_STS_SUCCESS;
    case FSA_SDO_ZERO_UNLESS_DOS:
    case FSA_SDO_ZERO_UNLESS_MBR:
    case FSA_SDO_ZERO_UNUSED:
    case FSA_SDO_ZERO_DELETING:
        return zeroDrive(context, operation, handle, slice);
    case FSA_SDO_REMOVE_DEAD_PARTITIONS:
        CT_RemoveDeadPartitions(context, handle, data != nullptr ? &data->partition : nullptr);
        return FSA_STS_SUCCESS;
    case FSA_SDO_SET_CACHE_POLICY:
        if (!FsaBit(info.fsaSupportedOptions2, FSA_OPT2_DRIVE_CACHE_POLICY))
            return FSA_STS_NOT_SUPPORTED;
        if (data == nullptr)
            return FSA_STS_BAD_PARAMETER;
        CT_SetDeviceCachePolicy(context, handle, data->cachePolicy);
        return FSA_STS_SUCCESS;
    case FSA_SDO_DOWN_UNUSED_DEVICE:
        PCK_CheckAndRemoveActiveCtrs(context, handle, 0, 0);
        return deviceControl(context, handle, TargetDeviceControl, DEVICE_ACTION_DOWN, nullptr);
    case FSA_SDO_FORCE_DOWN_DEVICE:
        return deviceControl(context, handle, TargetDeviceControl, DEVICE_ACTION_DOWN, nullptr);
    case FSA_SDO_ENABLE_DEVICE:
        return deviceControl(context, handle, TargetDeviceControl, DEVICE_ACTION_ENABLE, nullptr);
    case FSA_SDO_NEXUS_MODE_1:
    case FSA_SDO_NEXUS_MODE_2:
        return nexusControl(context, handle, operation - FSA_SDO_NEXUS_MODE_1 + 1, nullptr);
    case FSA_SDO_NEXUS_QUERY:
        if (inOut == nullptr)
            return FSA_STS_BAD_PARAMETER;
        return nexusControl(context, handle, NEXUS_MODE_QUERY, inOut);
    case FSA_SDO_NOTHING:
        return FSA_STS_SUCCESS;
    case FSA_SDO_SECURE_ERASE:
        if (!FsaBit(info.fsaSupportedOptions2, FSA_OPT2_SECURE_ERASE))
            return FSA_STS_NOT_SUPPORTED;
        checkNoJob(context, handle);
        return SCSI_StartSecureErase(context, handle, data->text);
    case FSA_SDO_ATA_PASSWORD:
        // Setting or clearing a drive's password needs the password itself.
        if (data->text == nullptr)
            return FSA_STS_BAD_PARAMETER;
        if (*inOut != 0)
            return SCSI_SetATAPassword(context, handle, data->text);
        return SCSI_ClearATAPassword(context, handle, data->text);
    default:
        return FSA_STS_INVALID_REQUEST;
    }
}

} // namespace

FSA_STATUS FsaStorageDevice2(FSA_HANDLE handle, const FSA_STORAGE_DEVICE* device, uint32_t operation,
                             FSA_SDO_DATA* data, uint32_t* inOut)
{
    return FsaApiCall("FsaStorageDevice2", handle, FsaCallNeedsOf(FsaCallKind::Read, false), [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (device == nullptr)
            return FSA_STS_BAD_PARAMETER;
        const bool needsData = operation == FSA_SDO_BLINK_DRIVE || operation == FSA_SDO_SECURE_ERASE ||
                               operation == FSA_SDO_ATA_PASSWORD;
        if ((needsData && data == nullptr) || (operation == FSA_SDO_ATA_PASSWORD && inOut == nullptr))
            return FSA_STS_BAD_PARAMETER;
        if (context->m_paused != 0 && !runsWhilePaused(operation))
            return FSA_STS_CONTROLLER_PAUSED;

        const FSA_HANDLE owner = FsaApiOwningAdapterHandle(context, device);
        if (owner != nullptr) {
            const FsaForwardScope forward;
            if (!forward.allowed())
                return FSA_STS_INVALID_HANDLE;
            return FsaStorageDevice2(owner, device, operation, data, inOut);
        }

        const uint32_t driveHandle = SCSI_GetInternalID(context, device);
        int slice = -1;
        if (needsSlice(operation))
            slice = CT_GetSliceFromDriveHandle(context, static_cast<int>(driveHandle), 1, nullptr);

        if (operation == FSA_SDO_BLINK_DRIVE) {
            if (FsaBit(context->m_generalInfo.fsaSupportedOptions2, FSA_OPT2_FIRMWARE_BLINK))
                SCSI_FWBlinkDrive(context, driveHandle, data->blinkSeconds != 0 ? 1 : 0);
            else
                SCSI_BlinkDrive(context, device, data->blinkSeconds);
            return FSA_STS_SUCCESS;
        }
        const FSA_STATUS access = FsaCheckAccess(context->m_access, FsaCallKind::Write);
        if (access != FSA_STS_SUCCESS)
            return access;
        if (operation == FSA_SDO_REMOVE_DEAD_PARTITIONS)
            PCK_ValidateChannelMode(context, FSA_CHANNEL_MODE_SCSI, device, 1);
        if (operation > FSA_SDO_ATA_PASSWORD)
            return FSA_STS_INVALID_REQUEST;
        return changeDrive(context, operation, data, inOut, driveHandle, slice);
    });
}

FSA_STATUS FsaStorageDevice(FSA_HANDLE handle, const FSA_STORAGE_DEVICE* device, uint32_t operation,
                            FSA_SDO_DATA* data)
{
    FsaApiEntryExit trace("FsaStorageDevice");
    if (operation >= FSA_SDO_NEXUS_MODE_1)
        return FSA_STS_NOT_SUPPORTED;
    return FsaStorageDevice2(handle, device, operation, data, nullptr);
}
