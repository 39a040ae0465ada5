// The availability tests the enclosure-processor flash operations share:
// the storage system above the processor (a CSMI host bus adapter, or a
// healthy, unlocked controller) and the controller firmware that can carry
// a processor download.
#pragma once

#include "common/containers/SharedPtr.h"
#include "core/devicemodel/Device.h"
#include "core/filters/FilterReturn.h"

#include <cstddef>

namespace Operations {
namespace SepFlashAvailability {

// The storage system's type is the host bus adapter's.
bool isHba(const Common::shared_ptr<Core::Device>& storageSystem);

// On a host bus adapter: available only on a CSMI adapter (reason "not
// applicable"). Otherwise the controller-status filter's whole answer for
// the storage system (for `device` when it has none).
Core::FilterReturn storageSystemAllows(const Common::shared_ptr<Core::Device>& device,
                                       const Common::shared_ptr<Core::Device>& storageSystem);

// One row of a controller firmware table: a controller name or firmware
// family and the least firmware version it needs.
struct FirmwareRow {
    enum Match { Name, Family };
    Match match;
    const char* value;
    float minimum;
};

// The first controller at or below the storage system has a row of `rows`
// for its name or family whose minimum its firmware version reaches. The
// version is the leading number of its firmware version text; a controller
// without one counts as version 0 with an empty name, and no controller at
// all as version 0 with an empty name and family.
bool controllerFirmwareMeets(const Common::shared_ptr<Core::Device>& storageSystem, const FirmwareRow* rows,
                             std::size_t count);

// The same over the controller firmware that downloads to enclosure
// processors.
bool controllerFirmwareAllows(const Common::shared_ptr<Core::Device>& storageSystem);

} // namespace SepFlashAvailability
} // namespace Operations
