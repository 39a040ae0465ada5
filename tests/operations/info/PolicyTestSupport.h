// Performing a root-device policy operation with a list of arguments, and
// reading back the instances of one class of its capability.
#pragma once

#include "core/capabilities/Capability.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/devicemodel/ModRoot.h"
#include "core/operations/OperationReturn.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace PolicyTest {

struct Arg {
    unsigned action;
    std::string name;
    std::string value;
};

template <class Operation>
Core::OperationReturn perform(const std::vector<Arg>& arguments)
{
    Operation operation;
    for (const Arg& a : arguments)
        operation.SetArgument(Core::DeviceOperation::Argument(static_cast<Core::DeviceOperation::EnAction>(a.action),
                                                              Core::Attribute(a.name, a.value)));
    Schema::ModRoot root;
    return operation.visit(root);
}

struct Marks {
    bool isDefault;
    bool isCurrent;
    bool operator==(const Marks& o) const { return isDefault == o.isDefault && isCurrent == o.isCurrent; }
};

// value -> marks of the instances of the class of `argument`, in a map, and
// their values in order.
struct ClassInstances {
    std::map<std::string, Marks> marks;
    std::vector<std::string> order;
};

inline ClassInstances instances(const Core::Capability& capability, const std::string& argument)
{
    ClassInstances result;
    for (auto c = capability.beginChild(); c != capability.endChild(); ++c) {
        if ((*c)->getValueFor("ATTR_NAME_ATTRIBUTE_NAME") != argument)
            continue;
        for (auto i = (*c)->beginChild(); i != (*c)->endChild(); ++i) {
            const std::string value = (*i)->getValueFor(argument);
            result.marks[value] = {(*i)->hasAttribute("ATTR_NAME_DEFAULT_VALUE"),
                                   (*i)->hasAttribute("ATTR_NAME_CURRENT_VALUE")};
            result.order.push_back(value);
        }
    }
    return result;
}

template <class Operation>
ClassInstances capabilityOf(const std::string& argument)
{
    Operation operation;
    Common::shared_ptr<Core::Capability> capability = operation.getCapabilityPtr(Common::shared_ptr<Core::Device>());
    return instances(*capability, argument);
}

} // namespace PolicyTest
