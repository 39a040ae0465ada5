// The saved controller's attributes the playback sends or makes something
// of, beyond those AdapterXmlSettings checks, each with the values the
// writer writes, in one table: the controller's alarm state and mode, on
// a framework-family controller its queue depth, latency and cache ratio,
// each logical drive's initialisation method and, on a firmware-API
// adapter, its cache settings. A file that lacks one, gives it under
// another name (another letter case) or out of that range would be played
// with a default or a wrapped number in its place (a cache made Disabled,
// a ratio of 0/100, a setting the controller refuses after logical drives
// were made), and is refused before anything is made of it. So is a
// logical drive whose size is given as a data space below one MB or not
// as a number (it would be made at the whole free space), a cache ratio
// whose shares do not add up as the controller takes them, and, on a
// framework-family controller, an array's record of a logical drive that
// is not that logical drive's alone.
#include "RaidModel/Interface/objects/controller/Adapter.h"

#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Interface/objects/logical/Array.h"
#include "RaidModel/Interface/objects/logical/Chunk.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "RaidModel/Interface/serialisation/ElementReader.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace {

enum class Family { Both, Framework, FirmwareApi };
enum class Owner { Controller, LogicalDrive };

// One attribute as the writer writes it: a whole number from `low` to
// `high`, a multiple of `step`; where `values` is given, one of them.
// Every writer writes each; one the playback would make a default of when
// it is missing is `required`, the others are held to their values where
// they are given.
struct WrittenAttribute {
    Owner owner;
    Family family;
    bool required;
    const char* name;
    int64_t low;
    int64_t high;
    int64_t step;
    std::vector<int64_t> values;
};

// clang-format off
const std::vector<WrittenAttribute>& writtenAttributes()
{
    static const std::vector<WrittenAttribute> table = {
        // Not available, enabled, disabled, silenced, sounding.
        {Owner::Controller, Family::Both, false, "alarmState", 0, 4, 1, {}},
        // The firmware API's controller mode codes (a framework-family
        // controller reports HBA, RAID or mixed among them).
        {Owner::Controller, Family::Both, false, "functionalMode", 0, 5, 1, {}},
        // Not reported (-1), automatic (0) or a depth the controller offers.
        {Owner::Controller, Family::Framework, true, "queueDepth", -1, 32, 1, {-1, 0, 2, 4, 8, 16, 32}},
        // Default, the five scheduler settings, or not reported (6).
        {Owner::Controller, Family::Framework, true, "latency", 0, 6, 1, {}},
        // The controller's cache ratio, in steps of 5 percent.
        {Owner::Controller, Family::Framework, true, "readCachePercentage", 0, 100, 5, {}},
        {Owner::Controller, Family::Framework, true, "writeCachePercentage", 0, 100, 5, {}},
        // Clear or default: the writer writes the default alone.
        {Owner::LogicalDrive, Family::Both, false, "initMethod", 1, 2, 1, {}},
        // Not supported, off, on (and, for writing, on when protected).
        {Owner::LogicalDrive, Family::FirmwareApi, false, "readCacheSetting", 0, 2, 1, {}},
        {Owner::LogicalDrive, Family::FirmwareApi, false, "writeCacheSetting", 0, 3, 1, {}},
    };
    return table;
}
// clang-format on

bool asWritten(const XmlAttributeList_C& list, const WrittenAttribute& attribute, int64_t& number)
{
    if (!list.Exists(attribute.name))
        return !attribute.required;
    if (!wholeSignedText(list.GetValue(attribute.name), attribute.low, attribute.high, number) ||
        number % attribute.step != 0)
        return false;
    if (attribute.values.empty())
        return true;
    for (int64_t value : attribute.values)
        if (value == number)
            return true;
    return false;
}

// The blocks of one MB, as the reader reads a data space into a size.
constexpr uint64_t BlocksPerMB = 2048;

} // namespace

void Adapter::refuseAttributesNotAsWritten(const SimpleXmlParser& parser)
{
    const bool framework = isBrisnelController(this);
    RaidObjectList logicalDrives;
    getChildren(logicalDrives, "LogicalDrive", true, true);
    for (const WrittenAttribute& attribute : writtenAttributes()) {
        if ((attribute.family == Family::Framework && !framework) ||
            (attribute.family == Family::FirmwareApi && framework))
            continue;
        int64_t number = 0;
        if (attribute.owner == Owner::Controller) {
            if (!asWritten(attributes, attribute, number))
                refuseFile(parser, "controller setting not as written", address.getAdapterID());
            continue;
        }
        for (const RaidObject* node : logicalDrives)
            if (!asWritten(node->getAttributes(), attribute, number))
                refuseFile(parser, "logical drive's setting not as written", node->getAddr().getLogicalDriveID());
    }
    // SETCACHE's ratio: the shares add up to 100; a controller that
    // reports no ratio saves 0/0, which is not sent.
    if (framework) {
        const int64_t read = attributes.GetLong("readCachePercentage");
        const int64_t write = attributes.GetLong("writeCachePercentage");
        if (read + write != 100 && (read != 0 || write != 0))
            refuseFile(parser, "controller cache ratio not as written", address.getAdapterID());
    }
    // A size given as the data space alone is read as its whole MB.
    for (const RaidObject* node : logicalDrives) {
        const XmlAttributeList_C& a = node->getAttributes();
        uint64_t blocks = 0;
        if (!a.Exists("size") && a.Exists("dataSpace") &&
            (!wholeUnsignedText(a.GetValue("dataSpace"), UINT64_MAX, blocks) || blocks < BlocksPerMB))
            refuseFile(parser, "logical drive's data space not as written", node->getAddr().getLogicalDriveID());
    }
    if (framework)
        refuseArrayRecordsNotClaimedOnce(parser);
}

void Adapter::refuseArrayRecordsNotClaimedOnce(const SimpleXmlParser& parser)
{
    // An array takes a logical drive by the logical drive's own record of
    // the same number and start (Array::linkChunk): each array record of
    // a logical drive is matched by one record alone, that logical drive's:
    // an edited record of another logical drive would put both logical
    // drives on the array, or neither.
    std::map<std::pair<uint64_t, uint64_t>, std::vector<uint64_t>> owners;
    for (const LogicalDrive* drive : logicalDrives) {
        RaidObjectList records;
        drive->getChildren(records, "Chunk", false, true);
        for (const RaidObject* record : records)
            owners[{record->getAddr().getLogicalDriveID(), static_cast<const Chunk*>(record)->getStartSector()}]
                .push_back(drive->getAddr().getLogicalDriveID());
    }
    for (const Array* array : arrays) {
        RaidObjectList records;
        array->getChildren(records, "Chunk", false, true);
        for (const RaidObject* record : records) {
            const uint64_t named = record->getAddr().getLogicalDriveID();
            if (record->getAddr().getDeviceID() != Addr::Unset || named == Addr::Unset)
                continue;
            const auto found = owners.find({named, static_cast<const Chunk*>(record)->getStartSector()});
            if (found == owners.end() || found->second.size() != 1 || found->second.front() != named)
                refuseFile(parser, "array's record not claimed by its logical drive alone", named);
        }
    }
}
