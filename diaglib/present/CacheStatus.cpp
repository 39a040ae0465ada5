// A controller's cache messages: its cache state when it is in the
// cache-problem state, and its cache status, the not-configured warning
// only for a controller with drives and logical drives that could use the
// cache, not working as a plain host bus adapter and not bypassing the
// cache on every such drive.
#include "common/text/Conversion.h"
#include "core/search/DeviceFinder.h"
#include "diaglib/present/StatusSections.h"
#include "diaglib/present/StatusTables.h"

#include <cstdint>

namespace KVXSDL_PRIVATE {

namespace {

namespace Group = CacheGroup;

bool inHbaMode(const Core::Device& controller)
{
    if (controller.hasAttribute("ATTR_NAME_CONTROLLER_MODE"))
        return controller.getValueFor("ATTR_NAME_CONTROLLER_MODE") == "ATTR_VALUE_CONTROLLER_MODE_HBA";
    return controller.hasAttributeAndIs("ATTR_NAME_HBA_MODE_ENABLED", "ATTR_VALUE_HBA_MODE_ENABLED_TRUE");
}

// Appends the logical drives of the type below the controller (and the
// controller itself, should it match), those bypassing the cache only
// when asked.
void findLogicalDrives(const Common::shared_ptr<Core::Device>& controller, const char* type, bool bypassing,
                       Core::DeviceList& found)
{
    Core::DeviceFinder finder(controller);
    finder.AddAttribute(Core::Attribute("ATTR_NAME_TYPE", Core::AttributeValue(std::string("ATTR_VALUE_TYPE_LOGICAL_DRIVE"))));
    finder.AddAttribute(Core::Attribute("ATTR_NAME_LOGICAL_DRIVE_TYPE", Core::AttributeValue(std::string(type))));
    if (bypassing)
        finder.AddAttribute(Core::Attribute("ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR",
                                            Core::AttributeValue(std::string("ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS"))));
    finder.find(found, Core::DeviceFinder::DOWN);
}

const char* const kData = "ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA";
const char* const kPrimary = "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_PRIMARY";

// The controller's own data-logical-drive count and the counts found in
// the tree are compared as they are, without checking that they agree.
bool cacheWouldServe(const Common::shared_ptr<Core::Device>& device)
{
    const Core::Device& controller = *device;
    const bool noDrives = controller.hasAttributeAndIs("ATTR_NAME_PHYSICAL_DRIVE_COUNT", "0");
    if (inHbaMode(controller))
        return false;
    if (!controller.hasAttribute("ATTR_NAME_DATA_LOGICAL_DRIVE_COUNT"))
        return !noDrives;
    Core::DeviceList primaries;
    findLogicalDrives(device, kPrimary, false, primaries);
    const std::uint64_t eligible =
        Conversion::toNumber<std::uint64_t>(controller.getValueFor("ATTR_NAME_DATA_LOGICAL_DRIVE_COUNT")) +
        primaries.size();
    if (eligible == 0)
        return false;
    Core::DeviceList bypassing;
    findLogicalDrives(device, kData, true, bypassing);
    findLogicalDrives(device, kPrimary, true, bypassing);
    if (bypassing.size() == eligible)
        return false;
    return !noDrives;
}

} // namespace

void cacheStateStatus(const Common::shared_ptr<Core::Device>& device, StatusLists& lists)
{
    lists.addFirstMatch(kCacheStatusRows, Group::State, *device);
}

void cacheStatusStatus(const Common::shared_ptr<Core::Device>& device, StatusLists& lists)
{
    if (const StatusRow* row = firstMatch(kCacheStatusRows, Group::NotConfigured, *device)) {
        if (cacheWouldServe(device))
            lists.add(*row);
        return;
    }
    lists.addFirstMatch(kCacheStatusRows, Group::Disabled, *device);
}

} // namespace KVXSDL_PRIVATE
