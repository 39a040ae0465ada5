// The one way the back end takes an argument from a framework operation's
// capability tree: the tree the operation builds for a device, the class
// node of an argument (a direct child holding the argument's attribute
// name), the first value node whose value is the wanted text, a class
// node's limits, and whether a device is one of a drive class's values.
// Every step gives an empty result for an empty input, so a caller tests
// each result before it goes on.
#pragma once

#include "common/containers/SharedPtr.h"

#include <string>

namespace Core {
class Capability;
class Device;
class DeviceOperation;
} // namespace Core

namespace QorCapabilitySelection {

using CapabilityPtr = Common::shared_ptr<Core::Capability>;

// The operation's tree for `device`; empty without an operation.
CapabilityPtr capabilityTree(const Common::shared_ptr<Core::DeviceOperation>& operation,
                             const Common::shared_ptr<Core::Device>& device);
// The first direct child of `holder` (the root, or a chosen value node)
// whose "ATTR_NAME_ATTRIBUTE_NAME" is `attributeName`; never deeper.
CapabilityPtr classNode(const CapabilityPtr& holder, const std::string& attributeName);
// The first child of `classNode` whose value for `attributeName` equals
// `wanted` exactly.
CapabilityPtr chooseValue(const CapabilityPtr& classNode, const std::string& attributeName, const std::string& wanted);
// A limit attribute of a class node ("ATTR_NAME_CARDINALITY_MULTIPLE_...")
// as a number; an absent limit or node reads as 0.
unsigned int limit(const CapabilityPtr& classNode, const std::string& limitName);
// True when `device`'s "ATTR_NAME_UNIQUE_ID" is the value of one of the
// drive class's value nodes.
bool offersDevice(const CapabilityPtr& driveClass, const Common::shared_ptr<Core::Device>& device);

} // namespace QorCapabilitySelection
