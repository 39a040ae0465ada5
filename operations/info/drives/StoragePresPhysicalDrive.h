// Display values of a physical drive computed from attributes already on
// it: the capacity the drive is sold as, in blocks of 1024-based units, and
// where the drive sits relative to the controller's memory.
#pragma once

#include "common/containers/Map.h"
#include "common/containers/SharedPtr.h"
#include "core/devicemodel/Device.h"

#include <string>

namespace Schema {
class PhysicalDrive;
}

namespace StoragePres {

class PhysicalDrive {
public:
    // "ATTR_VALUE_LOCATION_HINT_NONE", "..._FARTHEST_FROM_MEMORY" (box 0,
    // bay 6) or "..._CLOSEST_TO_MEMORY" (box 0, bay 7) on the controller
    // that has such bays; NONE everywhere else.
    static std::string locationHintFor(Common::shared_ptr<Core::Device> controller, Schema::PhysicalDrive& drive);
    // The same text where it lies.
    static const char* locationHintTextFor(const Core::Device* controller, Schema::PhysicalDrive& drive);
    // Known drive sizes from the table, others computed from the total
    // blocks and the block size (512 when absent or 0); empty without
    // "ATTR_NAME_TOTAL_BLOCKS".
    static std::string marketingBlocksFor(Core::Device& drive);

    // Total blocks to marketing blocks, as decimal texts; filled as the
    // process starts.
    static Common::map<std::string, std::string> s_MarketingBlockList;
};

} // namespace StoragePres
