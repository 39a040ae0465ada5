// The places (bus, target, LUN) a device walk has been at, and how many
// devices an adapter can hold. A walk that goes on from the place of the
// last device the adapter named ends when a place comes round again (the
// adapter would name the same devices for ever) or when it has found more
// devices than the adapter has room for.
#pragma once

#include "fsaapi/context/FsaGeneralInfo.h"
#include "fsaapi/base/FsaTypes.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <tuple>

// No adapter has more devices than this; a firmware that keeps naming
// devices a walk passes over is cut off after as many steps.
constexpr unsigned FSA_MAX_WALK_STEPS = 4096;

class FsaWalkPlaces {
public:
    // Records the place of `device`; false when the walk has been there.
    bool enter(const FSA_STORAGE_DEVICE& device) { return seen_.emplace(device.bus, device.target, device.lun).second; }
    size_t count() const { return seen_.size(); }

private:
    std::set<std::tuple<uint32_t, uint32_t, uint32_t>> seen_;
};

// The devices an adapter can hold: its buses (at least one, at most ten)
// times the targets of a bus (the adapter's count, at most those a device
// handle can name) times eight LUNs, and never more than 4096.
inline size_t FsaAdapterDeviceRoom(const FSA_GENERAL_INFO2& info)
{
    constexpr uint64_t MaxBuses = 10, MaxTargets = 0x10000, LunsPerTarget = 8, MaxDevices = 4096;
    const uint64_t buses = std::clamp<uint64_t>(info.fsaNumberOfBuses, 1, MaxBuses);
    const uint64_t targets = std::min<uint64_t>(static_cast<uint64_t>(info.fsaDevicesAvailablePerBus) + 1, MaxTargets);
    return static_cast<size_t>(std::min(buses * targets * LunsPerTarget, MaxDevices));
}
