// Building blocks of the policy operations' capabilities: a class of a
// closed range of string values and its marked instances.
#pragma once

#include "common/containers/SharedPtr.h"
#include "core/capabilities/Capability.h"

namespace Operations {
namespace PolicyCapability {

// A string argument set with the absolute action whose values are listed;
// `multiple` allows several values at once.
inline Common::shared_ptr<Core::Capability> closedStringClass(const char* argumentName, bool multiple = false)
{
    return Common::shared_ptr<Core::Capability>(new CapabilityClass(
        argumentName, "ATTR_VALUE_INSTANCE_TYPE_STRING",
        multiple ? "ATTR_VALUE_CARDINALITY_MULTIPLE" : "ATTR_VALUE_CARDINALITY_SINGLE", "ATTR_VALUE_ACTION_ABSOLUTE",
        "ATTR_VALUE_INSTANCE_RANGE_CLOSED"));
}

inline void addInstance(Core::Capability& argument, const Core::AttributeValue& value, bool isDefault,
                        bool isCurrent)
{
    argument.Subscribe(Common::shared_ptr<Core::Capability>(new CapabilityInstance(value, isDefault, isCurrent)));
}

} // namespace PolicyCapability
} // namespace Operations
