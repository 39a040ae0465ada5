// How the drive read writes its attributes: published (an empty text
// leaves the attribute as it was), set (stored as given) or removed; flag
// values formed from the attribute's name; and the identify answer's
// fixed-width text fields.
#pragma once

#include "core/Device.h"
#include "transport/WireBytes.h"

#include <cstddef>
#include <string>

namespace Operations {
namespace DriveAttributes {

inline void publish(Core::Device& device, const std::string& name, const Core::AttributeValue& value)
{
    Core::AttributePublisher::Publish(device, Core::Attribute(name, value), false);
}

inline void set(Core::Device& device, const std::string& name, const Core::AttributeValue& value)
{
    device.Receive(Core::Attribute(name, value));
}

// "ATTR_NAME_X" with `word` gives "ATTR_VALUE_X_<word>".
inline std::string valueOf(const std::string& name, const char* word)
{
    const std::string prefix = "ATTR_NAME_";
    const std::string stem = name.compare(0, prefix.size(), prefix) == 0 ? name.substr(prefix.size()) : name;
    return "ATTR_VALUE_" + stem + "_" + word;
}

inline std::string flagOf(const std::string& name, bool on) { return valueOf(name, on ? "TRUE" : "FALSE"); }

// The `width` bytes at `offset` up to the first NUL; bytes outside the
// answer end the text.
inline std::string textAt(const Core::SysMod::WireBytes& answer, std::size_t offset, std::size_t width)
{
    std::string text;
    for (std::size_t i = 0; i < width && answer.has(offset + i, 1); ++i) {
        const char c = static_cast<char>(answer.u8(offset + i));
        if (c == '\0')
            break;
        text.push_back(c);
    }
    return text;
}

} // namespace DriveAttributes
} // namespace Operations
