#include "operations/config/arrays/transformations/DataDriveTransformationFilters.h"

#include "common/text/Conversion.h"
#include "common/containers/Map.h"
#include "operations/config/plans/DataDriveSelection.h"
#include "operations/config/arrays/transformations/KRXRequirementFilter.h"
#include "schema/logical/Array.h"
#include "schema/search/ControllerFinders.h"

#include <string>

namespace Operations {

namespace {

using DevicePtr = Common::shared_ptr<Core::Device>;

constexpr const char* NoDrives = "ATTR_VALUE_UNAVAILABLE_REASON_DRIVES_FOR_TRANSFORMATION_NOT_AVAILABLE";
constexpr const char* AtLimit = "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_REACHED_MAXIMUM_PHYSICAL_DRIVES";

uint16_t dataDrives(const DevicePtr& array)
{
    const auto* plain = dynamic_cast<const Schema::Array*>(array.get());
    return plain == nullptr ? 0 : static_cast<uint16_t>(plain->dataDriveList().count());
}

} // namespace

Core::FilterReturn AllowExpandArrayFilter::applyImpl(Common::shared_ptr<Core::Device> array) const
{
    Core::FilterReturn result;
    if (!array)
        return result = false;
    if (array->hasAttributeAndIs("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL"))
        return result = "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK";
    const DevicePtr controller = arrayControllerFinder(array);
    const uint16_t n = dataDrives(array);
    const uint16_t most = controller ? Common::toWord(controller->getValueFor("ATTR_NAME_MAX_DRIVES_PER_ARRAY")) : 0;
    if (n == most)
        return result = AtLimit;
    const ExpansionParams params = GetExpansionParams(array, controller, most);
    uint32_t step = 0;
    const char* reason = "ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN";
    if (params.bDrivesPossible)
        step = params.dwDrivesStep;
    else if (params.bGroupsPossible)
        step = params.dwGroupsStep;
    else if (params.bDrivesMemoryLimited || params.bGroupsMemoryLimited)
        reason = "ATTR_VALUE_UNAVAILABLE_REASON_MAX_PHYSICAL_DRIVE_AND_STRIPE_SIZE_REACHED";
    else if (params.dwDrivesMax < params.dwDrivesStep || params.dwGroupsMax < params.dwGroupsStep)
        reason = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_ENOUGH_DRIVES_FOR_PARITY_GROUPS";
    else if (params.bArrayFull)
        reason = AtLimit;
    else
        reason = NoDrives;
    if (step == 0)
        return result = reason;
    if (static_cast<uint32_t>(n) + step > most)
        result = AtLimit;
    return result;
}

Core::FilterReturn AllowMoveArrayFilter::applyImpl(Common::shared_ptr<Core::Device> array) const
{
    Core::FilterReturn result = KRXRequirementFilter().applyImpl(array);
    if (!result)
        return result;
    Core::DeviceList drives;
    if (GetUnassignedDriveList(array, drives, true, true) == 0)
        result = NoDrives;
    return result;
}

Core::FilterReturn AllowShrinkArrayFilter::applyImpl(Common::shared_ptr<Core::Device> array) const
{
    Core::FilterReturn result = KRXRequirementFilter().applyImpl(array);
    if (!result)
        return result;
    if (array->hasAttributeAndIs("ATTR_NAME_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES",
                                 "ATTR_VALUE_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES_TRUE"))
        return result = "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES";
    uint16_t n = 0;
    const ShrinkParams params = GetShrinkParams(array, n);
    if (!params.bDrivesPossible && !params.bGroupsPossible)
        result = "ATTR_VALUE_UNAVAILABLE_REASON_MINIMUM_PHYSICAL_DRIVES_REACHED";
    return result;
}

Core::FilterReturn AllowReplaceArrayFilter::applyImpl(Common::shared_ptr<Core::Device> array) const
{
    // The KRX answer stands unless no replacement set exists.
    Core::FilterReturn result = KRXRequirementFilter().applyImpl(array);
    const uint16_t n = dataDrives(array);
    if (n == 0)
        return result;
    Core::DeviceList drives;
    GetUnassignedDriveList(array, drives, true, false);
    Common::map<std::string, uint32_t> perInterface;
    for (const DevicePtr& drive : drives)
        if (++perInterface[drive->getValueFor("ATTR_NAME_INTERFACE")] == n)
            return result;
    return result = NoDrives;
}

Core::FilterReturn AllowMirrorArrayFilter::applyImpl(Common::shared_ptr<Core::Device> array) const
{
    Core::FilterReturn result;
    if (!array)
        return result = false;
    for (const DevicePtr& drive : logicalDriveFinder(array)) {
        if (!drive->hasAttributeAndIs("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"))
            return result = "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK";
        if (!drive->hasAttributeAndIs("ATTR_NAME_RAID", "ATTR_VALUE_RAID_0"))
            return result = "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_RAID_0";
    }
    Core::DeviceList drives;
    if (GetUnassignedDriveList(array, drives, false, true) < dataDrives(array))
        result = NoDrives;
    return result;
}

} // namespace Operations
