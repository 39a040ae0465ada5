// Building blocks shared by the capabilities of the logical-drive
// creations: open size classes, marking the last instance default, finding
// a class among a node's children, and the RAID menu the controller's
// information read publishes.
#pragma once

#include "common/containers/SharedPtr.h"
#include "core/capabilities/Capability.h"
#include "core/devicemodel/Device.h"

#include <string>

namespace Operations {
namespace CreationCapabilityPieces {

using Capability = Common::shared_ptr<Core::Capability>;

// A single-valued class of an open range with its bounds.
Capability openClass(const char* name, const char* type, const std::string& maximum, const std::string& minimum);
// An instance that is never current.
Capability instanceOf(const std::string& value, bool isDefault);
bool hasDefaultChild(const Core::Capability& node);
// Marks the last child default; nothing for a node without children.
void markLastDefault(Core::Capability& node);
// The first direct child class of `node` for `argument`; null when none.
Capability childClass(const Core::Capability& node, const char* argument);
// The "ATTR_NAME_RAID" class of the information read of `storage`; null
// when it is no array controller or does not offer that read.
Capability controllerRaidClass(const Common::shared_ptr<Core::Device>& storage);

} // namespace CreationCapabilityPieces
} // namespace Operations
