// What the pass-through tests share: setting an operation's one argument
// with a typed value, performing it on a device the way a caller in the
// process does, and the attributes of the return.
#pragma once

#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/OperationReturn.h"

#include <functional>
#include <string>

namespace PassThroughTest {

constexpr const char* Absent = "<absent>";

inline std::string valueOf(const Core::AttributeSource& source, const std::string& name)
{
    return source.hasAttribute(name) ? source.getValueFor(name) : Absent;
}

inline void setArgument(Core::DeviceOperation& operation, const std::string& name, const Core::AttributeValue& value)
{
    operation.SetArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_ABSOLUTE,
                                                          Core::Attribute(name, value)));
}

// Sets the arguments on a new operation of class Op and performs it.
template <class Op>
Core::OperationReturn perform(Core::Device& device, const std::function<void(Core::DeviceOperation&)>& arguments)
{
    Common::shared_ptr<Core::DeviceOperation> operation(new Op());
    if (arguments)
        arguments(*operation);
    return device.perform(operation);
}

} // namespace PassThroughTest
