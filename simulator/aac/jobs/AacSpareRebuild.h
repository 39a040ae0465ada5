// A simulated firmware-API adapter's hot spares taking over a failed
// member: when a drive fails, each logical drive it was a member of that a
// spare serves (one of its own, or one of every logical drive) is rebuilt
// on that spare. The firmware moves the member's partition onto the spare,
// at the same place, marked as being rebuilt; the spare is a spare no
// more; and a rebuild job of the logical drive runs on the adapter's job
// list. A member of a leg (of a RAID 10 or RAID 60, or of a drive made
// of other drives) is served by the spares of its leg, of the drives above
// it and of every logical drive, and its rebuild is that of the drive the
// host sees. A logical drive no spare serves stays degraded.
//
// The rebuild moves on while the host watches it: every report of the
// logical drive's jobs the adapter is asked for (job request 101) takes it
// a step further, a change of the adapter's own (so a kept machine keeps
// the run that saw it). Once it is done the job leaves the list and the
// partition is an ordinary member: the logical drive is whole again, the
// spare its member, the failed drive none. A spare that fails while it is
// rebuilt ends the rebuild of its member; another spare may take over
// from it. A logical drive destroyed takes its rebuild with it. A member
// being rebuilt holds none of the data yet: when another member fails and
// the drive can no longer keep its data, the rebuild ends unfinished, the
// member lies on its failed drive again and the logical drive has failed.
// A spare given later to a degraded logical drive (its own or one of every
// logical drive) takes over its failed member at once. A suspended rebuild
// waits; a stop of one is refused, as the firmware does not stop the
// rebuild of a redundant drive.
#pragma once

#include "simulator/aac/AacAdapter.h"
#include "simulator/aac/jobs/AacJobService.h"
#include "simulator/aac/logical/AacDriveSlices.h"
#include "simulator/aac/logical/AacLogicalDriveCommands.h"
#include "simulator/aac/logical/AacPartitionTable.h"
#include "simulator/aac/logical/AacSpareSlices.h"

#include <cstdint>
#include <memory>

namespace Sim {

class AacSpareRebuild {
public:
    static constexpr uint32_t JobIdBase = 0xC00;
    // The adapter's codes of the rebuild jobs: a mirror's, a parity
    // drive's and a double-parity drive's.
    static constexpr uint32_t MirrorRebuild = 110, Raid5Rebuild = 106, Raid6Rebuild = 115;
    // The steps of a rebuild, and how many one report of it moves.
    static constexpr uint64_t Steps = 1000, StepPerReport = 50;
    // The state flag of a partition being rebuilt.
    static constexpr uint32_t Rebuilding = 0x1000;

    // Answers on `adapter`, whose handlers keep the rebuilds and the
    // models they change: the partition table, the logical drives, the
    // spare lists and the drives' slices.
    static std::shared_ptr<AacSpareRebuild> install(AacAdapter& adapter, AacPartitionTableModel& table,
                                                    std::shared_ptr<AacLogicalDriveModel> drives,
                                                    std::shared_ptr<AacSpareSlices> spares, AacJobService jobs,
                                                    const AacDriveSlices& slices);

    // The drive of `handle` has failed: its logical drives start their
    // rebuilds on the spares that serve them.
    void memberFailed(uint32_t handle);
    // Logical drive `number` is destroyed: its rebuild ends with it.
    void driveDestroyed(uint32_t number);

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace Sim
