// The downward device search most operations and filters make: every device
// at or below a start device that carries all of the given attributes, in
// the device finder's order; nothing for an empty start.
#pragma once

#include "core/Device.h"
#include "core/DeviceFinder.h"

#include <initializer_list>
#include <utility>

namespace Schema {

inline Core::DeviceList devicesDown(const Common::shared_ptr<Core::Device>& start,
                                    std::initializer_list<std::pair<const char*, const char*>> criteria)
{
    Core::DeviceList found;
    if (!start)
        return found;
    Core::DeviceFinder finder(start);
    for (const auto& criterion : criteria)
        finder.AddAttribute(Core::Attribute(criterion.first, criterion.second));
    finder.find(found, Core::DeviceFinder::DOWN);
    return found;
}

} // namespace Schema
