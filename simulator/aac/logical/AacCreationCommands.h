// Logical-drive creation on a simulated adapter: the current and 64-bit
// creation requests, the older form that firmware of an earlier
// generation takes instead, and the QORIO creation request. install()
// answers them and keeps every description received.
#pragma once

#include "simulator/aac/AacAdapter.h"
#include "simulator/aac/logical/AacContainerInfo.h"
#include "simulator/aac/logical/AacLogicalDriveCommands.h"
#include "simulator/aac/logical/AacPartitionTable.h"

#include <functional>
#include <memory>
#include <vector>

namespace Sim {

// The blocks (10 MB) the first family's firmware keeps of each logical
// drive it builds.
constexpr uint64_t FirmwareKeptBlocks = 20480;

class AacCreationModel {
public:
    // False: the firmware answers the current forms with a bad VM status.
    bool knowsCurrentForm = true;
    // The CT status of an accepted creation.
    uint32_t createdStatus = 112;
    // Blocks of each logical drive it builds that the firmware keeps for
    // itself: the drive presents the size asked for less these. The first
    // family's firmware keeps 10 MB (FirmwareKeptBlocks), which a
    // configuration played back allows for, and so do the simulated
    // machines' adapters; 0 keeps nothing.
    uint64_t keptBlocks = 0;

    struct Created {
        uint32_t subcommand;
        std::vector<unsigned char> data;
    };
    std::vector<Created> created;
    // Called with each accepted description, so that a test's partition
    // table can take the new logical drive and later reads show it.
    std::function<void(const Created&)> onCreated;
    // Set by onCreated when the firmware builds nothing for lack of numbers
    // beyond those the host reaches for a drive's legs, or because a
    // member would take sectors another drive holds (or none at all): the
    // creation is then answered as refused.
    bool refusedBuild = false;

    static std::shared_ptr<AacCreationModel> install(AacAdapter& adapter);
    // As install(), and each accepted description of the current forms
    // becomes a logical drive as the firmware builds it: one partition of
    // the member size on each member slice at the start asked, the drive
    // listed with its type, unique identifier, size and stripe in `table`,
    // `info` and the adapter's containers, online, with a fresh state in
    // `states`, and the configuration age moved on. Every layout of the
    // older form but the volume of mirrors and RAID 50 is built: volume,
    // mirror, stripe, RAID 1E, RAID 5, RAID 5EE and RAID 6 on their member
    // partitions, RAID 10 and RAID 60 as a stripe over legs (mirrors, RAID
    // 6 drives) that take the highest free numbers beyond those the host
    // reaches (none left: refused); any other description is kept and
    // answered, but builds nothing.
    static std::shared_ptr<AacCreationModel> install(AacAdapter& adapter, AacPartitionTable& table,
                                                     AacContainerInfo& info,
                                                     std::shared_ptr<AacLogicalDriveModel> states);
    AacContainerAnswer answer(const AacContainerRequest& request);
};

// What a creation description of the current form asks for, as the
// firmware reads it.
struct AacNewDrive {
    uint32_t number = 0;     // all ones, or a number in use: the lowest free one
    uint32_t type = 0;       // the firmware type of the drive (the description's kind)
    uint64_t sizeBlocks = 0;
    uint32_t stripeBlocks = 0;
    // The build field: 0 asks for a build or a clear, whose request
    // follows; 3 for quick initialisation; 5 for none at all.
    uint32_t build = 0;
    // A two-level drive (RAID 10, RAID 60): a stripe over legs of `perLeg`
    // members each, built as drives of `legType`; the members leg after
    // leg. 0: the members are the drive's own.
    uint32_t legType = 0;
    uint32_t perLeg = 0;
    struct Member {
        uint32_t slice = 0;
        uint64_t start = 0;
        uint64_t blocks = 0;
    };
    std::vector<Member> members;
};
// The identifier the firmware gives a drive it builds numbered `number`:
// one no drive of `table` carries.
uint32_t freshDriveUid(const AacPartitionTableModel& table, uint32_t number);

// False for a kind the simulated firmware does not build, or a description
// too short for its members; a RAID 10 description's member table has
// `raid10SlotsPerHalf` slots in each half.
bool readCreationDescription(const std::vector<unsigned char>& data, uint32_t raid10SlotsPerHalf, AacNewDrive& drive);

} // namespace Sim
