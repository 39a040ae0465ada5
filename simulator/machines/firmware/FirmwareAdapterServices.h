// The services every firmware-API adapter of a simulated machine publishes
// beyond its drives and logical drives.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Sim {

class AacAdapter;
class AacDriveSlices;
class AacSpareRebuild;
struct AacPartitionTableModel;

namespace Machines {
struct ControllerSpec;
}

namespace Machines {

// Joins the adapter's dynamic properties (it takes and keeps them), its
// tunable performance modes, its drives' power management (each logical
// drive's timers kept in `table`, its partition table), its SAS phys and
// the pause and release of its I/O to `adapter`, whose container commands
// are answered as before.
void addFirmwareAdapterServices(AacAdapter& adapter, AacPartitionTableModel& table);

// The adapter's drive error table, dead-drive log (the failed drives of
// `controller`) and event log; `adapter` already holds its drives.
void addFirmwareAdapterLogs(AacAdapter& adapter, const ControllerSpec& controller);

// The adapter's answer to a drive-state request (target device control):
// a drive forced down gives no capacity any more, so the firmware reports
// it failed, and `rebuilds` rebuilds the logical drives it was a member
// of on their spares; a drive enabled gives its capacity again.
// `capacities` holds each drive's device handle and capacity in blocks.
void addDriveStateRequests(AacAdapter& adapter, const AacDriveSlices& slices,
                           const std::vector<std::pair<uint32_t, uint32_t>>& capacities,
                           std::shared_ptr<AacSpareRebuild> rebuilds);

} // namespace Machines
} // namespace Sim
