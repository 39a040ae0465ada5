// The adapter's operations on a list of physical devices (container
// command 251): a request names the operation (0 initialize, 1 protect,
// 2 release, 3 initialize the other way: take the firmware's metadata
// off) and the drives by slice, or every drive; the answer names the
// drives handled. A simulated adapter answers it from the drives it knows
// and the drives it holds protected.
#pragma once

#include "simulator/aac/AacAdapter.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>

namespace Sim {

using AacPhyDevOperated = std::function<void(uint8_t operation, uint32_t slice)>;

// The answer to one such request, of any operation, by an adapter that
// knows `devices` and holds `protectedDevices` protected (and changes them
// as it is asked); `onOperated` (when set) is called for each device
// handled, so that the drive's records can follow.
AacContainerAnswer answerPhyDevOperation(const AacContainerRequest& request, const std::set<uint32_t>& devices,
                                         std::set<uint32_t>& protectedDevices, const AacPhyDevOperated& onOperated);

// The protection of an adapter's drives around a firmware download: the
// adapter offers it (bit 5 of its third options word) and takes protect and
// release of its drives by slice, and no other operation of the list.
struct AacDriveProtection {
    std::set<uint32_t> devices;          // the drives the adapter knows, by slice
    std::set<uint32_t> protectedDevices; // those it holds protected

    static std::shared_ptr<AacDriveProtection> offer(AacAdapter& adapter, const std::set<uint32_t>& slices);
    AacContainerAnswer answer(const AacContainerRequest& request);
};

} // namespace Sim
