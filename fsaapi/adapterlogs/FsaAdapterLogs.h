// Small adapter calls of one request each: the CPLD command, the boot
// device and BIOS parameters, the copyback option, the dead-drive log and
// the drive error table, the online controller diagnostic, and the
// diagnostic text dumps.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"
#include "fsaapi/dumps/MscPrint.h"

#include <cstdint>

class FSAAPI_CONTEXT;

// The sizes of the log entries.
constexpr uint32_t FSA_DEAD_DRIVE_ENTRY_SIZE = 48;
constexpr uint32_t FSA_DEAD_DRIVE_ENTRY_SIZE_V1 = 56;
constexpr uint32_t FSA_DEAD_DRIVE_HEADER_SIZE = 32;
constexpr uint32_t FSA_DRIVE_ERROR_ENTRY_SIZE = 12;
// The channel or device value that names every entry of the error table.
constexpr int32_t FSA_DRIVE_ERROR_ALL = 0x7FFFFFFF;

// The code-version state record; the call leaves it as the caller gave it.
struct FSA_CODE_VERSION_STATUS {
    uint32_t words[8];
};

// The diagnostic kinds.
enum : uint32_t {
    FSA_DIAG_TEXT_DUMP = 0,
    FSA_DIAG_RECONFIGURE_ALL = 2,
    FSA_DIAG_RECONFIGURE = 3,
    FSA_DIAG_BATTERY = 5,
    FSA_DIAG_MONITOR_ARCHIVE = 6,
};

// Sections of the text dump.
enum : uint32_t {
    MSC_DUMP_PARTITIONS = 0x1,
    MSC_DUMP_CONTAINERS = 0x2,
    MSC_DUMP_LAST_RUN_LOG = 0x4,
    MSC_DUMP_HISTORY = 0x8,
    MSC_DUMP_BATTERY = 0x10,
};

// CPLD command 1 to 5 (subcommand 1 to 3 for commands 3 and 4); 7 for
// any other value, nothing sent.
FSA_STATUS FsaInvokeCpldCommand(FSA_HANDLE handle, uint32_t command, uint32_t subcommand);
FSA_STATUS FsaInvokeSetBootDevice(FSA_HANDLE handle, const uint64_t* bootDevice);
FSA_STATUS FsaInvokeSetBiosParamsCommand(FSA_HANDLE handle, uint32_t kind, uint32_t flag, uint32_t value);
FSA_STATUS FsaGetCopyback(FSA_HANDLE handle, uint32_t* value);
FSA_STATUS FsaSetCopyback(FSA_HANDLE handle, uint32_t enable);
FSA_STATUS FsaGetVersionStatus(FSA_HANDLE handle, FSA_CODE_VERSION_STATUS* record);

// `*count` is the room in `entries` (48-byte entries); on return the
// number answered whole, or the number on the adapter when none was fetched.
FSA_STATUS FsaGetDeadDriveLog(FSA_HANDLE handle, uint32_t* count, void* entries);
// The 32-byte header and the entries in `*length` bytes; 5 with the
// length needed when they do not fit. On success `*length` is the number
// of bytes the adapter answered (the rest of the buffer is cleared).
FSA_STATUS FsaGetDeadDriveLog2(FSA_HANDLE handle, void* header, void* entries, uint32_t* length);
FSA_STATUS FsaClearDeadDriveLog(FSA_HANDLE handle);
FSA_STATUS FsaGetDriveErrorTableSize(FSA_HANDLE handle, uint32_t* size);
// The new-form table into `size` bytes; `delivered`, when given, takes the
// number of bytes the adapter answered (the rest of the buffer is as it was).
FSA_STATUS FsaGetDriveErrorTable2(FSA_HANDLE handle, uint32_t size, void* table, uint32_t* delivered = nullptr);
// `*count` is the room in `entries` (12-byte entries); on return the number
// of entries the adapter answered whole, or the number on the adapter when
// none was fetched.
FSA_STATUS FsaGetDriveErrorTable(FSA_HANDLE handle, uint32_t* count, void* entries);
FSA_STATUS FsaClearDriveErrorTable(FSA_HANDLE handle, int32_t channel, int32_t device, uint32_t value);

FSA_STATUS FsaOnlineControllerDiagnostic(FSA_HANDLE handle);
FSA_STATUS FsaDiagnostic(FSA_HANDLE handle, uint32_t kind, uint32_t* parameter, FSA_PRINT_CALLBACK callback,
                         void* user);
FSA_STATUS FsaDiagnosticEx(FSA_HANDLE handle, uint32_t adapterIndex, uint32_t kind, uint32_t* parameter,
                           FSA_PRINT_CALLBACK callback, void* user);

// Prints the `sections` of the adapter's state through `callback`: the
// partition table, the logical drives, the battery, the history buffer.
// 1, or the status that ended the history buffer.
FSA_STATUS MSC_DumpMassiveTextData(FSAAPI_CONTEXT* context, uint32_t sections, FSA_PRINT_CALLBACK callback,
                                   void* user);
