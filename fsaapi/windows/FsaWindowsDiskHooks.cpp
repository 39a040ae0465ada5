// The host disk layer's view of logical drives: no drive letters, disk
// numbers, signatures, partitions or file systems on this host.
#include "fsaapi/windows/FsaWindowsHooks.h"

namespace {

[[noreturn]] void notOnThisHost() { FsaThrow(FSA_STS_NOT_AVAILABLE_ON_OS); }

} // namespace

uint8_t fant_GetDriveLetter(FSAAPI_CONTEXT*, uint32_t) { return 0; }

int32_t fant_GetDiskNumber(FSAAPI_CONTEXT*, uint32_t) { return FSA_NO_DISK_NUMBER; }

uint32_t fant_GetDiskSignature(FSAAPI_CONTEXT*, uint32_t) { return 0; }

FSA_STATUS fant_GetDriveLetterUsage(FSAAPI_CONTEXT*, int32_t*) { return FSA_STS_NOT_AVAILABLE_ON_OS; }

int32_t NTC_lcl_CheckFTDiskOnContainer(FSAAPI_CONTEXT*, uint32_t) { return 0; }

FSA_STATUS NTC_lcl_FormatW(FSAAPI_CONTEXT*, uint8_t, FSA_FILESYSTEM_TYPE, const wchar_t*, uint32_t, uint32_t)
{
    return FSA_STS_NOT_AVAILABLE_ON_OS;
}

FSA_STATUS NTC_lcl_UpdateSnapshotW(FSAAPI_CONTEXT*, tag_FSA_CONTAINER*, tag_FSA_CONTAINER*, uint32_t)
{
    return FSA_STS_NOT_AVAILABLE_ON_OS;
}

FSA_STATUS NTC_lcl_ExtendNativeFileSystem(FSAAPI_CONTEXT*, const tag_FSA_CONTAINER*)
{
    return FSA_STS_NOT_AVAILABLE_ON_OS;
}

FSA_STATUS NTC_lcl_GetByDriveLetter(FSAAPI_CONTEXT*, uint8_t, uint32_t, FSA_DRIVE_LETTER_INFO*) { notOnThisHost(); }

FSA_STATUS NTC_lcl_GetByContainer(FSAAPI_CONTEXT*, const tag_FSA_CONTAINER*, uint32_t, FSA_NT_PARTITION_INFO*)
{
    notOnThisHost();
}

FSA_STATUS NTC_lcl_RemovePartition(FSAAPI_CONTEXT*, const tag_FSA_CONTAINER*, uint32_t) { notOnThisHost(); }

FSA_STATUS NTC_lcl_CreateFileSystem(FSAAPI_CONTEXT*, const tag_FSA_CONTAINER*, uint32_t, FSA_FILESYSTEM_TYPE)
{
    notOnThisHost();
}

FSA_STATUS NTC_lcl_CreatePartition(FSAAPI_CONTEXT*, const tag_FSA_CONTAINER*, int32_t, uint64_t, uint64_t, uint32_t*)
{
    notOnThisHost();
}

FSA_STATUS NTC_lcl_RemoveDriveLetters(FSAAPI_CONTEXT*, const tag_FSA_CONTAINER*, uint32_t) { notOnThisHost(); }

FSA_STATUS NTC_lcl_RemoveDriveLetter(FSAAPI_CONTEXT*, uint8_t) { notOnThisHost(); }

FSA_STATUS NTC_lcl_AssignDriveLetter(FSAAPI_CONTEXT*, uint8_t, const tag_FSA_CONTAINER*, uint32_t) { notOnThisHost(); }
