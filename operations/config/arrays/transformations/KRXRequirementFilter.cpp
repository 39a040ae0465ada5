#include "operations/config/arrays/transformations/KRXRequirementFilter.h"

#include "core/memo/DeviceSearchMemo.h"
#include "schema/search/ControllerFinders.h"

namespace Operations {

Core::FilterReturn KRXRequirementFilter::applyImpl(Common::shared_ptr<Core::Device> array) const
{
    if (!array) {
        Core::FilterReturn result;
        result = "ATTR_VALUE_UNAVAILABLE_REASON_KRX_NOT_SUPPORTED";
        return result;
    }
    // The controller's alone: shared between the arrays below it while a
    // search memo keeps it.
    const Common::shared_ptr<Core::Device> controller = arrayControllerFinder(array);
    static const char kind = 0;
    return Core::rememberedAnswer(controller, &kind, [&] {
        Core::FilterReturn result;
        if (!(controller && controller->hasAttributeAndIs("ATTR_NAME_KRX_SUPPORTED", "ATTR_VALUE_KRX_SUPPORTED_TRUE")))
            result = "ATTR_VALUE_UNAVAILABLE_REASON_KRX_NOT_SUPPORTED";
        return result;
    });
}

} // namespace Operations
