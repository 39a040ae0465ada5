// The two halves of a split mirror pair up logical drive by logical drive:
// each array's logical drives in the order of their data offsets, the i-th
// of one with the i-th of the other, and the two drives of a pair name
// each other's signature as their other half's.
#pragma once

#include "core/devicemodel/Device.h"

#include <vector>

namespace Operations {

namespace SplitMirrorPairs {

using Drives = std::vector<Common::shared_ptr<Core::Device>>;

// The logical drives below `array`, smallest "ATTR_NAME_DATA_OFFSET" first;
// the offset is a block number of up to 64 bits.
Drives byDataOffset(const Common::shared_ptr<Core::Device>& array);

// Each drive's "ATTR_NAME_SIGNATURE" is the other's
// "ATTR_NAME_SIGNATURE_OTHER".
bool crossSigned(const Core::Device& a, const Core::Device& b);

// The logical drive number of a pair's drive; 0 for a device that is no
// logical drive.
unsigned short numberOf(const Common::shared_ptr<Core::Device>& drive);

} // namespace SplitMirrorPairs

} // namespace Operations
