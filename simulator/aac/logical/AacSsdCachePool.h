// The SSD cache pool of a simulated adapter and the requests beside it:
// pool drives, caching logical drives, dirty data, the feature record, the
// per-drive write-cache and ITP settings, power-management settings,
// operations on lists of physical devices and segment deletion.
// install() answers those container commands from this model.
#pragma once

#include "simulator/aac/AacAdapter.h"
#include "simulator/aac/AacCtStatus.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace Sim {

class AacSsdCachePoolModel {
public:
    std::set<uint32_t> devices;             // physical device handles the adapter knows
    std::vector<uint32_t> pool;             // devices in the cache pool, in order added
    std::set<uint32_t> containers;          // logical drives the adapter knows
    std::vector<uint32_t> cachingContainers;
    std::set<uint32_t> dirty;               // logical drives with unwritten cache data
    std::map<uint32_t, bool> itpCaching;
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> writeCache; // {operation, drive} -> value
    std::vector<unsigned char> features = std::vector<unsigned char>(16);
    uint32_t bgCheckStatus = 163;
    uint32_t addStamp[2] = {0, 0};          // parameters 1 and 2 of the last pool addition
    std::map<uint32_t, std::vector<unsigned char>> powerSettings;
    std::set<uint32_t> protectedDevices;
    // Called for each device an operation on a list of physical devices
    // handled (0 initialize, 1 protect, 2 unprotect, 3 initialize the
    // other way: take the firmware's metadata off), so that the drive's
    // records can follow.
    std::function<void(uint8_t operation, uint32_t handle)> onOperated;
    std::vector<std::vector<unsigned char>> deletedSegments; // 24-byte records

    static std::shared_ptr<AacSsdCachePoolModel> install(AacAdapter& adapter);

    AacContainerAnswer pool254(const AacContainerRequest& request);
    AacContainerAnswer powerManagement(const AacContainerRequest& request);
    AacContainerAnswer phyDevOperation(const AacContainerRequest& request);
    AacContainerAnswer deleteSegments(const AacContainerRequest& request);
};

// Refusals of the simulated pool.
enum : uint32_t {
    AacPoolAlreadyMember = 426,
    AacPoolNotMember = 427,
    AacPoolNoSuchDrive = AacCtStatus::NoSuchDevice,
    AacPoolDirty = 429,
};

} // namespace Sim
