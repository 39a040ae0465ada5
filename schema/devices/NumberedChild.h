// Key text and identity of the device classes known by a number attribute
// within their parent (parity and mirror groups, disk extents): the test
// reads the other device's type attribute, not its class.
#pragma once

#include "core/devicemodel/Device.h"

#include <string>

namespace Schema {

// The parent's key text (empty without a parent), `prefix` and the value of
// the device's own `numberName` attribute (empty when it is missing).
std::string parentKeyText(const Core::Device& device, const char* prefix, const char* numberName);

// `other` carries the type value `type`, both devices carry `numberName`,
// and the two number texts are equal.
bool sameTypeAndNumber(const Core::Device& device, const Core::Device& other, const char* type,
                       const char* numberName);

} // namespace Schema
