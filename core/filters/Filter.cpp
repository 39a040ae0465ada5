/*
 * Implements the filter that answers available without looking at the device.
 */
#include "core/filters/Filter.h"

namespace Core {

FilterReturn NullFilter::applyImpl(Common::shared_ptr<Device>) const
{
    return FilterReturn();
}

} // namespace Core
