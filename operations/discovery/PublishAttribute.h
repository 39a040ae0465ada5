// Publishing a discovered attribute: set on the device unless its value
// text is empty.
#pragma once

#include "core/Device.h"

#include <string>

namespace Operations {

inline void publishAttribute(Core::Device& device, const char* name, const std::string& value)
{
    Core::AttributePublisher::Publish(device, Core::Attribute(name, value), false);
}

} // namespace Operations
