// The last step of creating a logical drive: the creation requests (the
// current form, its older fallback and the QORIO form), the creation stamp
// that goes into them, and the checks and size arithmetic used while
// preparing them.
#pragma once

#include "fsaapi/ctrequests/exchange/CtPackedDateTime.h"
#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstdint>

class FSAAPI_CONTEXT;

enum : uint32_t {
    CT_CREATE_CONTAINER_OLD = 124,
    CT_CREATE_CONTAINER = 179,
    CT_CREATE_CONTAINER_64 = 221,
    CT_CREATE_LOGICAL_DRIVE = 237,
};

// The build word of a creation request: a quick build, or none (0 builds
// the drive in full).
constexpr uint32_t CT_BUILD_QUICK = 3;
constexpr uint32_t CT_BUILD_NONE = 5;

// The creation stamp: date, time and the creating controller's serial
// number. Partition records keep the same 16 bytes.
struct _ContainerCreationInfo {
    uint8_t creationAttr;  // stamp version, 1
    uint8_t reserved;      // left as the caller had it
    uint8_t creationExtra; // stamp kind, 2
    uint8_t creationYear;  // year minus 1900
    uint32_t creationTime; // packed local date and time (CtPackDateTime)
    uint32_t creatorId1;   // serial number, low half
    uint32_t creatorId2;   // serial number, high half
};
static_assert(sizeof(_ContainerCreationInfo) == 16, "creation stamp is 16 bytes");

// The description of the newest creation request, as many bytes as the
// creation calls fill (the largest description is 1068 bytes).
constexpr uint32_t CT_CREATE_CONTAINER_SIZE = 1068;
// The bytes of the older form that are sent.
constexpr uint32_t CT_CREATE_CONTAINER_OLD_SENT = 432;

// Sends the creation description `request` of `length` bytes, falling back
// to the older form for firmware that does not know the current one.
// Raises 522 when the controller refuses, 610 for obsolete metadata.
void CT_ContainerCreate(FSAAPI_CONTEXT* context, const void* request, uint32_t length);

// Rebuilds a description in the older 1068-byte form (of which the first
// 432 bytes are sent); `older` is zeroed first. Raises 24 for members the
// sent bytes cannot carry (a stripe reaching past them, a type-10 drive of
// more than 16 members).
void CtConvertToOldCreateForm(const void* request, uint32_t length, unsigned char (&older)[CT_CREATE_CONTAINER_SIZE]);

// The QORIO creation request: a 64-byte header, one entry per member and
// 64 reserved bytes.
constexpr uint32_t QORIO_CREATE_HEADER_SIZE = 64;
constexpr uint32_t QORIO_CREATE_TRAILER_SIZE = 64;
enum : uint32_t {
    QORIO_CREATE_ENTRY_FORM = 8,   // u8: 1 for 20-byte entries, else 12-byte entries
    QORIO_CREATE_DATE_TIME = 20,   // u32: packed local date and time
    QORIO_CREATE_YEAR = 24,        // u32: year minus 1900
    QORIO_CREATE_ENTRY_COUNT = 30, // u16
};
struct QORIO_CREATE_HEADER_S {
    unsigned char bytes[QORIO_CREATE_HEADER_SIZE];
};

// The request's whole length as the header describes it.
uint32_t CtQorIoCreateLength(const QORIO_CREATE_HEADER_S* header);

// Sends the QORIO creation request that starts at `header`; `bufferSize`
// is the size of the caller's buffer holding header, entries and trailer,
// which must cover the length the header describes (else 7). 1 when the
// controller took it, 522 otherwise.
FSA_STATUS CT_QorIoCreateLogicalDrive(FSAAPI_CONTEXT* context, const QORIO_CREATE_HEADER_S* header, uint32_t bufferSize);

// Writes the local date and time into a QORIO creation header.
void CT_SetDateTimeInfo(QORIO_CREATE_HEADER_S* header);

// Fills `stamp` (version 1, kind 2, date and time) and reads the
// controller's serial number into it; raises when the number cannot be read.
void CT_GenCreateInfo(FSAAPI_CONTEXT* context, _ContainerCreationInfo* stamp);

// The usable size of a RAID-6 of `members` drives over `size` bytes, by
// the adapter's geometry table. 6 (and a size of 0) when the table gives
// no stripe unit for that many members, 7 for a member count the table
// does not cover or a divisor of 0, 9 for a handle of no open adapter.
FSA_STATUS CT_GetRaid6Size(FSA_HANDLE handle, uint32_t members, uint64_t size, uint64_t* usableOut, uint64_t divisor);
// The data units and all units of the adapter's RAID-6 geometry for
// `members` members; false when the table has none.
bool CT_GetRaid6Geometry(const FSAAPI_CONTEXT* context, uint32_t members, uint32_t* dataUnits, uint32_t* allUnits);

// A drive offset in blocks of `blockSize`; all ones stays all ones.
uint32_t CT_FindDiskOffset(uint64_t offset, uint32_t blockSize);
