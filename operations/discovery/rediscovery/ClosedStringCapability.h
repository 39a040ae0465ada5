// Building blocks of the write operations' capabilities: a single string
// argument set absolutely from a closed list of values, and its values
// with their default and current marks.
#pragma once

#include "common/containers/SharedPtr.h"
#include "core/capabilities/Capability.h"

namespace Operations {

inline Common::shared_ptr<Core::Capability> closedStringArgument(const char* name)
{
    return Common::shared_ptr<Core::Capability>(new CapabilityClass(name, "ATTR_VALUE_INSTANCE_TYPE_STRING",
                                                                    "ATTR_VALUE_CARDINALITY_SINGLE",
                                                                    "ATTR_VALUE_ACTION_ABSOLUTE",
                                                                    "ATTR_VALUE_INSTANCE_RANGE_CLOSED"));
}

inline void addValue(Core::Capability& argument, const char* value, bool isDefault, bool isCurrent)
{
    argument.Subscribe(Common::shared_ptr<Core::Capability>(new CapabilityInstance(value, isDefault, isCurrent)));
}

} // namespace Operations
