// Operating-system hooks that only have work on Windows hosts: drive
// letters, disk numbers and signatures, the file system on a logical
// drive, dynamic disks, remote administration links, the benchmark filter
// driver, performance-monitor switches and the watchdog signal. This host
// has none of these facilities, so each hook gives a fixed answer: a
// neutral value (0 or -1: none), status 514 returned, or status 514 raised
// as the API's internal failure (returned at the calling API function's
// boundary).
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstdint>

class FSAAPI_CONTEXT;

// An operating-system link request of a logical drive.
typedef uint32_t FSA_NTLINK_OPERATION;
// How the API itself asked for the link.
typedef uint32_t tagFSA_INTERNAL_NTLINK_OP;
// A file-system kind a logical drive can be formatted with.
typedef uint32_t FSA_FILESYSTEM_TYPE;
// Records of the host's disk layer, never filled on this host.
struct FSA_DRIVE_LETTER_INFO;
struct FSA_NT_PARTITION_INFO;

// The disk number of a logical drive the host has none for.
constexpr int32_t FSA_NO_DISK_NUMBER = -1;

// Drive letters, disk numbers and signatures: none.
uint8_t fant_GetDriveLetter(FSAAPI_CONTEXT* context, uint32_t container);
int32_t fant_GetDiskNumber(FSAAPI_CONTEXT* context, uint32_t container);
uint32_t fant_GetDiskSignature(FSAAPI_CONTEXT* context, uint32_t container);
// 514; `usage` untouched.
FSA_STATUS fant_GetDriveLetterUsage(FSAAPI_CONTEXT* context, int32_t* usage);
// 514; nothing is written, `returnedLength` included.
FSA_STATUS fant_DeviceDriverCall(FSAAPI_CONTEXT* context, uint32_t code, const void* in, uint32_t inLength, void* out,
                                 uint32_t outLength, uint32_t* returnedLength);
// Remote administration links: raise 514.
void fant_InitForRemote(FSAAPI_CONTEXT* context);
void fant_DeleteForRemote(FSAAPI_CONTEXT* context);

// Raises 514.
FSA_STATUS faos_NTLinkForContainer(FSAAPI_CONTEXT* context, FSA_NTLINK_OPERATION operation,
                                   tag_FSA_CONTAINER* container, uint32_t value, char* text, int32_t flag,
                                   tagFSA_INTERNAL_NTLINK_OP internal);

// The host's disk layer on a logical drive.
int32_t NTC_lcl_CheckFTDiskOnContainer(FSAAPI_CONTEXT* context, uint32_t container); // 0: no fault-tolerant disk
FSA_STATUS NTC_lcl_FormatW(FSAAPI_CONTEXT* context, uint8_t driveLetter, FSA_FILESYSTEM_TYPE type,
                           const wchar_t* label, uint32_t first, uint32_t second);                  // 514
FSA_STATUS NTC_lcl_UpdateSnapshotW(FSAAPI_CONTEXT* context, tag_FSA_CONTAINER* source, tag_FSA_CONTAINER* target,
                                   uint32_t value);                                                  // 514
FSA_STATUS NTC_lcl_ExtendNativeFileSystem(FSAAPI_CONTEXT* context, const tag_FSA_CONTAINER* container); // 514
// The rest raise 514.
FSA_STATUS NTC_lcl_GetByDriveLetter(FSAAPI_CONTEXT* context, uint8_t driveLetter, uint32_t size,
                                    FSA_DRIVE_LETTER_INFO* info);
FSA_STATUS NTC_lcl_GetByContainer(FSAAPI_CONTEXT* context, const tag_FSA_CONTAINER* container, uint32_t size,
                                  FSA_NT_PARTITION_INFO* info);
FSA_STATUS NTC_lcl_RemovePartition(FSAAPI_CONTEXT* context, const tag_FSA_CONTAINER* container, uint32_t value);
FSA_STATUS NTC_lcl_CreateFileSystem(FSAAPI_CONTEXT* context, const tag_FSA_CONTAINER* container, uint32_t value,
                                    FSA_FILESYSTEM_TYPE type);
FSA_STATUS NTC_lcl_CreatePartition(FSAAPI_CONTEXT* context, const tag_FSA_CONTAINER* container, int32_t kind,
                                   uint64_t offset, uint64_t length, uint32_t* number);
FSA_STATUS NTC_lcl_RemoveDriveLetters(FSAAPI_CONTEXT* context, const tag_FSA_CONTAINER* container, uint32_t value);
FSA_STATUS NTC_lcl_RemoveDriveLetter(FSAAPI_CONTEXT* context, uint8_t driveLetter);
FSA_STATUS NTC_lcl_AssignDriveLetter(FSAAPI_CONTEXT* context, uint8_t driveLetter, const tag_FSA_CONTAINER* container,
                                     uint32_t value);

// Dynamic disks: none, so no file system on one, no spanning and no
// partitions.
int32_t NTV_DoesCtrDynamicDiskHaveFs(FSAAPI_CONTEXT* context, uint32_t container);
int32_t NTV_DoesDynamicDiskHaveFs(FSAAPI_CONTEXT* context, uint32_t disk);
int32_t NTV_DoesCtrDynamicDiskSpanCtrs(FSAAPI_CONTEXT* context, uint32_t container);
int32_t NTV_DoesDynamicDiskSpanCtrs(FSAAPI_CONTEXT* context, uint32_t disk);
int32_t NTV_IsDynamicDiskContainer(FSAAPI_CONTEXT* context, uint32_t container);
int32_t NTV_IsDynamicDisk(FSAAPI_CONTEXT* context, uint32_t disk);
uint32_t NTV_GetDynamicDiskPartitionCountCtr(FSAAPI_CONTEXT* context, uint32_t container);
uint8_t GetDynamicDiskDL(FSAAPI_CONTEXT* context, const tag_FSA_CONTAINER* container);

// The benchmark filter driver: the state read is 0, both give 514.
FSA_STATUS NTV_lcl_GetBenchmarkState(FSAAPI_CONTEXT* context, int32_t* state);
FSA_STATUS NTV_lcl_SetBenchmarkState(FSAAPI_CONTEXT* context, int32_t state);

// Performance-monitor switches of a service and its key: raise 514.
FSA_STATUS faos_UtilIsFSPerfMonEnabled(const wchar_t* service, const wchar_t* key, int32_t* enabled);
FSA_STATUS faos_UtilIsAdapPerfMonEnabled(const wchar_t* service, const wchar_t* key, int32_t* enabled);
FSA_STATUS faos_UtilSetFSPerfMonEnabled(const wchar_t* service, const wchar_t* key, int32_t enabled);
FSA_STATUS faos_UtilSetAdapPerfMonEnabled(const wchar_t* service, const wchar_t* key, int32_t enabled);

// Tells the host's watchdog the caller is still alive while it waits: no
// watchdog here.
void SignalWatchDog();
