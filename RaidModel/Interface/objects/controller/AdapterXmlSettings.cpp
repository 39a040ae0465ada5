// The saved controller's settings that decide what a playback makes,
// checked once its element is read: its number, each logical drive's
// level, size and stripe, each drive's state and spare type and a spare's
// owners, each member's record. The writer writes each of them under its
// own name, as a whole number in the range below (a size of 1 MB or more,
// a stripe the writer writes for the level); a file that lacks one, gives
// it under another name (another letter case) or out of that range would
// be played with a default in its place (a RAID 0, the whole free space,
// no stripe, no spare, a member left out), and is refused before anything
// is made of it. Attributes the playback does not need are not looked at
// here, so files that lack or add them still play.
#include "RaidModel/Interface/objects/controller/Adapter.h"

#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/serialisation/ElementReader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <strings.h>
#include <utility>

namespace {

// True when `name` is given as a whole number from `low` to `high`.
bool wholeIn(const XmlAttributeList_C& list, const char* name, int64_t low, int64_t high)
{
    int64_t number = 0;
    return list.Exists(name) && wholeSignedText(list.GetValue(name), low, high, number);
}

// The levels a logical drive is written with (RAID 0 to RAID 61).
constexpr int64_t LowestLevel = RAID_0;
constexpr int64_t HighestLevel = RAID_61;

// The stripes the writer writes, those the controllers make: a
// firmware-API adapter's mirror and volumes stand on no stripe (1); every
// other level on a power of two from 4 KB to 1024 KB; every level on a
// framework-family controller on one from 8 KB. A file giving another
// would be made with another stripe, or none (the firmware API makes
// anything below 4 KB as no stripe).
bool stripeAsWritten(int64_t stripe, EnumRaidLevel level, bool framework)
{
    const bool unstriped = level == RAID_1 || level == RAID_SPANNED_VOLUME || level == RAID_RAID_VOLUME ||
                           level == RAID_SIMPLE_VOLUME;
    if (!framework && unstriped)
        return stripe == STRIPE_NOT_APPLICABLE;
    for (int64_t written = framework ? 8 : 4; written <= 1024; written *= 2)
        if (stripe == written)
            return true;
    return false;
}

// The legs of a firmware-API adapter's RAID 50 or 60, the only logical
// drives the writer writes them for, as many as CREATE makes. A
// file without them (an older one) plays such a drive on two; given
// under another name or on another logical drive they would be passed
// over and the drive made on two.
bool legsAsWritten(const XmlAttributeList_C& list, EnumRaidLevel level, bool framework)
{
    for (unsigned long k = 0; k < list.Count(); ++k) {
        const char* name = list.GetName(k);
        if (name != nullptr && strcasecmp(name, "legs") == 0 && std::strcmp(name, "legs") != 0)
            return false;
    }
    if (!list.Exists("legs"))
        return true;
    const bool legged = level == RAID_50 || level == RAID_60 || level == RAID_60_REED_SOLOMON;
    return !framework && legged && wholeIn(list, "legs", 2, LogicalDrive::MostLegs);
}

// None, global, dedicated or auto-replace.
bool spareTypeAsWritten(const XmlAttributeList_C& list)
{
    int64_t type = 0;
    return list.Exists("spareType") &&
           wholeSignedText(list.GetValue("spareType"), SPARE_NONE, SPARE_AUTO_REPLACE, type) && type != 3;
}

// True when the spare's saved list of the logical drives it serves
// ("assignedTo", written as unsigned 32-bit numbers) names `number`.
bool spareNames(const HardDrive& spare, uint64_t number)
{
    const XmlAttributeList_C& a = spare.getAttributes();
    if (!a.Exists("assignedTo"))
        return false;
    const std::string list = a.GetValue("assignedTo");
    for (size_t start = 0; start <= list.size();) {
        const size_t comma = std::min(list.find(',', start), list.size());
        uint64_t named = 0;
        if (wholeUnsignedText(list.substr(start, comma - start).c_str(), UINT32_MAX, named) &&
            named == (number & UINT32_MAX))
            return true;
        start = comma + 1;
    }
    return false;
}

} // namespace

