// The logical-drive description record `cttype` as the adapter answers it,
// and the requests that read it.
#pragma once

#include "fsaapi/base/fib/FsaBytes.h"
#include "fsaapi/base/FsaStatus.h"

#include <cstdint>

class FSAAPI_CONTEXT;

enum : uint32_t {
    CT_GET_CONTAINER_INFO_OLD = 5,
    CT_CHECK_CONFLICTS = 20,
    CT_CONTAINER_EXISTS = 153,
    CT_GET_CONTAINER_INFO = 178,
};

constexpr uint32_t CT_CONTAINER_RECORD_SIZE = 1160;
constexpr uint32_t CT_CONTAINER_RECORD_OLD_SIZE = 708;
constexpr uint32_t CT_CONTAINER_MAX_MEMBERS = 128;

// Offsets of the record.
enum : uint32_t {
    CTTYPE_MEMBER_COUNT = 0,
    CTTYPE_SIZE_BLOCKS = 4,
    CTTYPE_FLAGS = 12,
    CTTYPE_FLAG_BYTES = 16,
    CTTYPE_MEMBERS = 20,
    CTTYPE_CHUNK_SIZE = 532,
    CTTYPE_RELATED_1 = 540,
    CTTYPE_RELATED_2 = 544,
    CTTYPE_RELATED_3 = 548,
    CTTYPE_RELATED_4 = 552,
    CTTYPE_RELATED_5 = 556,
};

// The words of a snapshot pair's description record: the two hidden drives
// (the first backs the snapshot), then the source and the snapshot.
enum : uint32_t {
    CTTYPE_PAIR_BACKING = CTTYPE_RELATED_1,
    CTTYPE_PAIR_HIDDEN = CTTYPE_RELATED_2,
    CTTYPE_PAIR_SOURCE = CTTYPE_RELATED_3,
    CTTYPE_PAIR_SNAPSHOT = CTTYPE_RELATED_4,
};

// Firmware type codes of a logical drive (the CT status of the answer).
enum : uint32_t {
    CT_TYPE_VOLUME = 1,
    CT_TYPE_MIRROR = 2,
    CT_TYPE_STRIPE = 3,
    CT_TYPE_RAID5 = 4,
    CT_TYPE_SNAPSHOT_A = 5,
    CT_TYPE_SNAPSHOT_B = 6,
    CT_TYPE_MORPH = 7,
    CT_TYPE_PASS_THROUGH = 8,
    CT_TYPE_RAID5_VARIANT = 15,
    CT_TYPE_MIRROR_VARIANT = 17,
    CT_TYPE_RAID6 = 18,
};

// True for the two mirror type codes.
inline bool CtIsMirrorType(uint32_t type) { return type == CT_TYPE_MIRROR || type == CT_TYPE_MIRROR_VARIANT; }

struct cttype {
    unsigned char bytes[CT_CONTAINER_RECORD_SIZE];

    FsaByteReader reader() const { return FsaByteReader(bytes, sizeof bytes); }
    uint32_t memberCount() const { return reader().u32(CTTYPE_MEMBER_COUNT); }
    uint64_t sizeBlocks() const { return reader().u64(CTTYPE_SIZE_BLOCKS); }
    // The partition-table entry of member `i` (below 128).
    uint32_t member(uint32_t i) const { return reader().u32(CTTYPE_MEMBERS + 4 * i); }
};

// Widens the older 708-byte answer into the record.
void CtWidenOldContainerRecord(const unsigned char (&old)[CT_CONTAINER_RECORD_OLD_SIZE], cttype& record);

// Reads logical drive `container`; its type code goes to `statusOut`. True
// when the drive exists (members, or a snapshot kind).
bool CT_GetContainer(FSAAPI_CONTEXT* context, uint32_t container, cttype* record, uint32_t* statusOut);
// The size of logical drive `container` in bytes; raises 11 when it is not found.
uint64_t CT_GetContainerSize(FSAAPI_CONTEXT* context, uint32_t container);
// The adapter's answer whether `container` exists (its CT status word).
uint32_t CT_CheckConflicts(FSAAPI_CONTEXT* context, uint32_t container);
