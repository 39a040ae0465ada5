// A world for the commands that change a controller: controllers of both
// families whose creation, deletion, firmware and reset operations record
// what they were asked and answer with results a test chooses, with drives,
// arrays and logical drives built in code.
#pragma once

#include "RaidLib/types/LogicalDriveSpec.h"
#include "RaidModel/Interface/records/controller/Progress.h"
#include "tests/frontend/FrontendWorld.h"

#include <string>
#include <vector>

class HardDrive;

namespace FrontendTest {

// What the controllers were asked, and what they answer; shared by every
// tree a run builds (the library reads the configuration more than once).
struct ChangeRecord {
    std::vector<LogicalDriveSpec> created;
    bool createVerify = false;
    Ret createResult = Ret(0);
    std::vector<unsigned long> deletedLogicalDrives;
    Ret deleteResult = Ret(0);
    std::vector<unsigned long> deletedArrays;
    std::vector<Ret> arrayResults; // by array number; Ret(0) past the end
    std::vector<std::vector<unsigned>> multipleDeletes;
    std::vector<unsigned> notDeleted; // handed back by the multiple delete
    bool multipleAll = false;
    int multipleForce = -1;
    std::vector<std::string> flashed; // "controller:path"
    std::vector<Ret> flashResults;    // by controller number
    std::vector<unsigned long> resets;
    // The progress answers of logical drive 0, one per poll; the last is
    // repeated.
    std::vector<std::pair<Ret, Progress>> progress;
    unsigned polls = 0;

    static ChangeRecord& current();
    void clear() { *this = ChangeRecord(); }
};

class RecordingAdapter : public TestAdapter {
public:
    RecordingAdapter(unsigned long id, bool secondFamily);
    Ret createLogicalDrive(const LogicalDriveSpec& spec, bool quick) override;
    Ret deleteMultipleLogicalDrives(std::vector<unsigned int>& drives, EnumDeleteAllLDForceOption force,
                                    bool all) override;
    Ret upgradeControllerFirmware(const char* path, bool force, bool activate) override;
    Ret resetController() override;
    // Also writes the largest RAID 5 drive count the back end keeps, when
    // one is set.
    void writeTo(Writer* writer) const override;

    int maxRaid5Members = 0;
};

class RecordingLogicalDrive : public TestLogicalDrive {
public:
    using TestLogicalDrive::TestLogicalDrive;
    Ret deleteLogicalDrive() override;
    Ret getProgress(Progress& progress) override;
};

class RecordingArray : public TestArray {
public:
    using TestArray::TestArray;
    Ret deleteArray() override;
};

// One controller of `family` (false: first) with `drives` ready SAS drives
// of `blocks` blocks each on channel 0, the common RAID levels and cache
// support; its drive of id d sits in enclosure enclosures[d] (0 when not
// given).
RecordingAdapter* addChangeController(System& system, unsigned long id, bool second, unsigned drives,
                                      unsigned long long blocks = 4194304,
                                      const std::vector<unsigned>& enclosures = {});
// A logical drive of the controller over the first `members` drives, each
// giving `blocks` from block 2048 on.
RecordingLogicalDrive* addLogicalDrive(Adapter* controller, unsigned long id, int raidLevel, unsigned members,
                                       unsigned long long blocks, const char* name);

} // namespace FrontendTest
