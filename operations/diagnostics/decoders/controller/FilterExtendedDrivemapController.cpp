/*
 * Searches downwards from a device for an array controller and answers with an unavailable reason
 * unless that controller supports extended drive maps.
 */
#include "operations/diagnostics/decoders/controller/FilterExtendedDrivemapController.h"

#include "core/attributes/Attribute.h"
#include "core/search/DeviceFinder.h"
#include "schema/controllers/ArrayController.h"
#include "schema/controllers/ArrayControllerVocabulary.h"

namespace Operations {

Core::FilterReturn FilterExtendedDrivemapController::applyImpl(Common::shared_ptr<Core::Device> device) const
{
    // Returned unchanged when the controller has the support.
    Core::FilterReturn result;
    Common::shared_ptr<Core::Device> found;
    if (device) {
        Core::DeviceFinder finder(device);
        finder.AddAttribute(Core::Attribute("ATTR_NAME_TYPE",
                                            Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER));
        found = finder.find(Core::DeviceFinder::DOWN);
    }
    // The cast gives null for a null pointer, so a missing device, a fruitless search and an
    // object of another type share one outcome.
    const auto* controller = dynamic_cast<const Schema::ArrayController*>(found.get());
    if (controller == nullptr || !controller->extendedDrivemapSupport())
        result = "ATTR_VALUE_UNAVAILABLE_REASON_EXTENDED_DRIVEMAP_NOT_SUPPORTED";
    return result;
}

} // namespace Operations
