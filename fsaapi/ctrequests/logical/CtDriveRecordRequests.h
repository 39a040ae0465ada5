// Requests about one logical drive's records: snapshot information and
// its removal, the snapshot map, user flags, labels, cache statistics and
// settings, and the bad-stripe table.
#pragma once

#include "fsaapi/base/FsaStatus.h"

#include <cstdint>

class FSAAPI_CONTEXT;

enum : uint32_t {
    CT_REMOVE_SNAPSHOT = 105,
    CT_WRITE_USER_FLAGS = 106,
    CT_READ_USER_FLAGS = 107,
    CT_GET_SNAPSHOT_INFO = 110,
    CT_CACHE_SET = 111,
    CT_CACHE_STAT = 112,
    CT_READ_NAME = 130,
    CT_WRITE_NAME = 131,
    CT_TOSS_CACHE = 132,
    CT_GET_SS_MAP_INFO = 220,
    CT_GET_BST_INFO = 227,
};

constexpr uint32_t FSA_SNAPSHOT_INFO_SIZE = 96;
struct FsaSnapshotInfo {
    unsigned char bytes[FSA_SNAPSHOT_INFO_SIZE];
};
constexpr uint32_t SNAPSHOT_MAP_SIZE = 384;
struct SnapshotMap {
    unsigned char bytes[SNAPSHOT_MAP_SIZE];
};
constexpr uint32_t CT_LABEL_SIZE = 16;

// The request data of the cache settings.
struct CacheSetCommand {
    uint32_t containerNumber;
    uint32_t readCache;
    uint32_t writeCache;
    uint8_t reserved[16];
};
static_assert(sizeof(CacheSetCommand) == 28, "cache settings are 28 bytes");

// The cache statistics with selector 0: an 88-byte head, then one 92-byte
// record per logical-drive number.
constexpr uint32_t GLOBAL_CACHE_STATS_HEAD = 88;
constexpr uint32_t GLOBAL_CACHE_STATS_RECORD = 92;

struct _FSA_BAD_STRIPE_ENTRY {
    uint32_t word0;
    uint32_t word1;
};
static_assert(sizeof(_FSA_BAD_STRIPE_ENTRY) == 8, "bad-stripe entry is 8 bytes");

// The user-flag bit that marks a dump logical drive.
constexpr uint16_t CT_USER_FLAG_DUMP = 2;

// Raise 219 when the controller refuses.
void CT_GetSnapshotInfo(FSAAPI_CONTEXT* context, uint32_t container, FsaSnapshotInfo* infoOut);
// Raises 42 for an unknown drive, 184 for another refusal; the cached
// configuration is dropped on success.
void CT_RemoveSnapshot(FSAAPI_CONTEXT* context, uint32_t container);
// 1, 175 (CT status 378) or 7 (CT status 379); exchange failures raised.
FSA_STATUS CT_GetSSMapInfo(FSAAPI_CONTEXT* context, uint32_t container, SnapshotMap* mapOut);

// Raise 182 and 181 when the controller refuses; the flags read are stored
// into `flagsOut` even then.
void CT_WriteUserFlags(FSAAPI_CONTEXT* context, uint32_t container, uint16_t flags);
void CT_ReadUserFlags(FSAAPI_CONTEXT* context, uint32_t container, uint16_t* flagsOut);
// Marks `container` as the dump logical drive in its user flags.
void CT_SetDumpContainerFlag(FSAAPI_CONTEXT* context, uint32_t container);

// The 16-byte label: 1, or 349 and 348 when the controller refuses.
FSA_STATUS CT_GetName(FSAAPI_CONTEXT* context, uint32_t container, unsigned char (&labelOut)[CT_LABEL_SIZE]);
FSA_STATUS CT_SetName(FSAAPI_CONTEXT* context, uint32_t container, const unsigned char (&label)[CT_LABEL_SIZE]);

// Discards the drive's cached data; `valueInOut` is sent and receives the
// answer word. 1, or 328.
FSA_STATUS CT_CacheToss(FSAAPI_CONTEXT* context, uint32_t container, uint32_t* valueInOut);
// `size` bytes of the statistics of `selector` into `statsOut`, a buffer
// of at least `size` bytes: 1, or 329.
FSA_STATUS CT_GetGlobalCacheStats(FSAAPI_CONTEXT* context, uint32_t selector, uint32_t size, void* statsOut);
// The same read of `size` bytes giving only the `length` bytes at `offset`
// to `partOut`: 1, 329, or 2 for a part outside the statistics.
FSA_STATUS CT_GetGlobalCacheStatsPart(FSAAPI_CONTEXT* context, uint32_t selector, uint32_t size, uint32_t offset,
                                      void* partOut, uint32_t length);
// 1, or 321.
FSA_STATUS CT_UpdateCacheParms(FSAAPI_CONTEXT* context, uint32_t container, const CacheSetCommand* command);
// The exchange's result, or 7 when the drive has no bad-stripe entry.
FSA_STATUS CT_GetBadStripeInfo(FSAAPI_CONTEXT* context, uint32_t container, _FSA_BAD_STRIPE_ENTRY* entryOut);
