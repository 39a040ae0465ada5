// When an array's logical drives may be switched between the controller
// cache and the I/O bypass path: an SSD data array, none of its drives SSD
// cached, of a controller that supports the bypass path, in good order. The
// capability offers the mode the array is not in.
#include "operations/config/caching/WriteManageLogicalDriveAcceleration.h"

#include "core/capabilities/Capability.h"
#include "core/search/DeviceFinder.h"
#include "core/filters/Filter.h"
#include "operations/info/policy/PolicyCapability.h"
#include "schema/filters/ArrayTransformationFilters.h"
#include "schema/search/ControllerFinders.h"
#include "schema/search/DevicesDown.h"
#include "schema/filters/FilterControllerStatus.h"

namespace Operations {

namespace {

using DevicePtr = Common::shared_ptr<Core::Device>;
using Capability = Common::shared_ptr<Core::Capability>;
using PolicyCapability::addInstance;
using PolicyCapability::closedStringClass;

constexpr const char* Mode = "ATTR_NAME_ACCELERATION_MODE";
constexpr const char* BypassPath = "ATTR_VALUE_ACCELERATION_MODE_ACCELERATED_IO_PATH";
constexpr const char* WrongType = "ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE";

class WriteManageLogicalDriveAccelerationFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> array) const override
    {
        Core::FilterReturn result;
        const DevicePtr controller = arrayControllerFinder(array);
        if (!controller || !controller->hasAttributeAndIs("ATTR_NAME_IO_BYPASS_SUPPORTED",
                                                          "ATTR_VALUE_IO_BYPASS_SUPPORTED_TRUE")) {
            result = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE";
            result.Comment("IO Bypass is not supported on the controller");
            result.Advice("Upgrade to FW and OS Drivers that support Voltrim");
            return result;
        }
        if (!array->hasAttributeAndIs("ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS_SSD") &&
            !array->hasAttributeAndIs("ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SATA_SSD")) {
            result = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE_TO_NON_SSD_ARRAYS";
            result.Comment("The operation is only applicable to SSDs");
            return result;
        }
        if (array->hasAttributeAndIs("ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_CACHE") ||
            array->hasAttributeAndIs("ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN") ||
            array->hasAttributeAndIs("ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP")) {
            result = WrongType;
            result.Comment("The array is the wrong type; ATTR_NAME_ARRAY_TYPE cannot be CACHE, SET_BACKUP or "
                           "SET_BACKUP_ORPHAN");
            return result;
        }
        for (const DevicePtr& drive : Schema::devicesDown(array, {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_LOGICAL_DRIVE"}})) {
            if (drive->hasAttributeAndIs("ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN")) {
                result = WrongType;
                result.Comment("Cannot enable VOLTRIM on a cached primary volume");
                return result;
            }
        }
        if (array->hasAttribute("ATTR_NAME_STATUS") && !array->hasAttributeAndIs("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK")) {
            result = array->hasAttributeAndIs("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE")
                         ? "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE"
                         : "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK";
            return result;
        }
        result = FilterArrayLDStatus().applyImpl(array);
        if (!result)
            return result;
        if (array->hasAttributeAndIs("ATTR_NAME_IS_ARRAY_TRANSFORMING", "ATTR_VALUE_IS_ARRAY_TRANSFORMING_TRUE")) {
            result = "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING";
            return result;
        }
        return FilterControllerStatus().applyImpl(controller);
    }
};

} // namespace

Common::shared_ptr<Core::Filter> WriteManageLogicalDriveAcceleration::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteManageLogicalDriveAccelerationFilter>());
}

Common::shared_ptr<Core::Capability>
WriteManageLogicalDriveAcceleration::getCapabilityPtr(Common::shared_ptr<Core::Device> array)
{
    Capability root(new Core::Capability());
    if (!array)
        return root;
    Capability mode = closedStringClass(Mode);
    if (array->hasAttributeAndIs(Mode, BypassPath)) {
        addInstance(*mode, "ATTR_VALUE_ACCELERATION_MODE_INDEPENDENT", true, false);
        const DevicePtr controller = arrayControllerFinder(array);
        if (!(controller && controller->hasAttributeAndIs("ATTR_NAME_CACHE_BOARD_PRESENT",
                                                          "ATTR_VALUE_CACHE_BOARD_PRESENT_FALSE"))) {
            Capability cache = closedStringClass("ATTR_NAME_ARRAY_ACCELERATOR");
            addInstance(*cache, "ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED", true, false);
            addInstance(*cache, "ATTR_VALUE_ARRAY_ACCELERATOR_DISABLED", false, false);
            root->Subscribe(cache);
        }
    } else {
        addInstance(*mode, BypassPath, true, false);
    }
    root->Subscribe(mode);
    return root;
}

} // namespace Operations
