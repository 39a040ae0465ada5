// The shapes of a saved configuration that no controller of the family it
// is played on can make, as the file alone shows them: a RAID level the
// family has no layout for, fewer or more members than the level takes,
// a RAID volume of fewer than two legs or one naming a leg it does not
// hold, a size in a unit the family does not read (the firmware API reads
// MB, GB and TB, the framework family MB alone), a logical drive without
// its block size, a framework logical drive of sectors per track other
// than those the family makes. SAVECONFIG writes
// none of them. They are found for every saved controller before the
// first change, so that such a file is refused whole instead of stopping
// (or, forced, passing over) after earlier logical drives were made.
// What only the controller can judge (its free space, the levels and
// stripes it offers, its spans across enclosures) is left to the walk.
#include "RaidLib/debug/StorDebug.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/system/playback/QorPlayback.h"
#include "RaidModel/Implementation/Qor/system/playback/QorPlaybackMembers.h"
#include "RaidModel/Implementation/Qor/system/QorSystem.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Interface/objects/logical/Array.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "RaidModel/Interface/system/System.h"
#include "schema/logical/LogicalDrive.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

using QorPlaybackMembers::controllerNumber;

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorPlaybackShapes";
// The units a size is saved in: MB, GB and TB (0 to 2). The framework
// family makes every size as MB.
constexpr int32_t MegabyteUnit = 0, TerabyteUnit = 2;

// One shape the file holds that cannot be made.
struct Refusal {
    const char* what;
    uint64_t logicalDrive;
};

// Whether the adapter has a stripe cycle for a RAID 6 of `members`.
bool hasRaid6Cycle(EnumRaidLevel level, unsigned members)
{
    unsigned long row[3];
    QorSystem::get_raid6_params(row, members, level);
    return row[0] == members && row[2] != 0;
}

// Whether `members` drives suit `level` on a firmware-API adapter: the
// levels the playback lays out, each with its member counts; RAID 50 and
// 60 leave their spans to the walk (they may follow the enclosures).
bool firmwareApiMakes(EnumRaidLevel level, unsigned members)
{
    switch (level) {
    case RAID_0:
    case RAID_1E:
    case RAID_5:
    case RAID_5EE:
    case RAID_50:
    case RAID_60:
    case RAID_60_REED_SOLOMON:
    case RAID_SPANNED_VOLUME:
    case RAID_SIMPLE_VOLUME:
        return members >= QorSystem::getMinimumDriveCount(level);
    case RAID_1:
        return members == 2;
    case RAID_10:
        return members >= QorSystem::getMinimumDriveCount(level) && members % 2 == 0;
    case RAID_6:
    case RAID_6_REED_SOLOMON:
        return members >= QorSystem::getMinimumDriveCount(level) && hasRaid6Cycle(level, members);
    default:
        return false;
    }
}

// A RAID 50 or 60 whose file gives its legs: its members split into that
// many legs of a count the level takes (an older file gives none, and the
// walk plays it on two, or on its enclosures).
const char* legsRefused(const LogicalDrive& drive)
{
    const unsigned legs = QorPlaybackMembers::savedLegs(drive);
    if (legs == 0)
        return nullptr;
    const EnumRaidLevel level = drive.getRaidLevel();
    const auto members = static_cast<unsigned>(QorPlaybackMembers::dataMembersOf(drive).size());
    const unsigned perLeg = members / legs;
    const bool made = members % legs == 0 &&
                      (level == RAID_50 ? perLeg >= 3
                                        : hasRaid6Cycle(level == RAID_60 ? RAID_6 : RAID_6_REED_SOLOMON, perLeg));
    return made ? nullptr : "logical drive of a level or member count not made";
}

// Whether an array of `members` drives suits `level` on a framework-family
// controller by the family's own count rule; RAID 50 and 60 by some split
// into parity groups.
bool frameworkMakes(EnumRaidLevel level, unsigned members)
{
    const char* value = QorAdapter::frameworkRaidLevel(level);
    if (value == nullptr || members > UINT16_MAX)
        return false;
    const auto count = static_cast<unsigned short>(members);
    unsigned short dataDrives = 0;
    if (level != RAID_50 && level != RAID_60)
        return Schema::LogicalDrive::isDriveCountValidFor(value, count, 0, dataDrives);
    for (unsigned groups = 2; groups <= members && groups <= UINT8_MAX; ++groups)
        if (Schema::LogicalDrive::isDriveCountValidFor(value, count, static_cast<unsigned char>(groups), dataDrives))
            return true;
    return false;
}

// The sectors per track a framework logical drive is made with: the
// family makes 32 or 63, and the saved text is the number as written.
bool frameworkSectors(const std::string& text)
{
    return text == "32" || text == "63";
}

