// The layouts of the controller's identify reply, its parameters, its
// cache configuration status, the five-byte transfer descriptor and the
// four logical-unit cache records (settings, creation request, statistics,
// cache memory). The four records the controller reads and the creation
// record the cache writes build have headers of their own that their
// readers include, and are listed here from there.
#include "transport/records/StructureLayouts.h"

#include "transport/records/CacheConfigStatusLayout.h"
#include "transport/records/CacheRamInfoLayout.h"
#include "transport/records/ControllerParametersLayout.h"
#include "transport/records/IdentifyControllerLayout.h"
#include "transport/records/LuCacheCreateLayout.h"

namespace StructureLayouts {

namespace {

using StructureLayout::Member;

constexpr Member TransferData[] = {
    {"address_high_direction", 0, 1, "BYTE"},
    {"address_low", 1, 2, "WORD"},
    {"transfer_count", 3, 2, "WORD"},
};
static_assert(StructureLayout::wellFormed(TransferData, 5));

constexpr Member LuCacheSense[] = {
    {"wValidDataLength", 0, 2, "WORD"},
    {"bVersion", 2, 1, "BYTE"},
    {"bCachingAlgorithm", 3, 1, "BYTE"},
    {"bWritePolicy", 4, 1, "BYTE"},
    {"wPrimaryLUN", 5, 2, "WORD"},
    {"dwCacheLineSizeBlocks", 7, 4, "DWORD"},
    {"bMaxWriteCommands", 11, 1, "BYTE"},
    {"bMaxReadCommands", 12, 1, "BYTE"},
    {"bRequestedWritePolicy", 13, 1, "BYTE"},
    {"bWritePolicyReason", 14, 1, "BYTE"},
    {"reserved1", 15, 49, "RESERVED []"},
    {"reserved2", 64, 11, "RESERVED []"},
    {"bWarmDepth", 75, 1, "BYTE"},
    {"reserved3", 76, 436, "BYTE []"},
};
static_assert(StructureLayout::wellFormed(LuCacheSense, 512));

constexpr Member LuCacheStats[] = {
    {"wValidDataLength", 0, 2, "WORD"},
    {"bVersion", 2, 1, "BYTE"},
    {"bCacheState", 3, 1, "BYTE"},
    {"dwDirtyCacheLines", 4, 4, "DWORD"},
    {"qwReadCacheHits", 8, 8, "QWORD"},
    {"qwReadCacheMissDoLoad", 16, 8, "QWORD"},
    {"qwReadCacheMissLoading", 24, 8, "QWORD"},
    {"qwReadCacheMissSkip", 32, 8, "QWORD"},
    {"qwWriteCacheHits", 40, 8, "QWORD"},
    {"qwWriteCacheMissDoLoad", 48, 8, "QWORD"},
    {"qwWriteCacheMissLoading", 56, 8, "QWORD"},
    {"qwWriteCacheMissSkip", 64, 8, "QWORD"},
    {"dwLoadFailures", 72, 4, "DWORD"},
    {"qwReadCacheMissTotal", 76, 8, "QWORD"},
    {"qwWriteCacheMissTotal", 84, 8, "QWORD"},
    {"qwReadCacheMissLocked", 92, 8, "QWORD"},
    {"qwWriteCacheMissLocked", 100, 8, "QWORD"},
    {"dwStartingDirtyCacheLines", 108, 4, "DWORD"},
    {"reserved1", 112, 400, "BYTE []"},
};
static_assert(StructureLayout::wellFormed(LuCacheStats, 512));

} // namespace

const StructureLayout::Structure ControllerIdentifyLayouts[] = {
    StructureLayout::structure("IDENTIFY_CONTROLLER", IdentifyController::RecordSize, IdentifyController::Layout),
    StructureLayout::structure("CONTROLLER_PARAMETERS", ControllerParametersLayout::RecordSize, ControllerParametersLayout::Members),
    StructureLayout::structure("TRANSFER_DATA", 5, TransferData),
    StructureLayout::structure("CACHE_CONFIG_STATUS", CacheConfigStatusLayout::RecordSize, CacheConfigStatusLayout::Members),
    StructureLayout::structure("LU_CACHE_SENSE", 512, LuCacheSense),
    StructureLayout::structure("LU_CACHE_CREATE", LuCacheCreate::RecordBytes, LuCacheCreate::Members),
    StructureLayout::structure("LU_CACHE_STATS", 512, LuCacheStats),
    StructureLayout::structure("LU_CACHE_RAM_INFO", CacheRamInfoLayout::RecordSize, CacheRamInfoLayout::Members),
};
const std::size_t ControllerIdentifyLayoutsCount = sizeof ControllerIdentifyLayouts / sizeof ControllerIdentifyLayouts[0];

} // namespace StructureLayouts
