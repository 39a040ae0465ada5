// Publishing a discovered attribute: set on the device unless its value
// text is empty. A value text handed over as a temporary is moved into the
// attribute, and a C string made into the attribute's value directly,
// instead of being copied once more on the way.
#pragma once

#include "core/devicemodel/Device.h"

#include <string>
#include <utility>

namespace Operations {

inline void publishAttributeValue(Core::Device& device, const char* name, const Core::AttributeValue& value)
{
    Core::AttributePublisher::Publish(device, Core::Attribute(name, value), false);
}

// A value made for the publication moves on into the device's bag (the
// attribute's pair copies what it is made from).
inline void publishAttributeValue(Core::Device& device, const char* name, Core::AttributeValue&& value)
{
    Core::Attribute attribute;
    attribute.first = name;
    attribute.second = std::move(value);
    Core::AttributePublisher::Publish(device, std::move(attribute), false);
}

inline void publishAttribute(Core::Device& device, const char* name, const std::string& value)
{
    publishAttributeValue(device, name, Core::AttributeValue(value));
}

inline void publishAttribute(Core::Device& device, const char* name, std::string&& value)
{
    publishAttributeValue(device, name, Core::AttributeValue(std::move(value)));
}

inline void publishAttribute(Core::Device& device, const char* name, const char* value)
{
    publishAttributeValue(device, name, Core::AttributeValue(value));
}

} // namespace Operations