// The saved size and block size of a logical drive as the writer writes
// them; null when they are, else what is wrong.
const char* unitsRefused(const LogicalDrive& drive)
{
    if (drive.sizeUnit < MegabyteUnit || drive.sizeUnit > TerabyteUnit)
        return "logical drive's size in a unit not written";
    if (drive.blockSize == 0)
        return "logical drive without its block size";
    return nullptr;
}

// A RAID volume: its legs, the logical drives it holds, at least two, each
// of a level and members of its own that the adapter makes; every record
// of a leg it holds names one of them.
const char* raidVolumeRefused(const LogicalDrive& volume)
{
    const std::vector<LogicalDrive*> legs = volume.getSecondLevelLogicalVector();
    if (legs.size() < 2)
        return "RAID volume of fewer than two legs";
    std::set<uint64_t> held;
    for (const LogicalDrive* leg : legs) {
        if (leg == nullptr)
            return "RAID volume of fewer than two legs";
        if (const char* units = unitsRefused(*leg))
            return units;
        if (!firmwareApiMakes(leg->getRaidLevel(), static_cast<unsigned>(QorPlaybackMembers::dataMembersOf(*leg).size())))
            return "RAID volume's leg of a level or member count not made";
        held.insert(leg->getAddr().getLogicalDriveID());
    }
    RaidObjectList records;
    volume.getChildren(records, "Chunk", false, true);
    for (const RaidObject* record : records) {
        const uint64_t leg = record->getAddr().getLogicalDriveID();
        if (leg != Addr::Unset && held.count(leg) == 0)
            return "RAID volume naming a leg it does not hold";
    }
    return nullptr;
}

const char* firmwareApiRefused(const LogicalDrive& drive)
{
    if (const char* units = unitsRefused(drive))
        return units;
    if (drive.getRaidLevel() == RAID_RAID_VOLUME)
        return raidVolumeRefused(drive);
    // A logical drive without members is the walk's own check.
    const size_t members = QorPlaybackMembers::dataMembersOf(drive).size();
    if (members != 0 && !firmwareApiMakes(drive.getRaidLevel(), static_cast<unsigned>(members)))
        return "logical drive of a level or member count not made";
    return nullptr;
}

// The shapes of the saved controller `saved` played on a controller of
// the framework family (`framework`) or the firmware API.
void shapesOf(Adapter& saved, bool framework, std::vector<Refusal>& refusals)
{
    if (framework) {
        for (unsigned long a = 0; saved.getArray(a) != nullptr; ++a) {
            Array& array = *saved.getArray(a);
            const auto members = static_cast<unsigned>(QorPlaybackMembers::membersOf(array).size());
            for (LogicalDrive* drive : saved.logicalDrivesOn(array)) {
                const char* what = unitsRefused(*drive);
                if (what == nullptr && drive->sizeUnit != MegabyteUnit)
                    what = "logical drive's size in a unit not written";
                if (what == nullptr && !frameworkMakes(drive->getRaidLevel(), members))
                    what = "logical drive of a level or member count not made";
                if (what == nullptr && !frameworkSectors(drive->sectorsPerTrack))
                    what = "logical drive's sectors per track not made";
                if (what != nullptr)
                    refusals.push_back({what, drive->getAddr().getLogicalDriveID()});
            }
        }
        return;
    }
    for (unsigned long d = 0; saved.getLogicalDrive(d) != nullptr; ++d) {
        const LogicalDrive& drive = *saved.getLogicalDrive(d);
        const char* what = firmwareApiRefused(drive);
        if (what == nullptr)
            what = legsRefused(drive);
        if (what != nullptr)
            refusals.push_back({what, drive.getAddr().getLogicalDriveID()});
    }
}

} // namespace

bool QorPlayback::shapesCanBeMade()
{
    std::vector<Refusal> refusals;
    for (unsigned long s = 0; s < saved_.getNumAdapters(); ++s) {
        Adapter* saved = saved_.getAdapter(s);
        if (saved == nullptr)
            continue;
        // Played on the live controller of its number, as of that one's
        // family; one without is passed over or stops the playback before
        // anything is made.
        Adapter* live = QorPlaybackMembers::lastWithNumber(live_, controllerNumber(*saved));
        if (live != nullptr)
            shapesOf(*saved, isBrisnelController(live), refusals);
    }
    for (const Refusal& refusal : refusals)
        QorErrorPrintf(SourceFile, __LINE__, "*** Bad Parameter: %s, paramValue=%d ***", refusal.what,
                       static_cast<int>(refusal.logicalDrive));
    return refusals.empty();
}
