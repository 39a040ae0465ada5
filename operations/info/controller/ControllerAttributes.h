// Publishing on a controller device: texts, typed unsigned numbers and
// flags, whose value is the attribute's name with "ATTR_NAME_" turned into
// "ATTR_VALUE_" and "_TRUE" or "_FALSE" appended.
#pragma once

#include "core/attributes/Attribute.h"
#include "core/devicemodel/Device.h"

#include <cstdint>
#include <string>

namespace Operations {
namespace ControllerAttributes {

// The value text of a flag attribute.
inline std::string flagValue(const std::string& name, bool on)
{
    const std::string prefix = "ATTR_NAME_";
    const std::string stem = name.compare(0, prefix.size(), prefix) == 0 ? name.substr(prefix.size()) : name;
    return "ATTR_VALUE_" + stem + (on ? "_TRUE" : "_FALSE");
}

inline void publish(Core::Device& device, const std::string& name, const Core::AttributeValue& value)
{
    device.Receive(Core::Attribute(name, value));
}

inline void publishFlag(Core::Device& device, const std::string& name, bool on)
{
    publish(device, name, flagValue(name, on));
}

inline void publishIfNotEmpty(Core::Device& device, const std::string& name, const std::string& text)
{
    if (!text.empty())
        publish(device, name, text);
}

inline void publishU8(Core::Device& device, const std::string& name, uint64_t value)
{
    publish(device, name, static_cast<unsigned char>(value));
}
inline void publishU16(Core::Device& device, const std::string& name, uint64_t value)
{
    publish(device, name, static_cast<unsigned short>(value));
}
inline void publishU32(Core::Device& device, const std::string& name, uint64_t value)
{
    publish(device, name, static_cast<unsigned int>(value));
}
inline void publishU64(Core::Device& device, const std::string& name, uint64_t value)
{
    publish(device, name, static_cast<unsigned long long>(value));
}

} // namespace ControllerAttributes
} // namespace Operations
