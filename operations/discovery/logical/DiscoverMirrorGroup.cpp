#include "operations/discovery/logical/DiscoverMirrorGroup.h"

#include "common/containers/Algorithms.h"
#include "common/containers/Stack.h"
#include "operations/discovery/logical/MirrorDrivePairInfo.h"
#include "schema/logical/LogicalDriveVocabulary.h"
#include "schema/logical/MirrorGroup.h"

#include <vector>

namespace Operations {

namespace Level = Interface::StorageMod::LogicalDrive;

namespace {

using DriveList = Common::list<unsigned short>;

constexpr unsigned int MirrorSets = 96;
constexpr unsigned int TripleCopies = 3;

bool contains(const DriveList& drives, unsigned short drive)
{
    return Common::find(drives.begin(), drives.end(), drive) != drives.end();
}

// Group 0: every data drive not named as the partner of a lower one; group
// 1: their partners, position by position.
std::vector<DriveList> twoWayGroups(const MirrorDrivePairInfo& pairs)
{
    std::vector<DriveList> groups(2);
    const PhysicalDriveMap& data = pairs.dataDrives();
    for (uint64_t j = 0; j < data.size(); ++j) {
        const unsigned short drive = static_cast<unsigned short>(j);
        if (!data.isSet(j) || contains(groups[1], drive))
            continue;
        groups[0].push_back(drive);
        groups[1].push_back(pairs.entry(j));
    }
    return groups;
}

// One drive of every set in each group: the lowest of a set goes to group
// 2, the middle one to group 1, the highest to group 0. None when a set
// number is above 95, the drives are no multiple of three or a set of the
// numbers 0 to n - 1 is short.
std::vector<DriveList> tripleGroups(const MirrorDrivePairInfo& pairs)
{
    std::vector<Common::stack<unsigned short>> sets(MirrorSets);
    unsigned int count = 0;
    const PhysicalDriveMap& data = pairs.dataDrives();
    for (uint64_t i = 0; i < data.size(); ++i) {
        if (!data.isSet(i))
            continue;
        const uint16_t set = pairs.entry(i);
        if (set >= MirrorSets)
            return {};
        sets[set].push_back(static_cast<unsigned short>(i));
        ++count;
    }
    if (count % TripleCopies != 0)
        return {};
    std::vector<DriveList> groups(TripleCopies);
    bool failed = false;
    for (unsigned int j = 0; j < count / TripleCopies; ++j) {
        for (int k = TripleCopies - 1; k >= 0; --k) {
            if (sets[j].empty()) {
                failed = true;
                continue;
            }
            groups[k].push_back(sets[j].front());
            sets[j].pop_front();
        }
    }
    if (failed)
        return {};
    return groups;
}

} // namespace

Core::OperationReturn DiscoverMirrorGroup::visit(Schema::LogicalDrive& drive)
{
    Core::OperationReturn result;
    const std::string level = levelOf(drive);
    const bool triple = level == Level::ATTR_VALUE_RAID_1ZDQ || level == Level::ATTR_VALUE_RAID_10ZDQ;
    if (!triple && level != Level::ATTR_VALUE_RAID_1 && level != Level::ATTR_VALUE_RAID_10)
        return result;
    MirrorDrivePairInfo pairs;
    if (!pairs.read(drive))
        return result;
    const std::vector<DriveList> groups = triple ? tripleGroups(pairs) : twoWayGroups(pairs);
    for (std::size_t number = 0; number < groups.size(); ++number)
        drive.receive(Common::shared_ptr<Core::Device>(
            new Schema::MirrorGroup(static_cast<unsigned char>(number), groups[number])));
    return result;
}

} // namespace Operations
