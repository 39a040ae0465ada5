// What the array creation offers a controller: its unassigned drives, one
// group per interface and recording mode (the mixing rule the creation
// enforces), each group with the controller's drive count per array. The
// first group is the default; a controller without a usable drive offers
// nothing.
#include "operations/config/arrays/creation/WriteCreateArray.h"

#include "common/text/Conversion.h"
#include "core/capabilities/Capability.h"
#include "core/search/DeviceFinder.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/arrays/creation/ArrayConfigurationVocabulary.h"
#include "schema/search/ControllerFinders.h"

#include <cstdio>

namespace Operations {

namespace {

namespace Text = Interface::ConfigMod::ArrayConfiguration;
namespace Names = Interface::KAVUMod::Capability;
using Interface::KAVUMod::Device::ATTR_NAME_TYPE;
using Interface::KAVUMod::Device::ATTR_NAME_UNIQUE_ID;
using CapabilityPtr = Common::shared_ptr<Core::Capability>;

// One drive group: the interface value it is offered under and the drives
// it takes (a null recording mode takes any).
struct DriveGroup {
    const char* offeredAs;
    const char* interface;
    const char* recording;
};
constexpr DriveGroup Groups[] = {
    {Text::ATTR_VALUE_INTERFACE_SAS_SSD, Text::ATTR_VALUE_INTERFACE_SAS_SSD, nullptr},
    {Text::ATTR_VALUE_INTERFACE_SAS, Text::ATTR_VALUE_INTERFACE_SAS, Text::ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_NONE},
    {Text::ATTR_VALUE_INTERFACE_SAS_SMR_DM, Text::ATTR_VALUE_INTERFACE_SAS, Text::ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_DM},
    {Text::ATTR_VALUE_INTERFACE_SATA_SSD, Text::ATTR_VALUE_INTERFACE_SATA_SSD, nullptr},
    {Text::ATTR_VALUE_INTERFACE_SATA, Text::ATTR_VALUE_INTERFACE_SATA, Text::ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_NONE},
    {Text::ATTR_VALUE_INTERFACE_SATA_SMR_DM, Text::ATTR_VALUE_INTERFACE_SATA, Text::ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_DM},
    {Text::ATTR_VALUE_INTERFACE_SAS_LOGICAL, Text::ATTR_VALUE_INTERFACE_SAS_LOGICAL, nullptr},
    {Text::ATTR_VALUE_INTERFACE_SATA_LOGICAL, Text::ATTR_VALUE_INTERFACE_SATA_LOGICAL, nullptr},
};
constexpr std::size_t GroupCount = sizeof Groups / sizeof Groups[0];

// Drive statuses that rule a drive out of a new array.
constexpr const char* Unusable[] = {
    "ATTR_VALUE_STATUS_NOT_SUPPORTED",   "ATTR_VALUE_STATUS_QUEUED_FOR_ERASE", "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS",
    "ATTR_VALUE_STATUS_ERASE_COMPLETED", "ATTR_VALUE_STATUS_ERASE_FAILED",     "ATTR_VALUE_STATUS_ERASE_ABORTED",
    "ATTR_VALUE_STATUS_SIZE_NOT_VALID",
};

bool usable(const std::string& status, bool predictive, bool failedUsable)
{
    for (const char* refused : Unusable)
        if (status == refused)
            return false;
    if (!failedUsable && status == "ATTR_VALUE_STATUS_FAILED")
        return false;
    return !(predictive && status == "ATTR_VALUE_STATUS_PREDICTIVE_FAILURE");
}

// The group of a drive among the first `count`; `count` when it fits none.
std::size_t groupOf(const DriveGroup* groups, std::size_t count, const std::string& interface,
                    const std::string& recording)
{
    for (std::size_t g = 0; g < count; ++g)
        if (interface == groups[g].interface && (groups[g].recording == nullptr || recording == groups[g].recording))
            return g;
    return count;
}

// The solid-state groups a caching array is made of, SAS first.
constexpr DriveGroup SsdGroups[] = {
    {Text::ATTR_VALUE_INTERFACE_SAS_SSD, Text::ATTR_VALUE_INTERFACE_SAS_SSD, nullptr},
    {Text::ATTR_VALUE_INTERFACE_SATA_SSD, Text::ATTR_VALUE_INTERFACE_SATA_SSD, nullptr},
};

// The unassigned drives of `device`'s controller offered in `groups`, one
// interface instance each, the first default.
Common::shared_ptr<Core::Capability> offerDriveGroups(Common::shared_ptr<Core::Device> device, const DriveGroup* groups,
                                                      std::size_t count, bool failedUsable);

} // namespace

Common::shared_ptr<Core::Capability> WriteCreateArray::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    return offerDriveGroups(device, Groups, GroupCount, false);
}

