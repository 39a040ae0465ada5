// The layouts of the controller's identify reply, its parameters, its
// cache configuration status, the five-byte transfer descriptor and the
// four logical-unit cache records (settings, creation request, statistics,
// cache memory). The four records the controller reads and the creation
// record the cache writes build have headers of their own that their
// readers include, and are listed here from there.
#include "transport/records/StructureLayouts.h"

#include "transport/records/LuCacheLayouts.h"
#include "transport/records/CacheConfigStatusLayout.h"
#include "transport/records/CacheRamInfoLayout.h"
#include "transport/records/ControllerParametersLayout.h"
#include "transport/records/IdentifyControllerLayout.h"
#include "transport/records/LuCacheCreateLayout.h"
#include "transport/records/TransferDataLayout.h"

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
