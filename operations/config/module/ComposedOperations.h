// The steps of the operations that do their work by performing other
// operations by name on the same tree (filling free space, configuring
// unassigned drives, auto-configuration): setting an argument so that it
// is the one value of its name, reading a performed operation's
// capability, and re-reading a device after a change.
#pragma once

#include "core/capabilities/Capability.h"
#include "core/devicemodel/Device.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/operations/OperationReturn.h"

#include <string>

namespace Operations {
namespace ComposedOperations {

// Adds `name` = `value` with the absolute action.
void addArgument(Core::DeviceOperation& operation, const char* name, const std::string& value);
// Takes every earlier value of `name` out, then adds `value`: the
// operation then reads exactly that value.
void replaceArgument(Core::DeviceOperation& operation, const char* name, const std::string& value);

// The capability `operation` publishes for `device`; an empty one when it
// publishes none.
Common::shared_ptr<Core::Capability> capabilityOf(Core::DeviceOperation& operation,
                                                  const Common::shared_ptr<Core::Device>& device);

// The first direct child of `node` carrying `name` = `value`; empty when
// `node` is empty or has none.
Common::shared_ptr<Core::Capability> childWith(const Common::shared_ptr<Core::Capability>& node, const char* name,
                                               const std::string& value);
// The first child of `node`; empty when there is none.
Common::shared_ptr<Core::Capability> firstChild(const Common::shared_ptr<Core::Capability>& node);
// The child of `node` marked default.
Common::shared_ptr<Core::Capability> defaultChild(const Common::shared_ptr<Core::Capability>& node);

// Re-reads `device` and its subtree; a failure any read reports makes
// `result` a bare failure. A missing device is a failure too.
void reenumerate(const Common::shared_ptr<Core::Device>& device, Core::OperationReturn& result);

} // namespace ComposedOperations
} // namespace Operations
