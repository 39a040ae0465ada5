#include "operations/config/composite/FilterConfigureUnusedSpace.h"

#include "core/devicemodel/Device.h"
#include "schema/search/ControllerFinders.h"
#include "schema/filters/LogicalDriveCreationFilters.h"

Core::FilterReturn FilterConfigureUnusedSpace::applyImpl(Common::shared_ptr<Core::Device> device) const
{
    Core::FilterReturn result;
    result = "ATTR_VALUE_UNAVAILABLE_REASON_SPACE_FOR_CREATION_NOT_AVAILABLE";
    for (const auto& array : arrayFinder(device)) {
        if (result)
            break;
        result = FilterCreateLogicalDrive(false, false).applyImpl(array);
    }
    return result;
}
