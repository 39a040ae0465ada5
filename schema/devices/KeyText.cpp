#include "schema/devices/KeyText.h"

#include "common/text/DigitText.h"
#include "schema/search/ControllerFinders.h"

#include <cstring>

namespace Schema {

namespace {

// The owner's key text with room for the prefix and the number after it.
std::string ownerKeyText(const Core::Device& device, std::size_t tail)
{
    Core::AttributeValue owner;
    // An empty parent is a device out of the tree.
    if (Common::shared_ptr<Core::Device> parent = device.pParent()) {
        if (const Common::shared_ptr<Core::Device> system = storageSystemFinder(std::move(parent)))
            owner = system->keyText();
    }
    return withRoomFor(owner, tail);
}

} // namespace

std::string withRoomFor(const Core::AttributeValue& key, std::size_t tail)
{
    std::string text;
    if (const std::string* held = key.any().ptr<std::string>()) {
        text.reserve(held->size() + tail);
        text = *held;
    } else {
        text = key.text();
        text.reserve(text.size() + tail);
    }
    return text;
}

std::string storageSystemKeyText(const Core::Device& device, const char* prefix, std::string_view number)
{
    const std::size_t prefixLength = std::strlen(prefix);
    std::string text = ownerKeyText(device, prefixLength + number.size());
    text.append(prefix, prefixLength);
    text.append(number.data(), number.size());
    return text;
}

std::string storageSystemKeyText(const Core::Device& device, const char* prefix, long long number)
{
    const std::size_t prefixLength = std::strlen(prefix);
    // A sign and nineteen digits hold any 64-bit number.
    std::string text = ownerKeyText(device, prefixLength + 20);
    text.append(prefix, prefixLength);
    Common::appendDecimal(text, number);
    return text;
}

} // namespace Schema
