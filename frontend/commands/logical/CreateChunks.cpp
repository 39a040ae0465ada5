// CREATE: the free segment each drive gives to the new logical drive, and
// the members of a RAID volume.
#include "frontend/checks/ControllerChecks.h"
#include "frontend/checks/MountChecks.h"
#include "frontend/commands/logical/Create.h"

#include "RaidLib/types/LogicalDriveSpec.h"
#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "RaidModel/Interface/records/controller/Progress.h"
#include "frontend/messages/DisplayTexts.h"
#include "frontend/settings/Globals.h"
#include "frontend/prompts/Prompts.h"
#include "frontend/tree/TreeLookup.h"
#include "frontend/printers/PrintLines.h"

#include <algorithm>
#include <cstdio>

namespace {


// Division drops the remainder, so 5000 with a unit of 2048 becomes 4096 and a value below the
// unit becomes 0. The unit must not be 0.
uint64_t roundDown(uint64_t value, uint64_t unit)
{
    return value / unit * unit;
}

// A free segment's usable size: cut to 32 bits without 64-bit addressing,
// then to whole 128-block units.
uint64_t usable(Adapter* controller, uint64_t size)
{
    // The cut comes before the rounding, so without 64-bit addressing the largest result is
    // 4294967168, the last multiple of 128 that fits in 32 bits.
    if (featureOf(controller, feat64BitLBA) == 0)
        size = std::min<uint64_t>(size, 0xFFFFFFFFULL);
    return roundDown(size, 128);
}

} // namespace

// Empties the members and gives the cache settings their defaults again;
// the name, stripe size, initialisation method and task priority already
// chosen are kept.
void Create::restartDescription(LogicalDriveSpec& target, EnumRaidLevel level)
{
    // These three are copied out by value because reset rebuilds the object they live in; the name
    // in particular is handed back to reset as a character pointer. The chunks are not saved, so a
    // caller that still needs them must copy them first.
    const std::string name = target.name;
    const int32_t method = target.initMethod;
    const EnumPriorityLevel priority = target.taskPriority;
    target.reset(level, static_cast<EnumStripeSize>(stripeSizeKb), name.c_str());
    target.initMethod = method;
    target.taskPriority = priority;
}

// FindAdequate takes the wanted size in count and changes both arguments in place. The caller has
// to compare the returned count with its request, since nothing is checked here, and only the
// start reaches the chunk.
uint64_t Create::findChunk(HardDrive* drive, ChunkSpec& chunk, uint64_t size)
{
    unsigned long long start = 0;
    unsigned long long count = size;
    drive->getFreeSpace().FindAdequate(start, count);
    chunk.start = start;
    return count;
}

// Same search as findChunk but with a count of 0, which names no minimum size.
uint64_t Create::findMaxChunk(HardDrive* drive, ChunkSpec& chunk)
{
    unsigned long long start = 0;
    unsigned long long count = 0;
    drive->getFreeSpace().FindAdequate(start, count);
    chunk.start = start;
    return count;
}

// Has to run before any search, because it prepares the free-space map that findChunk,
// findMaxChunk and findVolumeChunkSpace read. The first unusable drive ends it with code 4; drives
// earlier in the list have been initialised by then. An empty chunk list gives 0.
int Create::initHDFreeSpace(Adapter* controller, LogicalDriveSpec& target)
{
    for (const ChunkSpec& chunk : target.chunks) {
        HardDrive* drive = Frontend::hardDriveAt(controller, chunk.channelID, chunk.deviceID);
        if (drive == nullptr)
            return 4;
        const int state = drive->getState();
        if (state == 2 || state == 4 || state == 6 || state == 10 || state == 11)
            return 4;
        if (drive->bDriveInTransitToHBAMode) {
            std::fputs("The physical device is in transit to HBA mode. The drive cannot be used for create "
                       "logicaldrive. \n",
                       stdout);
            return 4;
        }
        if (drive->taskInProgress)
            return 4;
        // A drive of this type is refused as soon as it belongs to any array, whereas other types
        // may still offer the space left beside their arrays.
        if (drive->isInstanceOf("TirvoHardDrive") && drive->getAssignedArrays().size() > 0)
            return 4;
        drive->InitFreeSpace(0);
    }
    return 0;
}

