// The layouts of the controller's identify reply, its parameters, its
// cache configuration status, the five-byte transfer descriptor and the
// four logical-unit cache records (settings, creation request, statistics,
// cache memory). The four records the controller reads and the creation
// record the cache writes build have headers of their own that their
// readers include, and are listed here from there.
#include "transport/records/registry/StructureLayouts.h"

#include "transport/records/bmic/cache/LuCacheLayouts.h"
#include "transport/records/bmic/cache/CacheConfigStatusLayout.h"
#include "transport/records/bmic/cache/CacheRamInfoLayout.h"
#include "transport/records/bmic/controller/ControllerParametersLayout.h"
#include "transport/records/bmic/controller/IdentifyControllerLayout.h"
#include "transport/records/bmic/cache/LuCacheCreateLayout.h"
#include "transport/records/bmic/payloads/TransferDataLayout.h"

namespace StructureLayouts {

const StructureLayout::Structure ControllerAndCacheLayouts[] = {
    StructureLayout::structure("IDENTIFY_CONTROLLER", IdentifyControllerLayout::RecordSize, IdentifyControllerLayout::Layout),
    StructureLayout::structure("CONTROLLER_PARAMETERS", ControllerParametersLayout::RecordSize, ControllerParametersLayout::Members),
    StructureLayout::structure("TRANSFER_DATA", TransferDataLayout::RecordSize, TransferDataLayout::Members),
    StructureLayout::structure("CACHE_CONFIG_STATUS", CacheConfigStatusLayout::RecordSize, CacheConfigStatusLayout::Members),
    StructureLayout::structure("LU_CACHE_SENSE", LuCacheSenseLayout::RecordSize, LuCacheSenseLayout::Members),
    StructureLayout::structure("LU_CACHE_CREATE", StructureLayouts::LuCacheCreateLayout::RecordBytes, StructureLayouts::LuCacheCreateLayout::Members),
    StructureLayout::structure("LU_CACHE_STATS", LuCacheStatsLayout::RecordSize, LuCacheStatsLayout::Members),
    StructureLayout::structure("LU_CACHE_RAM_INFO", CacheRamInfoLayout::RecordSize, CacheRamInfoLayout::Members),
};
const std::size_t ControllerAndCacheLayoutsCount = sizeof ControllerAndCacheLayouts / sizeof ControllerAndCacheLayouts[0];

} // namespace StructureLayouts
