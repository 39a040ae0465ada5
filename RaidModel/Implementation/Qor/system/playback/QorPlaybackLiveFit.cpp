// The saved configuration held against the live controllers it is played
// on, before the first change. Each controller's settings and drive
// settings are values its setters take (QorPlaybackSettingsFit). Each
// firmware-API logical drive stands on member drives, on records of them
// no other logical drive holds; its block size is that of the live drives
// it is made on (the adapter counts the stripe in the file's blocks:
// another block size makes another stripe), the size it asks is one the
// playback makes (a working size below the smallest it creates is refused
// at that logical drive, after those before it were made), and the legs of
// a RAID volume are of one level the volume takes (RAID 0, 1 or 5), each
// named as the adapter keeps it (the volume finds its legs by name). A
// file that breaks one is refused whole, as one the reader refuses; the
// framework family takes its drives' own block sizes, and what only the
// controller can judge (its free space) is left to the walk.
#include "RaidLib/debug/StorDebug.h"
#include "RaidModel/Implementation/Qor/objects/logical/QorBasicLogicalDrive.h"
#include "RaidModel/Implementation/Qor/system/playback/QorPlayback.h"
#include "RaidModel/Implementation/Qor/system/playback/QorPlaybackLiveFit.h"
#include "RaidModel/Implementation/Qor/system/playback/QorPlaybackMembers.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/system/System.h"
#include "common/text/CharacterCut.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <tuple>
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

// Whether the adapter keeps `name` whole as a logical drive's label; a
// leg made under another name (cut, or the default for none) is not found
// by the RAID volume that names it.
bool keptWhole(const char* name)
{
    return name != nullptr && name[0] != '\0' &&
           Common::characterBoundaryCut(name, QorBasicLogicalDrive::FirmwareLabelLength) == std::strlen(name);
}

const char* raidVolumeUnfit(const LogicalDrive& volume, Adapter& live)
{
    const std::vector<LogicalDrive*> legs = volume.getSecondLevelLogicalVector();
    for (const LogicalDrive* leg : legs) {
        if (leg == nullptr)
            continue;
        if (leg->getRaidLevel() != legs.front()->getRaidLevel())
            return "RAID volume's legs of different levels";
        const EnumRaidLevel level = leg->getRaidLevel();
        if (level != RAID_0 && level != RAID_1 && level != RAID_5)
            return "RAID volume's leg of a level other than RAID 0, 1 or 5";
        if (!keptWhole(leg->getName()))
            return "RAID volume's leg of a name the adapter does not keep whole";
        if (const char* what = unfit(*leg, live))
            return what;
    }
    return nullptr;
}

// The logical drives (legs too) of the saved firmware-API controller whose
// member stands on a drive's record that another logical drive's member
// stands on: made on that drive, it would take the space the other one is
// made in. A dedicated spare's record is listed in every logical drive it
// serves, and a member without a record number names none.
void recordsHeldTwice(Adapter& saved, std::vector<QorPlaybackLiveFit::Refusal>& refusals)
{
    std::map<std::tuple<uint64_t, uint64_t, uint64_t>, const RaidObject*> holders;
    RaidObjectList logicalDrives;
    saved.getChildren(logicalDrives, "LogicalDrive", true, true);
    for (const RaidObject* node : logicalDrives) {
        RaidObjectList chunks;
        node->getChildren(chunks, "Chunk", false, true);
        for (const RaidObject* chunk : chunks) {
            const Addr2& at = chunk->getAddr();
            if (at.getDeviceID() == Addr::Unset || at.getChunkID() == Addr::UnsetChunk)
                continue;
            const HardDrive* drive =
                QorPlaybackMembers::hardDriveAt(&saved, at.getChannelID(), at.getDeviceID());
            if (drive != nullptr && drive->getSpareType() == SPARE_DEDICATED)
                continue;
            const auto held = holders.emplace(std::make_tuple(at.getChannelID(), at.getDeviceID(), at.getChunkID()), node);
            if (!held.second && held.first->second != node)
                refusals.push_back({"member on a drive's record another logical drive holds",
                                    static_cast<int64_t>(node->getAddr().getLogicalDriveID())});
        }
    }
}

} // namespace

bool QorPlayback::fitsLiveControllers()
{
    std::vector<QorPlaybackLiveFit::Refusal> refusals;
    for (unsigned long s = 0; s < saved_.getNumAdapters(); ++s) {
        // One without a live controller of its own is never played: the
        // checks fail it, or pass it over.
        Adapter* saved = saved_.getAdapter(s);
        if (saved == nullptr || !hasLiveOfItsOwn(s))
            continue;
        Adapter* live = QorPlaybackMembers::lastWithNumber(live_, controllerNumber(*saved));
        QorPlaybackLiveFit::settingsUnfit(*saved, *live, refusals);
        QorPlaybackLiveFit::drivesUnfit(*saved, *live, refusals);
        if (isBrisnelController(live))
            continue;
        for (unsigned long d = 0; saved->getLogicalDrive(d) != nullptr; ++d) {
            const LogicalDrive& drive = *saved->getLogicalDrive(d);
            const char* what =
                drive.getRaidLevel() == RAID_RAID_VOLUME ? raidVolumeUnfit(drive, *live) : unfit(drive, *live);
            if (what != nullptr)
                refusals.push_back({what, static_cast<int64_t>(drive.getAddr().getLogicalDriveID())});
        }
        recordsHeldTwice(*saved, refusals);
    }
    for (const QorPlaybackLiveFit::Refusal& refusal : refusals)
        QorErrorPrintf(SourceFile, __LINE__, "*** Bad Parameter: %s, paramValue=%d ***", refusal.what,
                       static_cast<int>(refusal.value));
    return refusals.empty();
}
