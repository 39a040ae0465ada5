/*
 * Returns the KRX reason unless the array's controller has the supported attribute at its true
 * value.
 */
#include "operations/config/KRXRequirementFilter.h"

#include "schema/ControllerFinders.h"

namespace Operations {

Core::FilterReturn KRXRequirementFilter::applyImpl(Common::shared_ptr<Core::Device> array) const
{
    Core::FilterReturn result;
    // A null array skips the finder and leaves the controller null, which yields the reason too.
    const Common::shared_ptr<Core::Device> controller =
        array ? arrayControllerFinder(array) : Common::shared_ptr<Core::Device>();
    if (!(controller && controller->hasAttributeAndIs("ATTR_NAME_KRX_SUPPORTED", "ATTR_VALUE_KRX_SUPPORTED_TRUE")))
        result = "ATTR_VALUE_UNAVAILABLE_REASON_KRX_NOT_SUPPORTED";
    return result;
}

} // namespace Operations
