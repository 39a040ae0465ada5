// The saved controller's references checked once its element is read:
// every member chunk, array and spare names something the file holds, and
// every logical drive of a framework-family controller stands on an array
// of the file. A playback makes what the file names and passes over what
// it cannot find, so such a file would be played in part; it is refused
// before anything is made of it.
#include "RaidModel/Interface/objects/controller/Adapter.h"

#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/text/SimpleXmlParser.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Interface/objects/logical/Array.h"
#include "RaidModel/Interface/objects/logical/Chunk.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"

#include <set>
#include <utility>

namespace {

using Place = std::pair<uint64_t, uint64_t>;

std::set<Place> drivePlaces(const Adapter& controller)
{
    RaidObjectList drives;
    controller.getChildren(drives, "HardDrive", true, true);
    std::set<Place> places;
    for (RaidObject* drive : drives)
        places.insert({drive->getAddr().getChannelID(), drive->getAddr().getDeviceID()});
    return places;
}

std::set<uint64_t> numbersOf(const Adapter& controller, const char* kind, uint64_t (Addr::*id)() const)
{
    RaidObjectList nodes;
    controller.getChildren(nodes, kind, true, true);
    std::set<uint64_t> numbers;
    for (RaidObject* node : nodes)
        numbers.insert((node->getAddr().*id)());
    return numbers;
}

} // namespace

void Adapter::refuseFile(const SimpleXmlParser& parser, const char* what, uint64_t value) const
{
    StorErrorPrintf(address.getNexlorType(), __FILE__, __LINE__, "*** Bad Parameter: %s, paramValue=%llu ***", what,
                    static_cast<unsigned long long>(value));
    throw SimpleXmlException('<', parser.offset());
}

void Adapter::refuseReferencesTheFileLacks(const SimpleXmlParser& parser)
{
    const std::set<Place> places = drivePlaces(*this);
    const std::set<uint64_t> logicalNumbers = numbersOf(*this, "LogicalDrive", &Addr::getLogicalDriveID);
    // The members of logical drives and arrays: a drive's chunk names its
    // drive by place, a logical drive's by its number. The drives' own
    // chunks are their records, not members.
    RaidObjectList owners;
    getChildren(owners, "LogicalDrive", true, true);
    getChildren(owners, "Array", true, true);
    for (RaidObject* owner : owners) {
        RaidObjectList chunks;
        owner->getChildren(chunks, "Chunk", false, true);
        for (RaidObject* chunk : chunks) {
            const Addr2& at = chunk->getAddr();
            if (at.getDeviceID() != Addr::Unset) {
                if (places.count({at.getChannelID(), at.getDeviceID()}) == 0)
                    refuseFile(parser, "member of a drive the file lacks", at.getDeviceID());
            } else if (at.getLogicalDriveID() != Addr::Unset && logicalNumbers.count(at.getLogicalDriveID()) == 0) {
                refuseFile(parser, "member of a logical drive the file lacks", at.getLogicalDriveID());
            }
        }
    }
    if (!isBrisnelController(this))
        return;
    // A framework-family controller makes its logical drives on the arrays
    // it makes: one that stands on no array of the file would be left out.
    std::set<const LogicalDrive*> onArrays;
    for (const Array* array : arrays)
        for (const LogicalDrive* drive : logicalDrivesOn(*array))
            onArrays.insert(drive);
    for (const LogicalDrive* drive : logicalDrives)
        if (onArrays.count(drive) == 0)
            refuseFile(parser, "logical drive on no array", drive->getAddr().getLogicalDriveID());
    // Its hot spares serve arrays of the file.
    const std::set<uint64_t> arrayNumbers = numbersOf(*this, "Array", &Addr::getArrayID);
    for (const HardDrive* drive : hardDrives) {
        if (drive->getState() != PD_STATE_HOT_SPARE)
            continue;
        for (const Array* served : drive->getAssignedArrays())
            if (arrayNumbers.count(served->getAddr().getArrayID()) == 0)
                refuseFile(parser, "spare of an array the file lacks", served->getAddr().getArrayID());
    }
}
