// The non-volatile memory devices an array controller reaches over I2C,
// written and read through its NVRAM pass-through (BMIC 46h): which I2C ids
// the controller offers, found by reading its bus parameters.
#pragma once

#include "common/containers/SharedPtr.h"
#include "core/capabilities/Capability.h"
#include "core/devicemodel/Device.h"

#include <vector>

namespace Operations {
namespace NvramDevices {

// The I2C id of the controller's own SEEPROM, present on one family only.
constexpr unsigned ControllerSeepromId = 8;
// The largest transfer the command block's 16-bit length can carry.
constexpr unsigned MaxTransfer = 0xFFFF;

// The block field of the pass-through: the I2C id in the top byte and,
// for a write, 01h in the next.
uint32_t passThroughParameter(unsigned i2cId, bool write);

// The ids of the devices on buses 0 and 1 (bus + 4) whose bus parameters
// report bays (byte 266 not zero); a probe that fails offers nothing.
std::vector<unsigned> busDevices(Core::Device& controller);

// The family is one of those whose controllers have the pass-through.
bool familyHasPassThrough(const Core::Device& controller);
bool isSeepromFamily(const Core::Device& controller);

// The capability of the ids in `ids`: the buffer or file classes given,
// then the closed I2C id class; or, with no id, a capability that carries
// only "ATTR_NAME_UNAVAILABLE_REASON" = NVRAM not found.
Common::shared_ptr<Core::Capability> capabilityOf(const std::vector<Common::shared_ptr<Core::Capability>>& leading,
                                                  const std::vector<unsigned>& ids);

} // namespace NvramDevices
} // namespace Operations
