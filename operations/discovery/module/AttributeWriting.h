// How the discoveries and reads write their attributes: published (an
// empty text leaves the attribute as it was), set (stored as given) or
// removed; flag values formed from the attribute's name; and the identify
// answer's fixed-width text fields.
//
// A read writes dozens of attributes on every drive of every pass, and the
// phy discovery a handful on every phy, most of them with the same few
// value texts, so the writers take the name as it stands and assemble the
// attribute in a slot of their thread that is used again by the next write
// (no name is made or copied unless the bag adds it), and the values formed
// from names are made once per text, thread and re-enumeration and shared
// until it ends (a copy of a held text shares it). What a thread keeps for
// its writes goes as each re-enumeration ends.
#pragma once

#include "core/devicemodel/Device.h"
#include "common/bytes/WireBytes.h"
#include "common/bytes/WireText.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace Operations {
namespace AttributeWriting {

void publish(Core::Device& device, const char* name, const Core::AttributeValue& value);
void publish(Core::Device& device, const std::string& name, const Core::AttributeValue& value);
void set(Core::Device& device, const char* name, const Core::AttributeValue& value);
// Publishes `value` on a device found again: a device that holds that very
// text under the name already is left as it is, which is what publishing
// the text again would leave, without writing it.
void republish(Core::Device& device, const char* name, const Core::AttributeValue& value);
// The device holds `text` as a text under the name.
bool holdsText(const Core::Device& device, const char* name, std::string_view text);
void set(Core::Device& device, const std::string& name, const Core::AttributeValue& value);
// A value given as a C string is one of the vocabulary's texts: it is
// written as a shared text (see sharedText).
void publish(Core::Device& device, const char* name, const char* value);
void publish(Core::Device& device, const std::string& name, const char* value);
void set(Core::Device& device, const char* name, const char* value);
void set(Core::Device& device, const std::string& name, const char* value);
// Removes the attribute of that name; an absent one changes nothing. No
// name is made for it.
void remove(Core::Device& device, const char* name);

// A value holding `text`, made once per text and thread and shared by every
// value handed out for it since, until a re-enumeration ends.
Core::AttributeValue sharedText(std::string_view text);

// A shared text (see sharedText) of `number` in decimal.
Core::AttributeValue sharedDecimal(unsigned long long number);

// The attribute's value ends in "_TRUE" where its name's stem ends, as
// Core::AttributeSource::hasAttributeAndIsTrue tells, without a copy of the
// name or of a held text.
bool holdsTrue(const Core::Device& device, std::string_view name);

// A value holding the one-byte number `number` (a number, not its text),
// made as the process starts and shared by every value handed out for it.
const Core::AttributeValue& byteValue(unsigned char number);

// "ATTR_NAME_X" with `word` gives "ATTR_VALUE_X_<word>" (a name without the
// prefix is taken whole), as a shared text.
Core::AttributeValue valueOf(std::string_view name, std::string_view word);

inline Core::AttributeValue flagOf(std::string_view name, bool on) { return valueOf(name, on ? "TRUE" : "FALSE"); }

// The `width` bytes at `offset` up to the first NUL; bytes outside the
// answer end the text.
using Common::textAt;

} // namespace AttributeWriting
} // namespace Operations
