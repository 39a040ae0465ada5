// The preserved-cache phase of a firmware-API controller's child building:
// one preserved-cache logical drive per entry of the firmware's list, and
// the share of the cache they hold.
#include "RaidLib/debug/StorDebug.h"
#include "RaidModel/Implementation/Qor/objects/controller/fsa/QorAdapterChildBuilder.h"
#include "RaidModel/Interface/tree/ModelEnums.h"
#include "RaidModel/Implementation/Qor/objects/logical/fsa/QorPreservedLogicalDrive.h"
#include "fsaapi/ctrequests/adapter/CtAdapterSettings.h"

#include <new>

void QorAdapterChildBuilder::readPreservedCaches()
{
    if (controller.getFeature(featDDRCachePreservation) != 1 || controller.getDdrCacheState() != 1)
        return;
    QorTracePrintf("--- GETTING PRESERVED LOGICAL DRIVES FROM FIRMWARE ---");
    FSA_PRESERVED_CACHE_INFO info{};
    if (FsaGetPreservedLogicalDriveInfo(controller.getAdapterHandle(), &info) != FSA_STS_SUCCESS)
        return;
    if (info.version != 1 && info.version != 2) {
        QorTracePrintf("--- This version of Preserved Cache Info is not supported ---");
        return;
    }
    const uint32_t count = info.count < FSA_PRESERVED_CACHE_MAX_ENTRIES ? info.count : FSA_PRESERVED_CACHE_MAX_ENTRIES;
    uint64_t percentages = 0;
    uint64_t pages = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const _FSA_PRESERVED_CACHE_INFO_ENTRIES_V1 entry = preservedCacheEntry(info.entries[i]);
        percentages += entry.percentage;
        pages += entry.pageCount;
        QorPreservedLogicalDrive* drive = new (std::nothrow) QorPreservedLogicalDrive(entry, &controller);
        if (drive == nullptr) {
            resourceError(__LINE__, "Found PreservedLogicalDrive but memory allocation returned NULL");
            continue;
        }
        controller.addChild(drive);
    }
    // A version-2 list that names no cache pages at all preserves none.
    const uint64_t total = info.version == 2 ? (info.extra != 0 ? pages * 100 / info.extra : 0) : percentages;
    controller.setTotalDDRCachePreservedPercentage(static_cast<unsigned int>(total));
}
