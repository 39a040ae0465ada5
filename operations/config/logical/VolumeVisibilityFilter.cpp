#include "operations/config/logical/VolumeVisibilityFilter.h"

#include "core/module/KAVUModVocabulary.h"
#include "schema/search/ControllerFinders.h"
#include "schema/filters/FilterChain.h"
#include "schema/filters/FilterControllerStatus.h"
#include "schema/filters/LogicalDriveCreationFilters.h"
#include "schema/filters/LogicalDriveDeletionFilters.h"
#include "transport/adapters/GlobalCapabilityMaskClass.h"

#include <string>

namespace {

using Masks = Interface::StorageMod::GlobalCapabilityMaskClass;

constexpr const char* TypeName = "ATTR_NAME_TYPE";
constexpr const char* TypeLogicalDrive = "ATTR_VALUE_TYPE_LOGICAL_DRIVE";
constexpr const char* TypeArray = "ATTR_VALUE_TYPE_ARRAY";
constexpr const char* Status = "ATTR_NAME_STATUS";
constexpr const char* Failed = "ATTR_VALUE_STATUS_FAILED";
constexpr const char* Initializing = "ATTR_VALUE_STATUS_RPI_IN_PROGRESS";

constexpr const char* LogicalDriveNotOk = "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK";
constexpr const char* LogicalDriveInitializing = "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_INITIALIZING";
constexpr const char* ArrayInitializing = "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE";
constexpr const char* ArrayNotSaved = "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_NOT_SAVED";
constexpr const char* NotConsistent = "ATTR_VALUE_UNAVAILABLE_REASON_VOLUME_VISIBILITY_NOT_CONSISTENT";
constexpr const char* NotApplicable = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE";

void judgeLogicalDrive(const Core::Device& drive, Core::FilterReturn& result)
{
    if (drive.hasAttributeAndIs(Status, Failed))
        result = LogicalDriveNotOk;
    else if (drive.hasAttributeAndIs(Status, Initializing))
        result = LogicalDriveInitializing;
}

void judgeArray(const Common::shared_ptr<Core::Device>& array, Core::FilterReturn& result)
{
    bool found = false;
    bool allHidden = true;
    bool anyHidden = false;
    for (const auto& drive : logicalDriveFinder(array)) {
        if (!result)
            return;
        found = true;
        if (drive->hasAttributeAndIs(Status, Failed)) {
            result = LogicalDriveNotOk;
        } else if (drive->hasAttributeAndIs(Status, Initializing)) {
            result = ArrayInitializing;
        } else {
            const bool hidden = isVolumeHidden(*drive);
            allHidden = allHidden && hidden;
            anyHidden = anyHidden || hidden;
        }
    }
    if (!result)
        return;
    if (!found)
        result = ArrayNotSaved;
    else if (anyHidden && !allHidden)
        result = NotConsistent;
    else if (Masks::m_EnableTBXMasking && !(Masks::m_EnableOfflineSupport && allHidden))
        result = NotApplicable;
}

} // namespace

bool isVolumeHidden(const Core::Device& logicalDrive)
{
    return logicalDrive.hasAttributeAndIs("ATTR_NAME_IS_VOLUME_HIDDEN", "ATTR_VALUE_IS_VOLUME_HIDDEN_TRUE");
}

Core::FilterReturn VolumeVisibilityFilter::applyImpl(Common::shared_ptr<Core::Device> device) const
{
    FilterChain chain(device);
    chain.apply(FilterIsDataLogicalDevice()).apply(FilterIsNotCaching()).apply(FilterControllerStatus());
    Core::FilterReturn result = chain.result();
    if (!result || !device)
        return result;
    const std::string type = device->getValueFor(TypeName);
    if (type == TypeLogicalDrive)
        judgeLogicalDrive(*device, result);
    else if (type == TypeArray)
        judgeArray(device, result);
    return result;
}
