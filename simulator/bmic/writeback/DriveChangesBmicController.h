// A simulated BMIC controller whose configuration writes take effect (see
// WriteBackBmicController), which finds drives inserted since its last
// scan when its background activity is paused and resumed, and which fails
// a drive when told to.
//
// A drive inserted unseen is left out of the controller's answers (the
// drive-present map of Identify Controller, 11h, the bus map of Sense Bus
// Parameters, 65h, and the physical device report, C3h) until the
// controller accepts Resume Background Activity (99h) after Pause
// Background Activity (98h): that rescan finds it.
//
// Once
// it accepts Fail Physical Drive (F1h) for a drive, that drive's Identify
// Physical Device answer (15h) reads failed by the fail command (neither
// present nor working, last failure reason 04h), and each logical drive
// the drive is a data drive of (as its last Sense Logical Drive
// Configuration answer, 50h, gave it) reads the drive in its failure map,
// with its unit status degraded (interim recovery) while its fault
// tolerance covers its failed drives and failed once it does not (a
// mirror's or parity drive's tolerance counts in each pair or parity group
// of it).
//
// A failed data drive of a logical drive whose fault tolerance still
// covers it is rebuilt on a spare of the drive (one the drive's
// configuration lists, not failed itself): while it rebuilds, the drive's
// status reads recovering, the spare the drive being rebuilt and its
// replacement, and the blocks left to rebuild go down by a fiftieth of
// the member's blocks with each status read (each a change of the
// controller's own, so a kept machine keeps the run that saw it). Once it
// is done the spare is a data drive of the logical drive in the failed
// drive's place and a spare no more, and the drive reads OK again. A
// configuration the host writes that no longer holds the failed drive or
// the spare ends the rebuild, and so does the spare failing (another spare
// may then take over), or another data drive failing that the drive's
// fault tolerance does not cover: the drive has then lost its data and
// reads failed. A configuration written for a logical drive (a deleted one
// too) or cleared whole names its members itself: no spare that took over
// a member before is laid over it.
#pragma once

#include "simulator/bmic/writeback/WriteBackBmicController.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <vector>

namespace Sim {

class DriveChangesBmicController : public WriteBackBmicController {
public:
    // The drives failed so far.
    std::set<uint16_t> failedDrives() const;
    // Drive `number`, one the controller reports, is in its bay but not yet
    // seen by the controller.
    void insertUnseen(uint16_t number);

protected:
    ScsiAnswer answer(const ScsiExchange& exchange) override;

    struct LogicalDriveLayout {
        std::vector<uint16_t> dataDrives;
        std::vector<uint16_t> spareDrives;
        uint16_t faultToleranceMode = 0;
        uint8_t parityGroups = 0;
        uint32_t blocksPerDrive = 0;
    };
    // The logical drives by number, as their last configuration answers
    // gave them.
    std::map<uint16_t, LogicalDriveLayout> logicalDriveLayouts() const;

    // Whether a logical drive of `layout` keeps its data with the drives
    // of `failed` gone: a RAID 0 loses it with its first, a mirror or
    // RAID 1+0 with both drives of one pair, a RAID 5 or RAID 50 with two
    // of one parity group, a RAID 6 or RAID 60 with three of one.
    static bool keepsItsData(const LogicalDriveLayout& layout, const std::set<uint16_t>& failed);

private:
    void learnLayout(uint16_t logicalDrive, const std::vector<uint8_t>& configuration);
    void showFailedMembers(uint16_t logicalDrive, std::vector<uint8_t>& status) const;
    void hideUnseen(const std::vector<uint8_t>& cdb, std::vector<uint8_t>& reply) const;
    // Drive `drive` failed: the logical drives it was a data drive of start
    // their rebuilds on their spares.
    void startRebuilds(uint16_t drive);
    // A status read of `logicalDrive`: its rebuild moves on, and ends once
    // it is done; the status shows it while it runs.
    void showRebuild(uint16_t logicalDrive, std::vector<uint8_t>& status);
    // A configuration the host wrote for `logicalDrive`: a rebuild whose
    // failed drive or spare it no longer holds ends unfinished, its spare
    // free for another.
    void noteWrittenConfiguration(uint16_t logicalDrive, const std::vector<uint8_t>& record);
    // The configuration of `logicalDrive` with the spares that took over
    // its failed drives in their places, and no spare that took over.
    void showReplacements(uint16_t logicalDrive, std::vector<uint8_t>& configuration) const;

    struct Rebuild {
        uint16_t failed = 0;
        uint16_t spare = 0;
        uint64_t left = 0;
    };
    // `rebuild` ends unfinished, its spare free for another.
    void endRebuild(std::map<uint16_t, Rebuild>::iterator rebuild);
    // Of `spares`, those no rebuild runs on and that replaced no drive are
    // free for another.
    void releaseSpares(const std::vector<uint16_t>& spares);

    mutable std::mutex mutex_;
    std::set<uint16_t> failed_;
    std::set<uint16_t> unseen_;
    bool paused_ = false;
    std::map<uint16_t, LogicalDriveLayout> layouts_;
    // The rebuilds running, and the failed drive each finished one
    // replaced and by which spare, by logical drive.
    std::map<uint16_t, Rebuild> rebuilds_;
    std::map<uint16_t, std::map<uint16_t, uint16_t>> replaced_;
    // The spares taking over or that took over a failed drive.
    std::set<uint16_t> takenSpares_;
};

} // namespace Sim
