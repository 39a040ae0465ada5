// Filling an operation's arguments from its capability tree: below the root,
// one class per argument; below a class, one instance per allowed value;
// below an instance, the classes of arguments that exist only with that
// value.
#include <string>

#include "common/containers/List.h"
#include "core/capabilities/Capability.h"
#include "core/capabilities/CapabilityFinder.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/module/KAVUModVocabulary.h"

namespace Core {

namespace {

namespace Names = Interface::KAVUMod::Capability;

using CapabilityPtr = Common::shared_ptr<Capability>;

// The instances of the class that carry the default marker, in child order.
CapabilityFinder::CapabilityList defaultInstancesOf(const CapabilityPtr& capabilityClass)
{
    CapabilityFinder finder(capabilityClass);
    finder.Add(Attribute(Names::ATTR_NAME_DEFAULT_VALUE, AttributeValue(Names::ATTR_VALUE_DEFAULT_VALUE_TRUE)));
    CapabilityFinder::CapabilityList defaults;
    finder.find(defaults);
    return defaults;
}

bool isDefault(const Capability& instance)
{
    return instance.hasAttributeAndIs(Names::ATTR_NAME_DEFAULT_VALUE, Names::ATTR_VALUE_DEFAULT_VALUE_TRUE);
}

} // namespace

DeviceOperation::EnSetDefaultArguments DeviceOperation::setDefaultArguments(Common::shared_ptr<Device> device)
{
    EnSetDefaultArguments result = DEFAULT_ARGUMENTS_COMPLETE;
    SetArgumentsFromCapabilityClassParent(result, getCapabilityPtr(device));
    return result;
}

void DeviceOperation::SetArgumentsFromCapabilityClassParent(EnSetDefaultArguments& result, CapabilityPtr parent)
{
    if (!parent)
        return;
    for (Capability::const_iterator child = parent->beginChild(); child != parent->endChild(); ++child) {
        const CapabilityPtr& capabilityClass = *child;
        const std::string name = capabilityClass->getValueFor(Names::ATTR_NAME_ATTRIBUTE_NAME);
        const std::string action = capabilityClass->getValueFor(Names::ATTR_NAME_ACTION);

        if (hasArgument(name)) {
            // Validate every given value; the recursion may add arguments,
            // so the values are taken first.
            Common::list<std::string> given;
            for (ArgumentList::const_iterator it = beginArgument(); it != endArgument(); ++it) {
                if (it->second.first == name)
                    given.push_back(it->second.second.text());
            }
            for (const std::string& value : given) {
                CapabilityFinder finder(capabilityClass);
                finder.Add(Attribute(name, AttributeValue(value)));
                CapabilityPtr instance = finder.find();
                if (!instance)
                    result = DEFAULT_ARGUMENTS_INVALID;
                else
                    SetArgumentsFromCapabilityClassParent(result, instance);
            }
        } else if (action == Names::ATTR_VALUE_ACTION_ABSOLUTE || action == Names::ATTR_VALUE_ACTION_BOTH) {
            const CapabilityFinder::CapabilityList defaults = defaultInstancesOf(capabilityClass);
            if (defaults.empty() && result == DEFAULT_ARGUMENTS_COMPLETE)
                result = DEFAULT_ARGUMENTS_MISSING;
            for (const CapabilityPtr& instance : defaults) {
                SetArgument(Argument(ACTION_ABSOLUTE, Attribute(name, AttributeValue(instance->getValueFor(name)))));
                SetArgumentsFromCapabilityClassParent(result, instance);
            }
        } else if (action == Names::ATTR_VALUE_ACTION_RELATIVE) {
            for (Capability::const_iterator it = capabilityClass->beginChild(); it != capabilityClass->endChild(); ++it) {
                const CapabilityPtr& instance = *it;
                const EnAction relative = isDefault(*instance) ? ACTION_RELATIVE_DEFAULT : ACTION_RELATIVE_ALTERNATIVE;
                SetArgument(Argument(relative, Attribute(name, AttributeValue(instance->getValueFor(name)))));
                SetArgumentsFromCapabilityClassParent(result, instance);
            }
        } else {
            for (const CapabilityPtr& instance : defaultInstancesOf(capabilityClass))
                SetArgumentsFromCapabilityClassParent(result, instance);
        }
    }
}

} // namespace Core
