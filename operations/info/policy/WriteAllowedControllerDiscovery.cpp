#include "operations/info/policy/WriteAllowedControllerDiscovery.h"

#include "core/capabilities/Capability.h"
#include "core/module/KAVUModVocabulary.h"
#include "core/operations/OperationReturn.h"
#include "operations/info/policy/PolicyCapability.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "transport/adapters/AllowedControllerPolicy.h"

namespace Operations {

using Interface::SysMod::Discovery::AllowedControllerPolicy;
namespace Text = Interface::SysMod::Discovery::PolicyText;
using Interface::KAVUMod::OperationReturn::ATTR_VALUE_STATUS_ARGUMENT_INVALID;
using Interface::KAVUMod::OperationReturn::ATTR_VALUE_STATUS_ARGUMENT_MISSING;

Core::OperationReturn WriteAllowedControllerDiscovery::visit(Schema::ModRoot&)
{
    // A mask type other than the two would refuse every controller while
    // reporting success, so it is refused here and the policy kept.
    Core::OperationReturn result;
    if (!hasArgument(MaskTypeArgument)) {
        DeviceCommandReturn::ArgumentProblem(ATTR_VALUE_STATUS_ARGUMENT_MISSING, MaskTypeArgument, result);
        return result;
    }
    const std::string maskType = getArgValue(MaskTypeArgument);
    if (maskType != Text::MaskTypeEnabled && maskType != Text::MaskTypeDisabled) {
        DeviceCommandReturn::ArgumentProblem(ATTR_VALUE_STATUS_ARGUMENT_INVALID, MaskTypeArgument, result);
        return result;
    }
    Common::CompoundList names(false);
    for (auto it = beginArgument(); it != endArgument(); ++it)
        if (it->first == ACTION_ABSOLUTE && it->second.first == ControllerNameArgument)
            names.Add(it->second.second.text());
    AllowedControllerPolicy::setPolicy(maskType, names);
    return result;
}

Common::shared_ptr<Core::Capability> WriteAllowedControllerDiscovery::getCapabilityPtr(
    Common::shared_ptr<Core::Device>)
{
    AllowedControllerPolicy::controllerIDTostring(std::string(), std::string());
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    const std::string& maskType = AllowedControllerPolicy::maskType();

    Common::shared_ptr<Core::Capability> mask = PolicyCapability::closedStringClass(MaskTypeArgument);
    PolicyCapability::addInstance(*mask, Text::MaskTypeDisabled, true, maskType != Text::MaskTypeEnabled);
    PolicyCapability::addInstance(*mask, Text::MaskTypeEnabled, false, maskType == Text::MaskTypeEnabled);
    root->Subscribe(mask);

    Common::shared_ptr<Core::Capability> names = PolicyCapability::closedStringClass(ControllerNameArgument, true);
    const Common::CompoundList& listed = AllowedControllerPolicy::controllerMaskList();
    for (const auto& entry : AllowedControllerPolicy::controllerIdMap())
        PolicyCapability::addInstance(*names, entry.second, false, listed.contains(entry.second));
    for (auto row = Interface::SysMod::Discovery::staticControllerMap(); row->subsystemVendor != 0; ++row)
        PolicyCapability::addInstance(*names, row->name, false, false);
    root->Subscribe(names);
    return root;
}

bool WriteAllowedControllerDiscovery::isControllerEnabled(const std::string& name)
{
    return AllowedControllerPolicy::isControllerEnabled(name);
}

std::string WriteAllowedControllerDiscovery::controllerIDTostring(const std::string& subsystemId,
                                                                  const std::string& pciId)
{
    return AllowedControllerPolicy::controllerIDTostring(subsystemId, pciId);
}

std::string WriteAllowedControllerDiscovery::controllerNameToFamilyString(const std::string& name)
{
    return AllowedControllerPolicy::controllerNameToFamilyString(name);
}

bool WriteAllowedControllerDiscovery::searchStaticTableForName(const std::string& firstId,
                                                               const std::string& secondId, std::string& name)
{
    return AllowedControllerPolicy::searchStaticTableForName(firstId, secondId, name);
}

bool WriteAllowedControllerDiscovery::searchStaticTableForFamily(const std::string& name, std::string& family)
{
    return AllowedControllerPolicy::searchStaticTableForFamily(name, family);
}

} // namespace Operations
