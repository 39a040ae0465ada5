#include "operations/info/drives/StoragePresPhysicalDrive.h"

#include "schema/drives/MarketingBlocks.h"
#include "schema/drives/PhysicalDrive.h"

#include <cstddef>

namespace StoragePres {

namespace {

constexpr const char* HintNone = "ATTR_VALUE_LOCATION_HINT_NONE";

} // namespace

namespace {

Common::map<std::string, std::string> marketingBlockList()
{
    Common::map<std::string, std::string> list;
    std::size_t count = 0;
    const MarketingBlockRow* rows = marketingBlockRows(count);
    for (std::size_t i = 0; i < count; ++i)
        list[rows[i].totalBlocks] = rows[i].marketingBlocks;
    return list;
}

} // namespace

Common::map<std::string, std::string> PhysicalDrive::s_MarketingBlockList = marketingBlockList();

const char* PhysicalDrive::locationHintTextFor(const Core::Device* controller, Schema::PhysicalDrive& drive)
{
    if (controller == nullptr ||
        !controller->hasAttributeAndIs("ATTR_NAME_CONTROLLER_NAME", "ATTR_VALUE_CONTROLLER_NAME_NACREL"))
        return HintNone;
    if (!drive.hasAttribute("ATTR_NAME_BOX") || !drive.hasAttribute("ATTR_NAME_BAY"))
        return HintNone;
    if (!drive.hasAttributeAndIs("ATTR_NAME_BOX", "0"))
        return HintNone;
    if (drive.hasAttributeAndIs("ATTR_NAME_BAY", "6"))
        return "ATTR_VALUE_LOCATION_HINT_FARTHEST_FROM_MEMORY";
    if (drive.hasAttributeAndIs("ATTR_NAME_BAY", "7"))
        return "ATTR_VALUE_LOCATION_HINT_CLOSEST_TO_MEMORY";
    return HintNone;
}

std::string PhysicalDrive::locationHintFor(Common::shared_ptr<Core::Device> controller, Schema::PhysicalDrive& drive)
{
    return locationHintTextFor(controller.get(), drive);
}

std::string PhysicalDrive::marketingBlocksFor(Core::Device& drive)
{
    return StoragePres::marketingBlocksFor(drive);
}

} // namespace StoragePres