bool WriteCreateArray::offersDrive(const Core::Device& storage, const Core::Device& drive, bool caching)
{
    const bool predictive =
        storage.hasAttributeAndIs(Text::ATTR_NAME_PREDICTIVE_SPARE_REBUILD, Text::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED);
    return drive.hasAttributeAndIs(ATTR_NAME_TYPE, Text::ATTR_VALUE_TYPE_PHYSICAL_DRIVE) &&
           drive.hasAttributeAndIs(Text::ATTR_NAME_DRIVE_TYPE, Text::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED) &&
           usable(drive.getValueFor("ATTR_NAME_STATUS"), predictive, caching);
}

Common::shared_ptr<Core::Capability> WriteCreateArray::cachingCapability(Common::shared_ptr<Core::Device> device)
{
    // Only a failed drive's own status keeps it out here; a failed SSD is
    // left to the creation's checks.
    return offerDriveGroups(device, SsdGroups, sizeof SsdGroups / sizeof SsdGroups[0], true);
}

namespace {

Common::shared_ptr<Core::Capability> offerDriveGroups(Common::shared_ptr<Core::Device> device, const DriveGroup* groups,
                                                      std::size_t count, bool failedUsable)
{
    CapabilityPtr root(new Core::Capability());
    const Common::shared_ptr<Core::Device> storage = storageSystemFinder(device);
    if (!storage)
        return root;
    char most[8];
    std::snprintf(most, sizeof most, "%u", static_cast<unsigned>(Common::toWord(storage->getValueFor(Text::ATTR_NAME_MAX_DRIVES_PER_ARRAY))));
    const bool predictive =
        storage->hasAttributeAndIs(Text::ATTR_NAME_PREDICTIVE_SPARE_REBUILD, Text::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED);

    Core::DeviceList candidates;
    Core::DeviceFinder finder(storage);
    finder.AddAttribute(Core::Attribute(ATTR_NAME_TYPE, Text::ATTR_VALUE_TYPE_PHYSICAL_DRIVE));
    finder.AddAttribute(Core::Attribute(Text::ATTR_NAME_DRIVE_TYPE, Text::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED));
    finder.find(candidates, Core::DeviceFinder::DOWN);

    CapabilityPtr driveClasses[GroupCount];
    bool filled[GroupCount] = {};
    if (count > GroupCount)
        count = GroupCount;
    for (CapabilityPtr& drives : driveClasses)
        drives = CapabilityPtr(new CapabilityClass(ATTR_NAME_UNIQUE_ID, Names::ATTR_VALUE_INSTANCE_TYPE_DEVICE,
                                                   Names::ATTR_VALUE_CARDINALITY_MULTIPLE, Names::ATTR_VALUE_ACTION_ABSOLUTE,
                                                   Names::ATTR_VALUE_INSTANCE_RANGE_CLOSED));
    for (const auto& drive : candidates) {
        if (!usable(drive->getValueFor("ATTR_NAME_STATUS"), predictive, failedUsable))
            continue;
        const std::size_t group = groupOf(groups, count, drive->getValueFor(Text::ATTR_NAME_INTERFACE),
                                          drive->getValueFor(Text::ATTR_NAME_SHINGLED_MAGNETIC_RECORDING_SUPPORT));
        if (group == count)
            continue;
        driveClasses[group]->Subscribe(CapabilityPtr(new CapabilityInstance(drive->getValueFor(ATTR_NAME_UNIQUE_ID), false, false)));
        filled[group] = true;
    }

    CapabilityPtr interfaces(new CapabilityClass(Text::ATTR_NAME_INTERFACE, Names::ATTR_VALUE_INSTANCE_TYPE_STRING,
                                                 Names::ATTR_VALUE_CARDINALITY_SINGLE, Names::ATTR_VALUE_ACTION_NONE,
                                                 Names::ATTR_VALUE_INSTANCE_RANGE_CLOSED));
    bool first = true;
    for (std::size_t g = 0; g < count; ++g) {
        if (!filled[g])
            continue;
        driveClasses[g]->Receive(Core::Attribute(Names::ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM, most));
        driveClasses[g]->Receive(Core::Attribute(Names::ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM, "1"));
        CapabilityPtr offered(new CapabilityInstance(groups[g].offeredAs, first, false));
        offered->Subscribe(driveClasses[g]);
        interfaces->Subscribe(offered);
        first = false;
    }
    if (!first)
        root->Subscribe(interfaces);
    return root;
}

} // namespace

} // namespace Operations
