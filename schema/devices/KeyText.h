// The owner form of a key text: the key text of the device's storage
// system (found from its parent), a prefix beginning with a comma, and the
// device's own number. A device that hangs below no storage system keys as
// the prefix and number alone.
#pragma once

#include "core/devicemodel/Device.h"

#include <string>
#include <string_view>

namespace Schema {

std::string storageSystemKeyText(const Core::Device& device, const char* prefix, std::string_view number);
// The same with the number in decimal.
std::string storageSystemKeyText(const Core::Device& device, const char* prefix, long long number);

// A copy of a key text (Core::Device::keyText) with room for `tail` more
// characters after it.
std::string withRoomFor(const Core::AttributeValue& key, std::size_t tail);

} // namespace Schema
