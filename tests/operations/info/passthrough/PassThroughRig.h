// What the pass-through tests share: setting an operation's one argument
// with a typed value, performing it on a device the way a caller in the
// process does, and the attributes of the return.
#pragma once

#include "core/devicemodel/Device.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/operations/OperationReturn.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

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

using ArgumentSetup = std::function<void(Core::DeviceOperation&)>;

// One pass-through operation on one device, for the argument refusals.
struct ArgumentCase {
    const char* what;
    std::function<Core::OperationReturn(const ArgumentSetup&)> perform;
    std::function<std::size_t()> sent; // commands the device has received
    const char* command;
    const char* request;               // null for an operation without the request form
    const char* missing;               // the status without any argument
    Core::AttributeValue otherType;
    Core::AttributeValue derived;      // a record stored as its own, derived pointer type
    Core::AttributeValue null;
    Core::AttributeValue nullRequest;
};

// Every value that is no record pointer of the expected type (nothing,
// empty, text as a command line gives it, another type, a derived pointer
// type, null, and the same for the request argument) is refused naming
// its argument, and nothing reaches the device.
inline void expectArgumentRefusals(const ArgumentCase& c)
{
    const auto with = [](const char* name, Core::AttributeValue value) -> ArgumentSetup {
        return [name, value](Core::DeviceOperation& op) { setArgument(op, name, value); };
    };
    constexpr const char* Invalid = "ATTR_VALUE_STATUS_ARGUMENT_INVALID";
    const Core::AttributeValue address("140737488355328");
    struct Form {
        const char* what;
        ArgumentSetup setup;
        const char* status;
        const char* argument;
    };
    std::vector<Form> forms = {
        {"no argument", nullptr, c.missing, c.command},
        {"empty", with(c.command, Core::AttributeValue(Common::Any())), Invalid, c.command},
        {"text", with(c.command, address), Invalid, c.command},
        {"another stored type", with(c.command, c.otherType), Invalid, c.command},
        {"derived pointer type", with(c.command, c.derived), Invalid, c.command},
        {"null", with(c.command, c.null), Invalid, c.command},
    };
    if (c.request) {
        forms.push_back({"request as text", with(c.request, address), Invalid, c.request});
        forms.push_back({"null request", with(c.request, c.nullRequest), Invalid, c.request});
    }
    for (const Form& f : forms) {
        const std::size_t before = c.sent();
        const Core::OperationReturn result = c.perform(f.setup);
        EXPECT_EQ(f.status, valueOf(result, "ATTR_NAME_STATUS")) << c.what << ", " << f.what;
        EXPECT_EQ(f.argument, valueOf(result, "ATTR_NAME_ARGUMENT_NAME")) << c.what << ", " << f.what;
        EXPECT_EQ(Absent, valueOf(result, "ATTR_NAME_ATA_RESULT_REGISTERS")) << c.what << ", " << f.what;
        EXPECT_EQ(before, c.sent()) << c.what << ", " << f.what;
    }
}

} // namespace PassThroughTest
