// Initializing drives for the adapter: a set through the physical-device
// operation, or one drive by writing its boot record.
#include "fsaapi/drivesets/FsaDriveSets.h"

#include "fsaapi/checks/PckDeviceChecks.h"
#include "fsaapi/logical/changes/PckCheckAndRemoveActiveCtrs.h"
#include "fsaapi/ctrequests/adapter/CtConfigRequests.h"
#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/devicehandles/CtSliceFromDriveHandle.h"
#include "fsaapi/devicehandles/ScsiDeviceHandle.h"
#include "fsaapi/drivesets/DriveSetSlices.h"
#include "platform/Kernel.h"

namespace {

enum : int { MBR_ABSENT = 0, MBR_PRESENT = 1, MBR_UNREADABLE = 2 };

// Time the adapter is given to settle after a drive's jobs were ended.
constexpr unsigned JOBS_SETTLE_MS = 2000;

// A drive may be taken over when forced, or when it carries neither the
// adapter's metadata nor a DOS partition.
bool mayInitialize(FSAAPI_CONTEXT* context, uint32_t slice, int mbr, uint32_t force)
{
    return force != 0 || (mbr == MBR_ABSENT && !SCSI_hasDosPartition(context, static_cast<int>(slice)));
}

} // namespace

FSA_STATUS FsaInitStorageDeviceSetForFsa(FSA_HANDLE handle, uint32_t force, uint32_t stopJobs,
                                         FSA_STORAGE_DEVICE** devices, uint32_t* count, uint32_t reserved,
                                         uint32_t alternate)
{
    FsaCallNeeds needs;
    needs.kind = FsaCallKind::Write;
    needs.optionWord = &FSA_GENERAL_INFO2::fsaSupportedOptions2;
    needs.optionBit = FSA_OPT2_INIT_DRIVE_SET;
    return FsaApiCall("FsaInitStorageDeviceSetForFsa", handle, needs, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (reserved != 0)
            return FSA_STS_BAD_PARAMETER;
        FSA_STORAGE_DEVICE* set = DriveSetCheck(context, devices, count);
        std::vector<uint32_t> internalIds(*count);
        std::vector<uint32_t> slices(*count);

        // Every drive is looked up and checked before the first drive is
        // changed (its jobs ended or its logical drives removed), so a
        // refusal leaves the whole set as it was.
        for (uint32_t i = 0; i < *count; ++i) {
            internalIds[i] = SCSI_GetInternalID(context, &set[i]);
            slices[i] = static_cast<uint32_t>(
                CT_GetSliceFromDriveHandle(context, static_cast<int>(internalIds[i]), 1, nullptr));
            if (stopJobs != 0)
                continue;
            DriveSetRequireIdle(context, internalIds[i]);
            const int mbr = CT_MbrExists(context, slices[i]);
            if (mbr == MBR_UNREADABLE)
                return FSA_STS_DEVICE_NOT_FOUND;
            if (!mayInitialize(context, slices[i], mbr, force))
                return FSA_STS_DRIVE_ALREADY_INITIALIZED;
        }
        for (uint32_t i = 0; i < *count; ++i) {
            if (stopJobs != 0) {
                DriveSetStopJobs(context, internalIds[i]);
                DriveSetRequireIdle(context, internalIds[i]);
            } else {
                PCK_CheckAndRemoveActiveCtrs(context, internalIds[i], 1, static_cast<int>(force));
            }
        }
        return DriveSetOperation(context, alternate != 0 ? QORIO_PHYDEV_INITIALIZE_ALTERNATE : QORIO_PHYDEV_INITIALIZE,
                                 slices, set, count, true);
    });
}

FSA_STATUS FsaInitStorageDeviceForFsa(FSA_HANDLE handle, uint32_t force, FSA_STORAGE_DEVICE* device,
                                      uint32_t stopJobs)
{
    FsaCallNeeds needs;
    needs.kind = FsaCallKind::Write;
    return FsaApiCall("FsaInitStorageDeviceForFsa", handle, needs, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (device == nullptr)
            return FSA_STS_BAD_PARAMETER;
        const uint32_t internalId = SCSI_GetInternalID(context, device);
        PCK_ValidateChannelMode(context, FSA_CHANNEL_MODE_SCSI, device, 1);
        // A drive without a slice is refused before any of its jobs is ended.
        const uint32_t slice =
            static_cast<uint32_t>(CT_GetSliceFromDriveHandle(context, static_cast<int>(internalId), 1, nullptr));
        if (stopJobs != 0 && DriveSetStopJobs(context, internalId) != 0)
            Platform::sleepMilliseconds(JOBS_SETTLE_MS);
        DriveSetRequireIdle(context, internalId);
        if (stopJobs == 0) {
            const int mbr = CT_MbrExists(context, slice);
            if (mbr == MBR_UNREADABLE)
                return FSA_STS_DEVICE_NOT_FOUND;
            if (!mayInitialize(context, slice, mbr, force))
                return FSA_STS_DRIVE_ALREADY_INITIALIZED;
            PCK_CheckAndRemoveActiveCtrs(context, internalId, 1, static_cast<int>(force));
        }
        CT_WriteMBR(context, slice, context->m_generalInfo.constantThirty);
        CT_ReConfig(context, 0);
        return FSA_STS_SUCCESS;
    });
}
