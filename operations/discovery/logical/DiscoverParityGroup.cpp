#include "operations/discovery/logical/DiscoverParityGroup.h"

#include "common/containers/Map.h"
#include "operations/discovery/logical/MirrorDrivePairInfo.h"
#include "schema/logical/LogicalDriveVocabulary.h"
#include "schema/logical/ParityGroup.h"

namespace Operations {

namespace Level = Interface::StorageMod::LogicalDrive;

namespace {

using GroupTable = Common::map<unsigned char, Common::list<unsigned short>>;

// RAID 10: each pair, first drive first, numbered by the order of its first
// drive; a partner already grouped is not visited again.
GroupTable pairGroups(const MirrorDrivePairInfo& pairs)
{
    GroupTable groups;
    PhysicalDriveMap left = pairs.dataDrives();
    unsigned char number = 0;
    for (uint64_t i = 0; i < left.size(); ++i) {
        if (!left.isSet(i))
            continue;
        const uint16_t partner = pairs.entry(i);
        groups[number].push_back(static_cast<unsigned short>(i));
        groups[number].push_back(partner);
        left.reset(i);
        left.reset(partner);
        ++number;
    }
    return groups;
}

// RAID 50, 60 and the triple-mirror RAID 10: each drive in the group its
// entry's low 8 bits name.
GroupTable numberedGroups(const MirrorDrivePairInfo& pairs)
{
    GroupTable groups;
    const PhysicalDriveMap& data = pairs.dataDrives();
    for (uint64_t i = 0; i < data.size(); ++i)
        if (data.isSet(i))
            groups[static_cast<unsigned char>(pairs.entry(i) & 0xFF)].push_back(static_cast<unsigned short>(i));
    return groups;
}

} // namespace

Core::OperationReturn DiscoverParityGroup::visit(Schema::LogicalDrive& drive)
{
    Core::OperationReturn result;
    const std::string level = levelOf(drive);
    if (level != Level::ATTR_VALUE_RAID_50 && level != Level::ATTR_VALUE_RAID_60 && level != Level::ATTR_VALUE_RAID_10 &&
        level != Level::ATTR_VALUE_RAID_10ZDQ)
        return result;
    MirrorDrivePairInfo pairs;
    if (!pairs.read(drive))
        return result;
    const GroupTable groups = level == Level::ATTR_VALUE_RAID_10 ? pairGroups(pairs) : numberedGroups(pairs);
    for (const auto& group : groups)
        drive.receive(Common::shared_ptr<Core::Device>(new Schema::ParityGroup(group.first, group.second)));
    return result;
}

} // namespace Operations
