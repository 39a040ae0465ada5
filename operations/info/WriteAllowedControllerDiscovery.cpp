#include "operations/info/WriteAllowedControllerDiscovery.h"

#include "core/Capability.h"
#include "core/KAVUModVocabulary.h"
#include "core/OperationReturn.h"
#include "transport/AllowedControllerPolicy.h"

namespace Operations {

using Interface::SysMod::Discovery::AllowedControllerPolicy;
namespace Text = Interface::SysMod::Discovery::PolicyText;

Core::OperationReturn WriteAllowedControllerDiscovery::visit(Schema::ModRoot&)
{
    Common::CompoundList names(false);
    for (auto it = beginArgument(); it != endArgument(); ++it)
        if (it->first == ACTION_ABSOLUTE && it->second.first == ControllerNameArgument)
            names.Add(it->second.second.text());
    AllowedControllerPolicy::setPolicy(getArgValue(MaskTypeArgument), names);
    return Core::OperationReturn();
}

Common::shared_ptr<Core::Capability> WriteAllowedControllerDiscovery::getCapabilityPtr(
    Common::shared_ptr<Core::Device>)
{
    AllowedControllerPolicy::controllerIDTostring(std::string(), std::string());
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    const std::string& maskType = AllowedControllerPolicy::maskType();

    Common::shared_ptr<Core::Capability> mask(new CapabilityClass(
        MaskTypeArgument, "ATTR_VALUE_INSTANCE_TYPE_STRING", "ATTR_VALUE_CARDINALITY_SINGLE",
        "ATTR_VALUE_ACTION_ABSOLUTE", "ATTR_VALUE_INSTANCE_RANGE_CLOSED"));
    mask->Subscribe(Common::shared_ptr<Core::Capability>(
        new CapabilityInstance(Text::MaskTypeDisabled, true, maskType != Text::MaskTypeEnabled)));
    mask->Subscribe(Common::shared_ptr<Core::Capability>(
        new CapabilityInstance(Text::MaskTypeEnabled, false, maskType == Text::MaskTypeEnabled)));
    root->Subscribe(mask);

    Common::shared_ptr<Core::Capability> names(new CapabilityClass(
        ControllerNameArgument, "ATTR_VALUE_INSTANCE_TYPE_STRING", "ATTR_VALUE_CARDINALITY_MULTIPLE",
        "ATTR_VALUE_ACTION_ABSOLUTE", "ATTR_VALUE_INSTANCE_RANGE_CLOSED"));
    const Common::CompoundList& listed = AllowedControllerPolicy::controllerMaskList();
    for (const auto& entry : AllowedControllerPolicy::controllerIdMap())
        names->Subscribe(Common::shared_ptr<Core::Capability>(
            new CapabilityInstance(entry.second, false, listed.contains(entry.second))));
    for (auto row = Interface::SysMod::Discovery::staticControllerMap(); row->subsystemVendor != 0; ++row)
        names->Subscribe(Common::shared_ptr<Core::Capability>(new CapabilityInstance(row->name, false, false)));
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
