// The availability tests the enclosure-processor flash operations share:
// the storage system above the processor (a CSMI host bus adapter, or a
// healthy, unlocked controller) and the controller firmware that can carry
// a processor download.
#pragma once

#include "common/SharedPtr.h"
#include "core/Device.h"
#include "core/FilterReturn.h"

namespace Operations {
namespace SepFlashAvailability {

// The storage system's type is the host bus adapter's.
bool isHba(const Common::shared_ptr<Core::Device>& storageSystem);

// On a host bus adapter: available only on a CSMI adapter (reason "not
// applicable"). Otherwise the controller-status filter's whole answer for
// the storage system (for `device` when it has none).
Core::FilterReturn storageSystemAllows(const Common::shared_ptr<Core::Device>& device,
                                       const Common::shared_ptr<Core::Device>& storageSystem);

// The first controller at or below the storage system runs firmware that
// downloads to enclosure processors: its name or family has a row and its
// firmware version is at least the row's minimum. A controller without a
// firmware version, and no controller at all, fails.
bool controllerFirmwareAllows(const Common::shared_ptr<Core::Device>& storageSystem);

} // namespace SepFlashAvailability
} // namespace Operations
