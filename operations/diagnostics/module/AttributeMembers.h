// Sections built from what a device's discovery already recorded in its
// attributes, without a command: each member is text ("char []") sized
// by its characters, named for the attribute it copies, and has no offset.
#pragma once

#include "core/attributes/AttributeComposite.h"
#include "core/devicemodel/Device.h"

#include <cstddef>
#include <string>

namespace AttributeMembers {

using CompositePtr = Common::shared_ptr<Core::AttributeComposite>;

// One member and the attribute it copies.
struct Row {
    const char* member;
    const char* attribute;
};

// Publishes the text member `name` holding `value` into `section`.
void addText(const CompositePtr& section, const char* name, const std::string& value);

// For each row, in order, whose attribute the device has (an empty text
// counts), the member with the attribute's text.
void addPresent(const CompositePtr& section, const Core::Device& device, const Row* rows, std::size_t count);

template <std::size_t N>
void addPresent(const CompositePtr& section, const Core::Device& device, const Row (&rows)[N])
{
    addPresent(section, device, rows, N);
}

} // namespace AttributeMembers
