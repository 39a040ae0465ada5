// The saved firmware-API logical drives held against the live adapter they
// are played on, before the first change: each stands on member drives,
// its block size is that of the live drives it is made on (the adapter
// counts the stripe in the file's blocks: another block size makes
// another stripe), the size it asks is one the playback makes (a working
// size below the smallest it creates is refused at that logical drive,
// after those before it were made), and the legs of a RAID volume are of
// one level. A file that breaks one is refused whole, as one the reader
// refuses; the framework family takes its drives' own block sizes, and
// what only the controller can judge (its free space) is left to the walk.
#include "RaidLib/debug/StorDebug.h"
#include "RaidModel/Implementation/Qor/system/playback/QorPlayback.h"
#include "RaidModel/Implementation/Qor/system/playback/QorPlaybackMembers.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/system/System.h"

#include <cstdint>
#include <vector>

namespace {

using QorPlaybackMembers::controllerNumber;

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorPlaybackLiveFit";
// The working size of a saved size in MB: (size + 10) MB, in sectors;
// below this many sectors the playback creates nothing.
constexpr uint64_t SectorsPerMB = 2048;
constexpr uint64_t SizeAllowanceMB = 10;
constexpr uint64_t SmallestSectors = 40960;

// What keeps the saved logical drive `drive` from being made as saved on
// the live adapter `live`; null when nothing does.
const char* unfit(const LogicalDrive& drive, Adapter& live)
{
    const std::vector<HardDrive*> members = QorPlaybackMembers::dataMembersOf(drive);
    if (members.empty())
        return "logical drive without members";
    for (const HardDrive* member : members) {
        const HardDrive* there = QorPlaybackMembers::hardDriveAt(&live, member->getAddr().getChannelID(),
                                                                 member->getAddr().getDeviceID());
        if (there != nullptr && there->blockSize != 0 && there->blockSize != drive.blockSize)
            return "logical drive's block size other than its live drives'";
    }
    // Sizes in MB (a size of 0 is the whole free space).
    if (drive.sizeUnit == 0 && drive.size != 0 && drive.size < SmallestSectors / SectorsPerMB - SizeAllowanceMB)
        return "logical drive's size below what is made";
    return nullptr;
}

const char* raidVolumeUnfit(const LogicalDrive& volume, Adapter& live)
{
    const std::vector<LogicalDrive*> legs = volume.getSecondLevelLogicalVector();
    for (const LogicalDrive* leg : legs) {
        if (leg == nullptr)
            continue;
        if (leg->getRaidLevel() != legs.front()->getRaidLevel())
            return "RAID volume's legs of different levels";
        if (const char* what = unfit(*leg, live))
            return what;
    }
    return nullptr;
}

} // namespace

bool QorPlayback::fitsLiveControllers()
{
    bool fits = true;
    for (unsigned long s = 0; s < saved_.getNumAdapters(); ++s) {
        Adapter* saved = saved_.getAdapter(s);
        if (saved == nullptr)
            continue;
        Adapter* live = QorPlaybackMembers::lastWithNumber(live_, controllerNumber(*saved));
        if (live == nullptr || isBrisnelController(live))
            continue;
        for (unsigned long d = 0; saved->getLogicalDrive(d) != nullptr; ++d) {
            const LogicalDrive& drive = *saved->getLogicalDrive(d);
            const char* what =
                drive.getRaidLevel() == RAID_RAID_VOLUME ? raidVolumeUnfit(drive, *live) : unfit(drive, *live);
            if (what == nullptr)
                continue;
            QorErrorPrintf(SourceFile, __LINE__, "*** Bad Parameter: %s, paramValue=%d ***", what,
                           static_cast<int>(drive.getAddr().getLogicalDriveID()));
            fits = false;
        }
    }
    return fits;
}
