#include "operations/config/plans/LogicalDriveTransformation.h"

#include "core/devicemodel/DeviceAssociation.h"
#include "schema/logical/Array.h"
#include "schema/filters/ArrayTransformationFilters.h"
#include "schema/search/ControllerFinders.h"
#include "schema/filters/FilterChain.h"
#include "schema/filters/FilterControllerStatus.h"
#include "schema/filters/LogicalDriveCreationFilters.h"
#include "schema/filters/LogicalDriveDeletionFilters.h"
#include "schema/filters/TransformationFilters.h"

#include <string>

namespace Operations {
namespace LogicalDriveTransformation {

namespace {

constexpr const char* Status = "ATTR_NAME_STATUS";
constexpr const char* Erasing = "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS";
constexpr const char* ArrayIsErasing = "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_ERASING";

// Whether a drive of the array's association `name` is being erased.
bool associatedDriveErasing(const Core::Device& array, const std::string& name)
{
    if (!array.hasAssociation(name))
        return false;
    const auto association = array.getAssociation(name);
    for (auto it = association->beginDevice(); it != association->endDevice(); ++it)
        if (*it && (*it)->hasAttributeAndIs(Status, Erasing))
            return true;
    return false;
}

} // namespace

Core::DeviceList associated(const Core::Device& array, const char* name)
{
    Core::DeviceList devices;
    if (!array.hasAssociation(name))
        return devices;
    const auto association = array.getAssociation(name);
    for (auto it = association->beginDevice(); it != association->endDevice(); ++it)
        if (*it)
            devices.push_back(*it);
    return devices;
}

DevicePtr arrayOf(const DevicePtr& logicalDrive)
{
    return arrayAboveFinder(logicalDrive);
}

DevicePtr controllerOf(const DevicePtr& array)
{
    return storageArrayControllerFinder(array);
}

Core::FilterReturn driveChecks(const DevicePtr& logicalDrive)
{
    FilterChain chain(logicalDrive);
    chain.apply(FilterIsDataLogicalDevice())
        .apply(FilterIsNotCaching())
        .apply(FilterControllerStatus())
        .apply(FilterTransformationCapable())
        .apply(FilterCacheStatus());
    return chain.result();
}

Core::FilterReturn arrayChecks(const DevicePtr& array, const Core::Device& logicalDrive)
{
    Core::FilterReturn result;
    if (!array)
        return result;
    if (array->hasAttributeAndIs("ATTR_NAME_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES",
                                 "ATTR_VALUE_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES_TRUE")) {
        result = "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES";
        return result;
    }
    // Made once: the association lookups take the names as strings.
    static const std::string dataDrives = "ASSOCIATION_DATA_DRIVE";
    static const std::string spareDrives = "ASSOCIATION_SPARE_DRIVE";
    if (associatedDriveErasing(*array, dataDrives) || associatedDriveErasing(*array, spareDrives) ||
        logicalDrive.hasAttributeAndIs(Status, Erasing)) {
        result = ArrayIsErasing;
        return result;
    }
    const std::string status = array->hasAttribute(Status) ? array->getValueFor(Status) : "ATTR_VALUE_STATUS_OK";
    if (status == "ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE") {
        result = "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE";
        return result;
    }
    if (status != "ATTR_VALUE_STATUS_OK") {
        result = "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK";
        return result;
    }
    return FilterArrayLDStatus().applyImpl(array);
}

Core::FilterReturn wholeArrayChecks(const DevicePtr& array, const char* withoutLogicalDrives)
{
    const auto* plain = dynamic_cast<const Schema::Array*>(array.get());
    FilterChain chain(array);
    chain.apply(FilterIsDataLogicalDevice())
        .apply(FilterIsNotCaching())
        .test([&] { return plain != nullptr && plain->logicalDriveMap().count() != 0; }, withoutLogicalDrives)
        .apply(FilterControllerStatus())
        .apply(FilterTransformationCapable())
        .apply(FilterArrayTransformationCapable())
        .apply(FilterCacheStatus());
    return chain.result();
}

Common::shared_ptr<VirtualArray> freshPlan(VirtualArrayFactory& factory, const DevicePtr& array)
{
    Common::shared_ptr<VirtualArray> plan = factory.getVirtualArray(array);
    factory.dispose(plan);
    return factory.getVirtualArray(array);
}

} // namespace LogicalDriveTransformation
} // namespace Operations
