// A simulated adapter's consistency check of one logical drive as a job:
// a scrub (CT_SCRUB, CT_SCRUB2) or a check the adapter takes runs as a job
// of the job service's list against that logical drive, of the scrub kind
// its layout has (mirror, RAID 5 or RAID 6), so that the task list shows it
// on its drive and a stop of the task ends it. A drive whose job has ended
// takes a new one. The build of a drive the firmware has just made is no
// job: the firmware builds a new drive at once, so the scrub that starts
// it ends as it starts.
#pragma once

#include "simulator/aac/jobs/AacJobService.h"
#include "simulator/aac/logical/AacLogicalDriveCommands.h"
#include "simulator/aac/logical/AacPartitionTable.h"

#include <memory>

namespace Sim {

class AacScrubJob {
public:
    // The adapter's codes of the scrub jobs of a mirror, a RAID 5 and a
    // RAID 6 logical drive, and the job numbers it gives them (this base and
    // the logical drive's number).
    static constexpr uint32_t MirrorScrub = 105;
    static constexpr uint32_t Raid5Scrub = 107;
    static constexpr uint32_t Raid6Scrub = 116;
    static constexpr uint32_t JobIdBase = 0xA0;

    // Answers the scrub and check requests on `adapter` through `drives`,
    // reading each logical drive's layout from `table`.
    static void install(AacAdapter& adapter, std::shared_ptr<AacLogicalDriveModel> drives,
                        const AacPartitionTableModel& table, AacJobService jobs);
};

} // namespace Sim
