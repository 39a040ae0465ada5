// The downward device search most operations and filters make: every device
// at or below a start device that carries all of the given attributes, in
// the device finder's order; nothing for an empty start.
#pragma once

#include "core/devicemodel/Device.h"
#include "core/search/DeviceFinder.h"

namespace Schema {

inline Core::DeviceList devicesDown(const Common::shared_ptr<Core::Device>& start,
                                    Core::DeviceFinder::TextCriteria criteria)
{
    Core::DeviceList found;
    if (start)
        Core::DeviceFinder::appendAllDown(start, criteria, found);
    return found;
}

// The same list for a reader, shared instead of copied: while a device
// search memo is open, the memo's own answer.
inline Common::shared_ptr<const Core::DeviceList> sharedDevicesDown(const Common::shared_ptr<Core::Device>& start,
                                                                   Core::DeviceFinder::TextCriteria criteria)
{
    return Core::DeviceFinder::allDown(start, criteria);
}

} // namespace Schema
