#include "operations/config/module/ComposedOperations.h"

#include "core/capabilities/CapabilityFinder.h"
#include "core/capabilities/CapabilityPublisher.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/discovery/rediscovery/WriteStorageReenumerate.h"

namespace Operations {
namespace ComposedOperations {

void addArgument(Core::DeviceOperation& operation, const char* name, const std::string& value)
{
    operation.SetArgument(
        Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_ABSOLUTE, Core::Attribute(name, value)));
}

void replaceArgument(Core::DeviceOperation& operation, const char* name, const std::string& value)
{
    operation.WipeArgument(name);
    addArgument(operation, name, value);
}

Common::shared_ptr<Core::Capability> capabilityOf(Core::DeviceOperation& operation,
                                                  const Common::shared_ptr<Core::Device>& device)
{
    if (auto* publisher = dynamic_cast<Core::CapabilityPublisher*>(&operation))
        if (Common::shared_ptr<Core::Capability> capability = publisher->getCapabilityPtr(device))
            return capability;
    return Common::shared_ptr<Core::Capability>(new Core::Capability());
}

Common::shared_ptr<Core::Capability> childWith(const Common::shared_ptr<Core::Capability>& node, const char* name,
                                               const std::string& value)
{
    if (!node)
        return node;
    Core::CapabilityFinder finder(node);
    finder.Add(Core::Attribute(name, value));
    return finder.find();
}

Common::shared_ptr<Core::Capability> firstChild(const Common::shared_ptr<Core::Capability>& node)
{
    if (!node || node->beginChild() == node->endChild())
        return Common::shared_ptr<Core::Capability>();
    return *node->beginChild();
}

Common::shared_ptr<Core::Capability> defaultChild(const Common::shared_ptr<Core::Capability>& node)
{
    return childWith(node, "ATTR_NAME_DEFAULT_VALUE", "ATTR_VALUE_DEFAULT_VALUE_TRUE");
}

void reenumerate(const Common::shared_ptr<Core::Device>& device, Core::OperationReturn& result)
{
    if (!device) {
        result = Core::OperationReturn(Interface::KAVUMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE);
        return;
    }
    if (!isListOK(device->Reenumerate(Core::Device::ReenumeratePredicate())))
        result = Core::OperationReturn(Interface::KAVUMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE);
}

} // namespace ComposedOperations
} // namespace Operations
