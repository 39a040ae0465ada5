// The container requests that read or change adapter-wide configuration
// state: slices, the configuration age and its generations, boot records,
// serial numbers and unique identifiers, commit and re-configuration,
// pausing and releasing I/O, the OEM identifier and the NVSRAM.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstdint>

class FSAAPI_CONTEXT;

enum : uint32_t {
    CT_GET_SLICE_COUNT = 1,
    CT_GET_PARTITION_COUNT = 2,
    CT_WRITE_MBR = 6,
    CT_READ_CONFIG_AGE = 11,
    CT_READ_SERIAL_NUMBER = 13,
    CT_ZERO_PAR_ENTRY = 14,
    CT_READ_MBR = 15,
    CT_RECONFIG = 34,
    CT_GET_SLICE_INFO = 63,
    CT_GET_SCSI_METHOD = 64,
    CT_PAUSE_IO = 65,
    CT_RELEASE_IO = 66,
    CT_COMMIT_CONFIG = 152,
    CT_OPEN_READ_WRITE = 155,
    CT_CID_TO_32BITS_UID = 165,
    CT_PAR_TO_32BITS_UID = 167,
    CT_GET_EE_OEM_ID = 193,
};

// The slice partition-table header as CT_READ_MBR answers it.
struct SliceMBR {
    uint32_t fsaCookie;      // 0x21956 on a slice with a valid partition table
    uint32_t partitionCount;
    uint8_t rest[40];
};
static_assert(sizeof(SliceMBR) == 48, "boot record answer is 48 bytes");
constexpr uint32_t FSA_SLICE_MBR_COOKIE = 0x21956;

struct SerialNumberT {
    uint8_t bytes[8];
};

struct tag_FSA_GENERATION {
    uint32_t value;
};

constexpr uint32_t CT_PARTITION_RECORD_SIZE = 420;

uint32_t CT_GetSliceCount(FSAAPI_CONTEXT* context);
// The description of `slice`: its start, size and largest size (64 bits
// wide), its device handle and the two further words `a` (answer word 8)
// and `b` (word 20). On adapters with 64-bit slice sizes the sizes come
// from the configuration snapshot and the start is 0.
void CT_GetSliceInfo(FSAAPI_CONTEXT* context, uint32_t slice, uint64_t* size, uint64_t* maxSize, uint64_t* start,
                     uint32_t* handle, uint32_t* a, uint32_t* b);
// The 64-bit slice sizes of the snapshot's physical device `handle`; both 0
// when the snapshot has no such device.
void CT_GetSliceInfoNew64(FSAAPI_CONTEXT* context, uint32_t slice, uint64_t* size, uint64_t* maxSize, uint32_t handle);
uint32_t CT_GetScsiMethod(FSAAPI_CONTEXT* context);
// Re-reads the configuration of `container` and drops the cached configuration.
void CT_ReConfig(FSAAPI_CONTEXT* context, uint32_t container);
uint32_t CT_GetConfigAge(FSAAPI_CONTEXT* context);
uint32_t CT_GetPartitionTableSize(FSAAPI_CONTEXT* context);
// True when the boot record of `slice` was read (CT status 132).
bool CT_ReadMBR(FSAAPI_CONTEXT* context, uint32_t slice, SliceMBR* bootRecord);
// 1: a valid partition table; 0: readable without one; 2: unreadable.
int CT_MbrExists(FSAAPI_CONTEXT* context, uint32_t slice);
// Writes the boot record of `slice` (`value` its third parameter); raises
// 12 when the firmware knows no such drive and 6 when it wrote nothing.
void CT_WriteMBR(FSAAPI_CONTEXT* context, uint32_t slice, uint32_t value);
void CT_PartitionEntryZero(FSAAPI_CONTEXT* context, uint32_t entry);
void CT_GetSerialNumber(FSAAPI_CONTEXT* context, SerialNumberT* number);
// The 32-bit unique identifier of logical drive `container` on the open
// adapter `handle`: 1, 11 (no such adapter or drive), or the exchange's failure.
FSA_STATUS CT_GetContainerSerialNumber(FSA_HANDLE handle, uint32_t container, uint32_t* idOut);
// The unique identifier of the logical drive of a 420-byte partition record.
FSA_STATUS CT_GetContainerUIDFromPartition(FSAAPI_CONTEXT* context, const void* partition, uint32_t* idOut,
                                           uint32_t value);
// Announces a read-write open to the adapter, once per open adapter.
void CT_UpdateEvents(FSAAPI_CONTEXT* context);
void CT_CommitConfig(FSAAPI_CONTEXT* context);
void CT_PauseIo(FSAAPI_CONTEXT* context, uint32_t a, uint32_t b, uint32_t c);
void CT_ReleaseIo(FSAAPI_CONTEXT* context);
// The adapter's OEM identifier; 0 and the failure raised when it cannot be read.
void CT_GetOemId(FSAAPI_CONTEXT* context, uint32_t* idOut);
FSA_STATUS CT_ClearControllerNvsRam(FSAAPI_CONTEXT* context);

void CT_GetGenerationId(FSAAPI_CONTEXT* context, tag_FSA_GENERATION* generation);
bool CT_IsGenerationEqual(const tag_FSA_GENERATION* a, const tag_FSA_GENERATION* b);
bool CT_IsGenerationCurrent(FSAAPI_CONTEXT* context, const tag_FSA_GENERATION* generation);