// Gives 0, or 4 for an unusable drive, 2 for too little space and 7 for a total beyond 32-bit
// addressing. On entry a segmentSize of 0 asks for the maximum; the common path then replaces it
// with the size found, while the two early simple-volume paths leave it unchanged.
int Create::findChunkSpace(Adapter* controller, LogicalDriveSpec& target, uint64_t& segmentSize, int level,
                           unsigned drives)
{
    int code = initHDFreeSpace(controller, target);
    if (code != 0)
        return code;
    if (level == RAID_SIMPLE_VOLUME) {
        if (isQorController && !convertJbod)
            return findVolumeChunkSpace(controller, target, segmentSize);
        if (convertJbod) {
            std::fputs("Attention: Creating a simple volume on a JBOD disk while I/O is in progress may result "
                       "in loss of data.",
                       stdout);
            if (target.chunks.size() != 1)
                return 4;
            // Copied, not referenced, because restartDescription empties the chunk list before the
            // IDs are used again.
            const ChunkSpec only = target.chunks.front();
            HardDrive* drive = Frontend::hardDriveAt(controller, only.channelID, only.deviceID);
            if (drive == nullptr)
                return 4;
            restartDescription(target, static_cast<EnumRaidLevel>(level));
            const FreeSpaceVector& free = drive->getFreeSpace();
            target.addChunk(static_cast<unsigned long>(only.channelID), static_cast<unsigned long>(only.deviceID),
                            free.getLargestStartSector(), roundDown(free.getLargestNumSectors(), 2048), 0,
                            CHUNK_TYPE_LOGICAL_MEMBER, static_cast<unsigned long>(Addr::Unset));
            return 0;
        }
        if (target.chunks.size() > 1)
            return 4;
    }

    uint64_t smallest = 0;
    bool first = true;
    for (ChunkSpec& chunk : target.chunks) {
        HardDrive* drive = Frontend::hardDriveAt(controller, chunk.channelID, chunk.deviceID);
        if (drive == nullptr)
            return 4;
        if (drive->TembraAssigned && featureOf(controller, featTembraSupport) != 0)
            return 4;
        // The start goes into the chunk here, the size only after the loop, when the smallest
        // drive is known. Rounding trims the end of the segment, so the start stays valid.
        const uint64_t found = usable(controller, segmentSize > 0 ? findChunk(drive, chunk, segmentSize)
                                                                  : findMaxChunk(drive, chunk));
        // The comparison uses the rounded size: for a request of 1000 blocks, a segment of 1000
        // counts as 896 and gives code 2, while one of 1024 is enough.
        if (found == 0 || found < segmentSize)
            return 2;
        // The drive with the least space sets the limit for all. With 5000 and 9000 free blocks
        // the usable sizes are 4992 and 8960, so smallest ends at 4992 and a maximum request
        // becomes 4096.
        if (first || found < smallest)
            smallest = found;
        first = false;
        freeSpaceTotal += smallest;
    }
    if (QELM_DEBUG != 0)
        std::fprintf(stderr, "free space = %u MB\n", static_cast<unsigned>(smallest / 2048));
    // Remembered now because the next step overwrites segmentSize, and the 32-bit check below must
    // still tell a requested size from a maximum one.
    const bool max = segmentSize == 0;
    if (max)
        segmentSize = roundDown(smallest, 2048);
    if (QELM_DEBUG != 0)
        std::fprintf(stderr, "segment size = %u MB\n", static_cast<unsigned>(segmentSize / 2048));
    // An explicit size that is too large is refused, but a maximum is shrunk to fit. For 3 drives,
    // 2097151 / 3 is 699050 megabytes, or 1431654400 blocks each, and the total of 4294963200
    // stays within the limit. A drive count of 0 makes the product 0, so the division is not
    // reached.
    if (featureOf(controller, feat64BitLBA) == 0 && static_cast<uint64_t>(drives) * segmentSize > 4294967295ULL) {
        if (!max)
            return 7;
        segmentSize = (2097151ULL / drives) * 2048;
    }
    for (ChunkSpec& chunk : target.chunks)
        chunk.size = segmentSize;
    return 0;
}

