// The open-range text argument of the encryption operations' capabilities
// (a key or server name with its length bounds), beside the closed-list
// classes of the policy capabilities.
#pragma once

#include "common/containers/SharedPtr.h"
#include "core/capabilities/Capability.h"
#include "operations/info/policy/PolicyCapability.h"

namespace Operations {
namespace EncryptionCapability {

// One text of at most `maximum` bytes (and at least `minimum` when it is
// not empty), with one empty instance, never current and the default only
// when `emptyIsDefault`.
inline Common::shared_ptr<Core::Capability> openTextClass(const char* argumentName, const char* maximum,
                                                          const char* minimum, bool emptyIsDefault = false)
{
    Common::shared_ptr<Core::Capability> node(new CapabilityClass(argumentName, "ATTR_VALUE_INSTANCE_TYPE_STRING",
                                                                  "ATTR_VALUE_CARDINALITY_SINGLE",
                                                                  "ATTR_VALUE_ACTION_ABSOLUTE",
                                                                  "ATTR_VALUE_INSTANCE_RANGE_OPEN"));
    node->Receive(Core::Attribute("ATTR_NAME_MAXIMUM_VALUE", maximum));
    if (minimum != nullptr && *minimum != '\0')
        node->Receive(Core::Attribute("ATTR_NAME_MINIMUM_VALUE", minimum));
    PolicyCapability::addInstance(*node, std::string(), emptyIsDefault, false);
    return node;
}

// A capability of the one master key name: 10 to 64 bytes in local key
// mode, 1 to 64 in remote key mode.
inline Common::shared_ptr<Core::Capability> keyNameByMode(bool localKeyMode)
{
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    root->Subscribe(openTextClass("ATTR_NAME_KEK_NAME", "64", localKeyMode ? "10" : "1"));
    return root;
}

} // namespace EncryptionCapability
} // namespace Operations