void Adapter::refuseSettingsNotAsWritten(const SimpleXmlParser& parser)
{
    if (!wholeIn(attributes, "controllerID", 0, INT64_MAX))
        refuseFile(parser, "controller number not as written", address.getAdapterID());
    const bool framework = isBrisnelController(this);
    RaidObjectList logicalDrives;
    getChildren(logicalDrives, "LogicalDrive", true, true);
    for (const RaidObject* node : logicalDrives) {
        const XmlAttributeList_C& a = node->getAttributes();
        const uint64_t number = node->getAddr().getLogicalDriveID();
        if (!wholeIn(a, "raidLevel", LowestLevel, HighestLevel))
            refuseFile(parser, "logical drive's level not as written", number);
        const auto* logicalDrive = static_cast<const LogicalDrive*>(node);
        if (!wholeIn(a, "stripeSize", 0, INT32_MAX) ||
            !stripeAsWritten(logicalDrive->stripeSize, logicalDrive->getRaidLevel(), framework))
            refuseFile(parser, "logical drive's stripe not as written", number);
        if (!legsAsWritten(a, logicalDrive->getRaidLevel(), framework))
            refuseFile(parser, "logical drive's legs not as written", number);
        // The user configuration gives the size in its unit, the whole
        // tree as the data space alone (read as its whole MB). The
        // playback makes the size: the data space without it in a user
        // configuration would be played as the whole free space.
        if (a.Exists("size") ? !a.Exists("sizeUnit") : (a.Exists("sizeUnit") || !a.Exists("dataSpace")))
            refuseFile(parser, "logical drive's size not as written", number);
        // The writer writes no size below 1 MB; a size of 0 would be made
        // as the whole free space.
        if (a.Exists("size") && logicalDrive->size == 0)
            refuseFile(parser, "logical drive's size below what is written", number);
        // Only a firmware-API adapter's RAID volume holds logical drives
        // (its legs, which hold none).
        if (!logicalDrive->getSecondLevelLogicalVector().empty() &&
            (framework || logicalDrive->getRaidLevel() != RAID_RAID_VOLUME ||
             !node->getParent()->isInstanceOf("Adapter")))
            refuseFile(parser, "logical drive nested where none is written", number);
    }
    for (const HardDrive* drive : hardDrives) {
        const XmlAttributeList_C& a = drive->getAttributes();
        const uint64_t device = drive->getAddr().getDeviceID();
        if (!wholeIn(a, "state", 0, INT32_MAX) || !spareTypeAsWritten(a))
            refuseFile(parser, "drive's state or spare type not as written", device);
        // A spare serving logical drives or arrays names them.
        const bool owned = drive->getSpareType() == SPARE_DEDICATED || drive->getSpareType() == SPARE_AUTO_REPLACE;
        if (drive->getState() == PD_STATE_HOT_SPARE && owned && !a.Exists("assignedTo"))
            refuseFile(parser, "spare without its owners", device);
    }
    refuseMembersNotOnRecords(parser);
    refuseBlockSizesNotOfMembers(parser);
    refuseSparesNotOfFamily(parser);
}

void Adapter::refuseMembersNotOnRecords(const SimpleXmlParser& parser)
{
    // The members a playback makes of: a framework-family controller's
    // arrays stand on drives, a firmware-API adapter's logical drives do.
    const bool framework = isBrisnelController(this);
    RaidObjectList owners;
    getChildren(owners, framework ? "Array" : "LogicalDrive", true, true);
    // The first drive at each place, looked up once for each member.
    std::map<std::pair<uint64_t, uint64_t>, const HardDrive*> places;
    for (const HardDrive* drive : hardDrives)
        places.emplace(std::make_pair(drive->getAddr().getChannelID(), drive->getAddr().getDeviceID()), drive);
    for (const RaidObject* owner : owners) {
        RaidObjectList chunks;
        owner->getChildren(chunks, "Chunk", false, true);
        for (const RaidObject* chunk : chunks) {
            const Addr2& at = chunk->getAddr();
            if (at.getDeviceID() == Addr::Unset)
                continue;
            const auto place = places.find(std::make_pair(at.getChannelID(), at.getDeviceID()));
            if (place == places.end())
                continue; // refused as a member of a drive the file lacks
            const HardDrive* drive = place->second;
            // The member is one of its drive's records, by its chunk
            // number: a drive saved without any record holds none. (A
            // member that gives no chunk number, on a drive saved without
            // any record, is left to the rules that place such members.)
            RaidObjectList records;
            drive->getChildren(records, "Chunk", false, true);
            if ((!records.empty() || at.getChunkID() != Addr::UnsetChunk) &&
                std::none_of(records.begin(), records.end(), [&at](const RaidObject* record) {
                    return record->getAddr().getChunkID() == at.getChunkID();
                }))
                refuseFile(parser, "member on no record of its drive", at.getDeviceID());
            // A spare's record stands in the logical drives it serves
            // alone; no array or logical drive is made of a spare.
            if (drive->getState() != PD_STATE_HOT_SPARE && drive->getSpareType() == SPARE_NONE)
                continue;
            if (framework || drive->getSpareType() != SPARE_DEDICATED ||
                !spareNames(*drive, owner->getAddr().getLogicalDriveID()))
                refuseFile(parser, "member on a spare", at.getDeviceID());
        }
    }
}
