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
// tolerance covers its failed drives and failed once it does not.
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
        uint16_t faultToleranceMode = 0;
    };
    // The logical drives by number, as their last configuration answers
    // gave them.
    std::map<uint16_t, LogicalDriveLayout> logicalDriveLayouts() const;

private:
    void learnLayout(uint16_t logicalDrive, const std::vector<uint8_t>& configuration);
    void showFailedMembers(uint16_t logicalDrive, std::vector<uint8_t>& status) const;
    void hideUnseen(const std::vector<uint8_t>& cdb, std::vector<uint8_t>& reply) const;

    mutable std::mutex mutex_;
    std::set<uint16_t> failed_;
    std::set<uint16_t> unseen_;
    bool paused_ = false;
    std::map<uint16_t, LogicalDriveLayout> layouts_;
};

} // namespace Sim
