#include "transport/devices/CommandCacheDiscovery.h"

#include "transport/cache/CommandCache.h"
#include "transport/devices/DeviceDiscovery.h"
#include "transport/handles/DeviceHandle.h"
#include "transport/devices/StorageVolumeDiscovery.h"

using namespace Interface::SysMod::Discovery;

namespace {

// The enabled entry of the handle's device while the cache is on, or null.
_CACHE_STATE* listEntryFor(const std::string& handle)
{
    if (!g_commandCacheEnabled || !GetCacheStateForDevice(handle))
        return nullptr;
    auto found = g_cacheStateMap.find(Core::SysMod::getDeviceUniqueKey(handle));
    return found == g_cacheStateMap.end() ? nullptr : &found->second;
}

template <typename Container>
void copyOut(const Container& kept, Container& caller)
{
    if (&kept != &caller)
        caller = kept;
}

} // namespace

void ProcessStorageAdapterIterator(Common::list<std::string>& controllers, Common::list<std::string>& csmiAdapters,
                                   Common::list<std::string>& nvmeAdapters, Common::list<std::string>& otherAdapters,
                                   StorageAdapterDiscoveryPredicate& predicate)
{
    if (!g_commandCacheEnabled) {
        DiscoverStorageAdapters(controllers, csmiAdapters, nvmeAdapters, otherAdapters, predicate);
        return;
    }
    AdapterListCache& kept = g_modRootCacheState;
    if (!kept.filled) {
        DiscoverStorageAdapters(kept.controllers, kept.csmiAdapters, kept.nvmeAdapters, kept.otherAdapters,
                                predicate);
        for (const std::string& controller : kept.controllers)
            InsertCacheState(controller);
        kept.filled = true;
    }
    copyOut(kept.controllers, controllers);
    copyOut(kept.csmiAdapters, csmiAdapters);
    copyOut(kept.nvmeAdapters, nvmeAdapters);
    copyOut(kept.otherAdapters, otherAdapters);
}

void ProcessLogicalDeviceIterator(const std::string& handle, Common::list<std::string>& external,
                                  Common::map<unsigned short, std::string>& local)
{
    _CACHE_STATE* entry = listEntryFor(handle);
    if (entry == nullptr) {
        DiscoverUnmaskedLogicalDevices(handle, external, local);
        return;
    }
    LogicalDeviceListCache& kept = entry->logicalDevices;
    if (!kept.filled) {
        DiscoverUnmaskedLogicalDevices(handle, kept.external, kept.local);
        kept.filled = true;
    }
    copyOut(kept.external, external);
    copyOut(kept.local, local);
}

void ProcessPhysicalDeviceIterator(const std::string& handle,
                                   Common::map<unsigned short, Common::list<std::string>>& byType)
{
    _CACHE_STATE* entry = listEntryFor(handle);
    if (entry == nullptr) {
        DiscoverUnmaskedPhysicalDevices(handle, byType);
        return;
    }
    if (!entry->physicalDevicesFilled) {
        DiscoverUnmaskedPhysicalDevices(handle, entry->physicalDevices);
        entry->physicalDevicesFilled = true;
    }
    copyOut(entry->physicalDevices, byType);
}

void ProcessStorageVolumeIterator(const std::string& handle, Common::list<std::string>& volumes)
{
    _CACHE_STATE* entry = listEntryFor(handle);
    if (entry == nullptr) {
        DiscoverStorageVolumes(handle, volumes);
        return;
    }
    if (!entry->storageVolumesFilled) {
        DiscoverStorageVolumes(handle, entry->storageVolumes);
        entry->storageVolumesFilled = true;
    }
    copyOut(entry->storageVolumes, volumes);
}

void ProcessMaskedLogicalDevice(const std::string& handle, unsigned short number,
                                Common::map<unsigned short, std::string>& local)
{
    if (local.find(number) == local.end())
        DiscoverMaskedLogicalDevice(handle, number, local);
}

void ProcessMaskedPhysicalDevice(const std::string& handle, unsigned short number, EnPhysicalDeviceType type,
                                 Common::list<std::string>& list)
{
    DiscoverMaskedPhysicalDevice(handle, number, type, list);
}
