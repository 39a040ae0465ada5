// The SSD cache pool and its per-logical-drive settings: adding and
// removing pool drives, clearing the pool, listing the caching logical
// drives, the feature set, the background coherency check, dirty-data
// queries and the write-cache and ITP cache settings. All of them share
// one CT subcommand and carry their operation code in parameter 0.
//
// A request whose adapter option is missing fails with 31 without being
// sent. Functions returning FSA_STATUS give the exchange's failures as
// their result; the two settings updates raise them.
#pragma once

#include "fsaapi/base/FsaStatus.h"

#include <cstdint>

class FSAAPI_CONTEXT;

enum : uint32_t {
    CT_ITP_SUPPORT_RRC_POOL = 254,
};

// Operation codes of the pool requests.
enum : uint32_t {
    TEMBRA_OP_ADD_DRIVES = 1,
    TEMBRA_OP_REMOVE_DRIVES = 2,
    TEMBRA_OP_ITP_ENABLE = 3,
    TEMBRA_OP_ITP_DISABLE = 4,
    TEMBRA_OP_WRITE_CACHE_KIND2 = 8,
    TEMBRA_OP_WRITE_CACHE_KIND1 = 9,
    TEMBRA_OP_WRITE_CACHE_KIND3 = 10,
    TEMBRA_OP_DIRTY_DATA = 11,
    TEMBRA_OP_FEATURES = 12,
    TEMBRA_OP_CONTAINER_LIST = 13,
    TEMBRA_OP_BG_CHECK = 14,
};

// fsaSupportedOptions3 bits of the SSD cache.
enum : unsigned {
    FSA_OPT3_POWER_MANAGEMENT = 2,
    FSA_OPT3_SSD_CACHE_POOL = 6,
    FSA_OPT3_TEMBRA_WRITE_CACHE = 15,
    FSA_OPT3_TEMBRA_NEWER = 17,
};

// The container value that names every logical drive in the write-cache
// setting.
constexpr uint32_t TEMBRA_ALL_CONTAINERS = 0xFFFFFFFFu;

// The SSD-cache feature record: option bits in bytes 0 and 1, the cache
// capacity at byte 8.
struct TembraFeatures {
    uint32_t word0;
    uint32_t word1;
    uint64_t capacity;
};
static_assert(sizeof(TembraFeatures) == 16, "feature record is 16 bytes");

FSA_STATUS CT_StartTembraBgCheck(FSAAPI_CONTEXT* context);

// Reads the caching logical drives into `list`, which has room for `*count`
// 32-bit words. On return `*count` is the number of non-zero words before
// the first zero word: 642 (and a count of 0) when the list is empty, 643
// (and the whole room as the count) when no zero word ends it within the
// room given.
FSA_STATUS CT_GetTembraContainerList(FSAAPI_CONTEXT* context, uint32_t* list, uint32_t* count);

FSA_STATUS CT_GetTembraFeatures(FSAAPI_CONTEXT* context, TembraFeatures* features);

FSA_STATUS CT_ClearTembraPool(FSAAPI_CONTEXT* context);
FSA_STATUS CT_RemoveDriveFromCachePool(FSAAPI_CONTEXT* context, const uint32_t* handles, uint32_t count);
FSA_STATUS CT_AddDriveToCachePool(FSAAPI_CONTEXT* context, const uint32_t* handles, uint32_t count);

// Whether the cache holds data not yet written to logical drive
// `container`, or (second form) to any logical drive.
FSA_STATUS CT_HasDirtyData(FSAAPI_CONTEXT* context, uint32_t container);
FSA_STATUS CT_HasDirtyData(FSAAPI_CONTEXT* context);

// Kind 1, 3 or any other (treated as 2) of the write-cache setting.
FSA_STATUS CT_UpdateTembraWriteCacheSettings(FSAAPI_CONTEXT* context, uint32_t container, uint32_t kind, uint32_t value);
FSA_STATUS CT_UpdateITPCacheSettings(FSAAPI_CONTEXT* context, uint32_t container, uint32_t enable);
