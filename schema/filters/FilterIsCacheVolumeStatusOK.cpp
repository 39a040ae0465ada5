#include "schema/filters/FilterIsCacheVolumeStatusOK.h"

#include "core/devicemodel/Device.h"
#include "core/search/DeviceFinder.h"
#include "schema/search/ControllerFinders.h"

Core::FilterReturn FilterIsCacheVolumeStatusOK::applyImpl(Common::shared_ptr<Core::Device> device) const
{
    Core::FilterReturn result;
    if (!device)
        return result;
    const Common::shared_ptr<Core::Device> controller = arrayControllerFinder(device);
    if (!controller)
        return result;
    Core::DeviceFinder finder(controller);
    finder.AddAttribute(Core::Attribute("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_LOGICAL_DRIVE"));
    finder.AddAttribute(Core::Attribute("ATTR_NAME_DRIVE_NUMBER", device->getValueFor("ATTR_NAME_CACHE_LUN")));
    const Common::shared_ptr<Core::Device> cacheVolume = finder.find(Core::DeviceFinder::DOWN);
    if (cacheVolume && !cacheVolume->hasAttributeAndIs("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK")) {
        result = "ATTR_VALUE_UNAVAILABLE_REASON_CACHE_STATUS_NOT_OK";
        result.Comment("The ATTR_NAME_STATUS value of the cache volume is not OK");
    }
    return result;
}
