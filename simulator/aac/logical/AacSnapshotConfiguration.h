// A simulated firmware-API adapter that describes itself through the
// configuration snapshot, as firmware of the newer generation does: each
// drive's 440-byte physical-device record (its identity, its size and
// whether it is a solid-state drive the SSD cache may take or holds in its
// pool), and the QorIo record and segment list of each logical drive, made
// afresh from the partition table whenever the record is asked for, so that
// logical drives created or deleted later are seen as they are. Its numbers
// reach beyond those the host can reach.
//
// The adapter takes creation as one QorIo request. A volume, stripe or
// mirror asked for is built on the partition table; one asked for as the
// SSD cache gets the first number above those the host can reach, its
// record carries the SSD-cache flag, and it stays out of the online list:
// the cache pool's list of caching logical drives names it instead.
//
// Offered JBODs, it makes a drive that holds no part of a logical drive
// into one that the host reaches, and back; the drives the host does not
// reach say so in their records. A logical drive that caches its reads on
// the SSDs (the pool's read-caching setting for it) says so in its record,
// and one given a power state (a drive spun down) reports that state.
#pragma once

#include "simulator/aac/AacAdapter.h"
#include "simulator/aac/logical/AacContainerInfo.h"
#include "simulator/aac/logical/AacPartitionTable.h"
#include "simulator/aac/logical/AacSsdCachePool.h"
#include "simulator/machines/description/MachineDescription.h"

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace Sim {

struct AacSnapshotState;

class AacSnapshotConfiguration {
public:
    // Turns `adapter`, built from `controller` with `table` and `info` as
    // its logical drives' models and `pool` as its SSD cache pool, into a
    // snapshot adapter. The models stay the adapter's.
    AacSnapshotConfiguration(AacAdapter& adapter, const Machines::ControllerSpec& controller,
                             AacPartitionTableModel& table, AacContainerInfoModel& info,
                             std::shared_ptr<AacSsdCachePoolModel> pool);

    // Drive `number` of the controller is a solid-state drive; `cacheCapable`:
    // one the SSD cache may take into its pool.
    void setSolidState(uint16_t number, bool cacheCapable = true);

    // The 440-byte record of drive `number` as the adapter answers it now.
    std::vector<unsigned char> driveRecord(uint16_t number) const;
    // The QorIo record of logical drive `number`; empty when there is none.
    std::vector<unsigned char> logicalDriveRecord(uint32_t number) const;
    // The logical drives built from creation requests as the SSD cache.
    std::set<uint32_t> ssdCacheDrives() const;
    // The adapter manages its drives' power, and logical drive `number`
    // reports power state `state` (1 active, 2 standby, 3 powered off, 4
    // verifying, 5 staying awake) in its record.
    void setPowerState(uint32_t number, uint32_t state);
    // The adapter takes JBOD requests; the numbers of the drives made JBODs.
    void offerJbods();
    std::set<uint16_t> jbods() const;

private:
    std::shared_ptr<AacSnapshotState> state_;
};

} // namespace Sim
