// Protecting a drive set and moving it into or out of the SSD-cache pool.
#include "fsaapi/drivesets/FsaDriveSets.h"

#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/drivesets/DriveSetSlices.h"
#include "fsaapi/drivesets/TembraCapability.h"

FSA_STATUS FsaStorageDeviceSetCachePool(FSA_HANDLE handle, FSA_STORAGE_DEVICE** devices, uint32_t* count,
                                        uint32_t add)
{
    FsaCallNeeds needs;
    needs.kind = FsaCallKind::Write;
    return FsaApiCall("FsaStorageDeviceSetCachePool", handle, needs, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        TembraRequirePool(context);
        const FSA_STORAGE_DEVICE* set = DriveSetCheck(context, devices, count);
        const std::vector<uint32_t> slices = DriveSetSlices(context, set, *count);
        const uint32_t sent = static_cast<uint32_t>(slices.size());
        return add != 0 ? CT_AddDriveToCachePool(context, slices.data(), sent)
                        : CT_RemoveDriveFromCachePool(context, slices.data(), sent);
    });
}

FSA_STATUS FsaProtectStorageDeviceSet(FSA_HANDLE handle, FSA_STORAGE_DEVICE** devices, uint32_t* count,
                                      uint32_t reserved, uint32_t protect)
{
    FsaCallNeeds needs;
    needs.kind = FsaCallKind::Write;
    needs.optionWord = &FSA_GENERAL_INFO2::fsaSupportedOptions3;
    needs.optionBit = FSA_OPT3_DRIVE_PROTECTION;
    return FsaApiCall("FsaProtectStorageDeviceSet", handle, needs, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (reserved != 0)
            return FSA_STS_BAD_PARAMETER;
        FSA_STORAGE_DEVICE* set = DriveSetCheck(context, devices, count);
        std::vector<uint32_t> slices = DriveSetSlices(context, set, *count);
        return DriveSetOperation(context, protect != 0 ? QORIO_PHYDEV_PROTECT : QORIO_PHYDEV_UNPROTECT, slices,
                                 set, count, false);
    });
}
