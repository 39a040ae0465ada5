#include "operations/config/plans/MirrorDriveGroups.h"

#include "core/module/KAVUModVocabulary.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/search/DevicesDown.h"
#include "schema/logical/LogicalDrive.h"
#include "schema/drives/PhysicalDrive.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/records/bmic/logical/MirrorDrivePairInfoLayout.h"
#include "common/bytes/WireBytes.h"

#include <map>
#include <string>
#include <vector>

namespace Operations {

namespace MirrorDriveGroups {

namespace {

namespace Names = Interface::KAVUMod::Capability;
using Interface::KAVUMod::Device::ATTR_NAME_TYPE;
using Interface::KAVUMod::Device::ATTR_NAME_UNIQUE_ID;
using CapabilityPtr = Common::shared_ptr<Core::Capability>;
using Grouping = std::map<uint64_t, uint16_t>;

constexpr uint16_t LastMirrorGroup = 95;
// The pair info's word per physical drive number.
constexpr std::size_t PairedDrive = StructureLayouts::MirrorDrivePairInfoLayout::at("pwPairedDrive");

// Each data drive's entry of one logical drive's pair info; false when the
// read fails or an entry lies outside the answer.
bool readEntries(const Common::shared_ptr<Core::Device>& device, const PhysicalDriveMap& dataDrives, Grouping& entries)
{
    auto* drive = dynamic_cast<Schema::LogicalDrive*>(device.get());
    if (drive == nullptr)
        return false;
    SenseLogicalDriveCommand<MirrorDrivePairInfoTrait> pairs(drive->logicalDriveNumber());
    Core::OperationReturn result;
    if (!DeviceCommandReturn::executeCommand(pairs, static_cast<BMICDevice&>(*drive), result) || !result)
        return false;
    const Common::WireBytes answer(pairs.payload.bytes(), pairs.payload.size());
    for (uint64_t k = 0; k < dataDrives.size(); ++k) {
        if (!dataDrives.isSet(k))
            continue;
        if (!answer.has(PairedDrive + 2 * k, 2))
            return false;
        entries[k] = answer.le16(PairedDrive + 2 * k);
    }
    return true;
}

// The same entries for every logical drive of the array.
bool commonEntries(const PhysicalDriveMap& dataDrives, const Core::DeviceList& logicalDrives, Grouping& entries)
{
    bool first = true;
    for (const auto& drive : logicalDrives) {
        Grouping own;
        if (!readEntries(drive, dataDrives, own))
            return false;
        if (!first && own != entries)
            return false;
        entries = own;
        first = false;
    }
    return !first;
}

CapabilityPtr groupClass(const char* cardinality)
{
    return CapabilityPtr(new CapabilityClass(ATTR_NAME_UNIQUE_ID, Names::ATTR_VALUE_INSTANCE_TYPE_DEVICE, cardinality,
                                             Names::ATTR_VALUE_ACTION_ABSOLUTE, Names::ATTR_VALUE_INSTANCE_RANGE_CLOSED));
}

} // namespace

std::string uniqueIdOf(const Common::shared_ptr<Core::Device>& start, uint64_t number)
{
    const std::string text = std::to_string(number);
    for (const auto& device : Schema::devicesDown(start, {{ATTR_NAME_TYPE, "ATTR_VALUE_TYPE_PHYSICAL_DRIVE"},
                                                          {"ATTR_NAME_DEVICE_NUMBER", text.c_str()}}))
        return device->getValueFor(ATTR_NAME_UNIQUE_ID);
    return std::string();
}

bool DoRaid1or10(const PhysicalDriveMap& dataDrives, const Core::DeviceList& logicalDrives,
                 const Common::shared_ptr<Core::Device>& controller, const CapabilityPtr& capability)
{
    Grouping partners;
    if (!commonEntries(dataDrives, logicalDrives, partners))
        return false;
    // Every data drive must be paired both ways with another data drive.
    // A drive left out of every pair would be named by no choice, and the
    // split would send it to the backup with its partner, taking it from
    // the primary.
    for (const auto& entry : partners) {
        const auto back = partners.find(entry.second);
        if (entry.second == entry.first || back == partners.end() || back->second != entry.first)
            return false;
    }
    std::vector<CapabilityPtr> pairs;
    for (const auto& entry : partners) {
        const uint64_t drive = entry.first;
        const uint64_t partner = entry.second;
        // Each pair once, from its lower drive.
        if (partner < drive)
            continue;
        const std::string first = uniqueIdOf(controller, drive);
        const std::string second = uniqueIdOf(controller, partner);
        // A pair whose drive the tree does not hold cannot be judged: left
        // out of the choices, the split would send both its drives to the
        // backup, and the primary would keep half its stripes.
        if (first.empty() || second.empty())
            return false;
        CapabilityPtr pair = groupClass(Names::ATTR_VALUE_CARDINALITY_SINGLE);
        pair->Subscribe(CapabilityPtr(new CapabilityInstance(first, true, false)));
        pair->Subscribe(CapabilityPtr(new CapabilityInstance(second, false, false)));
        pairs.push_back(pair);
    }
    for (const auto& pair : pairs)
        capability->Subscribe(pair);
    return !pairs.empty();
}

bool DoRaidNWay(const PhysicalDriveMap& dataDrives, const Core::DeviceList& logicalDrives,
                const Common::shared_ptr<Core::Device>& controller, const CapabilityPtr& capability)
{
    Grouping groupOf;
    if (!commonEntries(dataDrives, logicalDrives, groupOf) || groupOf.empty())
        return false;
    std::map<uint16_t, std::vector<uint64_t>> groups;
    for (const auto& entry : groupOf)
        if (entry.second <= LastMirrorGroup)
            groups[entry.second].push_back(entry.first);
    // A group of fewer than three drives is no triple mirror the split can
    // divide: offered, it would keep a single copy in the primary; left out,
    // its drives would all go to the backup.
    for (const auto& group : groups)
        if (group.second.size() < 3)
            return false;
    // Every group the controller names, whatever its number, each with its
    // three lowest drives. A group whose drive the tree does not hold
    // cannot be judged: an empty id among its choices would name no drive,
    // and the split would take the group's drives otherwise than it offered.
    std::vector<CapabilityPtr> choices;
    for (const auto& group : groups) {
        CapabilityPtr choice = groupClass(Names::ATTR_VALUE_CARDINALITY_MULTIPLE);
        for (std::size_t i = 0; i < 3; ++i) {
            const std::string id = uniqueIdOf(controller, group.second[i]);
            if (id.empty())
                return false;
            choice->Subscribe(CapabilityPtr(new CapabilityInstance(id, i < 2, false)));
        }
        choices.push_back(choice);
    }
    for (const auto& choice : choices)
        capability->Subscribe(choice);
    return true;
}

} // namespace MirrorDriveGroups

} // namespace Operations