// Rebuilds the chunk list instead of filling it in. With a size of 0 each drive gives what its own
// first suitable extent holds, so the chunks may differ in size.
int Create::findVolumeChunkSpace(Adapter* controller, LogicalDriveSpec& target, uint64_t size)
{
    // The drives are collected first because restartDescription discards the chunks that name
    // them.
    std::vector<HardDrive*> drives;
    for (const ChunkSpec& chunk : target.chunks) {
        HardDrive* drive = Frontend::hardDriveAt(controller, chunk.channelID, chunk.deviceID);
        if (drive == nullptr)
            return 4;
        drives.push_back(drive);
    }
    restartDescription(target, target.raidLevel);
    // Must follow the restart, which has just put the cache settings back to their defaults.
    applyCaches(controller, target);
    // One chunk per drive: the first free segment in the drive's order that
    // holds the size (with MAX, the first that holds a whole megabyte).
    for (HardDrive* drive : drives) {
        for (const FreeSpace& free : drive->getFreeSpace().getExtents()) {
            // Extents are judged in whole megabytes: 5000 free blocks count as 4096, and fewer
            // than 2048 count as nothing.
            const uint64_t whole = roundDown(usable(controller, free.numSectors), 2048);
            const bool fits = size > 0 ? free.startSector != 0 && whole >= size : whole != 0;
            if (!fits)
                continue;
            target.addChunk(static_cast<unsigned long>(drive->getAddr().getChannelID()),
                            static_cast<unsigned long>(drive->getAddr().getDeviceID()), free.startSector,
                            size > 0 ? size : whole, 0, CHUNK_TYPE_LOGICAL_MEMBER,
                            static_cast<unsigned long>(Addr::Unset));
            break;
        }
    }
    // The break allows one chunk per drive at most, so equal counts prove that every drive
    // supplied one.
    return target.chunks.size() == drives.size() ? 0 : 2;
}

// Replaces the current description with a fresh one and checks each member before it may join the
// volume. Gives 0 or 2, and prints the reason for each refusal it makes itself; an empty member
// list succeeds with a drive count of 0.
int Create::searchRaidVolumeLogicalDrives(NexlorPlugin* library)
{
    driveCount = 0;
    spec.reset(new LogicalDriveSpec());
    spec->raidLevel = RAID_RAID_VOLUME;
    if (rvolumeMembers.empty())
        return 0;
    Adapter* controller = Frontend::controllerAt(library, adapterNumber);
    bool possiblyMounted = false;
    int previousLevel = -1;
    for (int member : rvolumeMembers) {
        const unsigned number = static_cast<unsigned>(member);
        LogicalDrive* drive = Frontend::logicalDriveAt(controller, number);
        if (drive == nullptr) {
            std::fprintf(stdout, "Logical device %u does not exist.\n", number);
            return 2;
        }
        const int level = drive->getRaidLevel();
        // The permitted levels are tested on the first member only. The equality test below
        // carries the result over to the rest.
        if (previousLevel < 0 && level != RAID_0 && level != RAID_1 && level != RAID_5) {
            std::fputs("Only RAID0, RAID1 or RAID5 levels allowed in a raid volume\n", stdout);
            return 2;
        }
        if (previousLevel >= 0 && level != previousLevel) {
            std::fputs("The logical devices specified have different raid levels.\n", stdout);
            return 2;
        }
        previousLevel = level;
        // Adds up the drives of all members, so two members of three drives each give 6.
        driveCount += static_cast<unsigned>(drive->getHardDriveVector().size());
        const int state = drive->getState();
        if (state == 4 || state == 6 || state == 9) {
            std::fputs("Reconfiguring logical devices cannot be altered.\n", stdout);
            return 2;
        }
        const std::string& mount = drive->unixmountpoint;
        // An uncertain mount does not stop the loop. The question is put once at the end, after
        // every member has passed the checks that refuse outright.
        if (mount == "empty") {
            possiblyMounted = true;
        } else if (mountsUnknown(*drive)) {
            std::fprintf(stdout, "Logical device #%u cannot be altered: %s.\n", number, MountsUnknownText);
            return 2;
        } else if (mount != "none") {
            std::fprintf(stdout, "Logical device #%u is mounted on %s and cannot be altered.\n", number,
                         mount.c_str());
            return 2;
        }
        ProgressCollection tasks;
        const Addr addr = drive->getAddr();
        // The count is tested before front() is called, which needs a non-empty collection.
        if (library->getTasks(addr, tasks).GetReturnCode() == 0 && tasks.getProgressCount() > 0) {
            const Progress task = tasks.getCollection().front();
            if (task.getDeviceAddr()->IsEqual(addr) && task.getType() != 0 && task.getStatus() == 2) {
                std::fprintf(stdout, "\nCannot create a raid volume.  Logical device #%u has task %s running.\n",
                             number, getTaskType(task.getType(), addr));
                return 2;
            }
        }
    }
    if (possiblyMounted) {
        std::fputs("WARNING: One or more logical device(s) may be mounted.\n", stderr);
        return userwarning("\nAre you sure you want to continue?\n") ? 0 : 2;
    }
    return 0;
}
