// A logical drive made of logical drives on a simulated adapter: the
// stripe set (CT_CREATE_STRIPE_SET, 172) and the volume set
// (CT_CREATE_VOLUME_SET, 171) of existing drives, parameter 0 the new
// drive's number, the data the member count, the stripe in 512-byte units
// and the members' numbers. The firmware builds the new drive over its
// members as it builds the legs of a two-level drive: each member's
// partitions name the drive above them, and the new drive's members stand
// for the member drives (their start 0, their slice the member's number).
// The member drives leave the logical-device list and the adapter's
// containers; the new one, online, takes their place with a fresh
// identifier and state, a volume set the size of its members together, a
// stripe set its smallest member's size times the count. A number in use,
// a member that is no drive (or named twice) or a description cut short
// gives 3 (no such drive); a drive made gives 322 for a stripe set and 7
// for a volume set, and moves the configuration age on.
#pragma once

#include "simulator/aac/AacAdapter.h"
#include "simulator/aac/logical/AacContainerInfo.h"
#include "simulator/aac/logical/AacLogicalDriveCommands.h"
#include "simulator/aac/logical/AacPartitionTable.h"

#include <memory>

namespace Sim {

struct AacSecondaryDrives {
    // Answers both requests on `adapter`, which keeps the handlers.
    static void install(AacAdapter& adapter, AacPartitionTable& table, AacContainerInfo& info,
                        std::shared_ptr<AacLogicalDriveModel> states);
};

} // namespace Sim
