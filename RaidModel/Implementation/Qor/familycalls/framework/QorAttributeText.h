// Framework attribute values as the object model shows them: a device's
// attribute read without throwing, and the display form of identifier texts
// such as "ATTR_VALUE_STATUS_OK" (Ok).
#pragma once

#include "common/containers/SharedPtr.h"

#include <string>
#include <string_view>

namespace Core {
class Device;
}

// False, `value` untouched, for an empty device; false and `value` empty
// when the device lacks `name`; otherwise the attribute's text and true.
bool GetValueForAttribute(const Common::shared_ptr<Core::Device>& device, const std::string& name,
                          std::string& value);
// The same for a name given as a C string, with no string made of it.
bool GetValueForAttribute(const Common::shared_ptr<Core::Device>& device, const char* name, std::string& value);
// The text of `name` on `device` where the device holds it as a text, or
// its text form made in `scratch` when it holds another value; null when
// the device lacks it. The text stays valid while the attribute stands
// and `scratch` is not reused.
const std::string* AttributeText(const Core::Device& device, std::string_view name, std::string& scratch);
// The same text, empty when the device lacks the attribute (as
// getValueFor reads it), without a copy of a held text.
std::string_view AttributeTextOrEmpty(const Core::Device& device, std::string_view name, std::string& scratch);
// Blanks for underscores, the first character kept, the others lower case
// except a letter after a blank from the third character on; the text ends
// at its first character that is not printable.
std::string readableText1(const std::string& text);
// The display forms of an attribute's name (without "ATTR_NAME_") and of its
// value (without the value prefix the name gives, when it holds it).
// The display form of the value alone, as TranslateAttributesPair gives it.
std::string TranslateAttributeValue(std::string_view name, const std::string& value);
void TranslateAttributesPair(const std::string& name, const std::string& value, std::string& nameOut,
                             std::string& valueOut);
