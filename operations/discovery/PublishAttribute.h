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

// The same for a device a discovery finds again: a value the device already
// holds as that very text stays where it is instead of being made again,
// which leaves the device as publishing it would.
inline void republishAttribute(Core::Device& device, const char* name, const std::string& value)
{
    const Core::AttributeValue held = device.getPublicValueFor(name);
    if (const std::string* text = held.any().ptr<std::string>())
        if (*text == value)
            return;
    publishAttribute(device, name, value);
}

} // namespace Operations
