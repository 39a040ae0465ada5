#include "transport/adapters/AllowedControllerPolicy.h"

#include "common/text/Conversion.h"
#include "transport/adapters/GlobalCapabilityMaskClass.h"

namespace Interface {
namespace SysMod {
namespace Discovery {

namespace {

struct PolicyState {
    std::string maskType = PolicyText::MaskTypeDisabled;
    Common::CompoundList names{false};
    Common::map<std::string, std::string> idToName;
    Common::map<std::string, std::string> nameToFamily;
};

PolicyState& state()
{
    static PolicyState policy;
    return policy;
}

void fillMapsOnFirstUse()
{
    PolicyState& policy = state();
    if (!policy.idToName.empty())
        return;
    policy.nameToFamily.clear();
    for (const ControllerIdEntry* entry = controllerIdEntries(); entry->firstId != nullptr; ++entry) {
        policy.idToName[entry->firstId] = entry->name;
        policy.nameToFamily[entry->name] = entry->family;
    }
    policy.nameToFamily[PolicyText::GenericControllerName] = PolicyText::UnknownFirmwareFamily;
}

} // namespace

void AllowedControllerPolicy::setPolicy(const std::string& maskType, const Common::CompoundList& names)
{
    PolicyState& policy = state();
    policy.maskType = maskType;
    policy.names.Clear();
    for (const std::string& name : names)
        policy.names.Add(name);
}

const std::string& AllowedControllerPolicy::maskType() { return state().maskType; }

const Common::CompoundList& AllowedControllerPolicy::controllerMaskList() { return state().names; }

bool AllowedControllerPolicy::isControllerEnabled(const std::string& name)
{
    const PolicyState& policy = state();
    if (policy.maskType == PolicyText::MaskTypeEnabled && policy.names.contains(name))
        return true;
    if (policy.maskType == PolicyText::MaskTypeDisabled)
        return !policy.names.contains(name);
    return false;
}

bool AllowedControllerPolicy::searchStaticTableForName(const std::string& firstId, const std::string& secondId,
                                                       std::string& name)
{
    if (firstId.empty())
        return false;
    const unsigned first = Conversion::toNumber<unsigned int>(firstId);
    const unsigned second = Conversion::toNumber<unsigned int>(secondId);
    for (const StaticControllerRow* row = staticControllerMap(); row->subsystemVendor != 0; ++row) {
        if (row->subsystemVendor == (first >> 16) && row->vendor == (second >> 16) &&
            row->device == (second & 0xFFFF) && row->subsystemDevice == (first & 0xFFFF)) {
            name = row->name;
            return true;
        }
    }
    return false;
}

bool AllowedControllerPolicy::searchStaticTableForFamily(const std::string& name, std::string& family)
{
    for (const StaticControllerRow* row = staticControllerMap(); row->subsystemVendor != 0; ++row) {
        if (name == row->name) {
            family = row->family;
            return true;
        }
    }
    return false;
}

std::string AllowedControllerPolicy::controllerIDTostring(const std::string& firstId, const std::string& secondId)
{
    fillMapsOnFirstUse();
    std::string name;
    if (searchStaticTableForName(firstId, secondId, name))
        return name;
    const PolicyState& policy = state();
    auto it = policy.idToName.find(firstId);
    if (it != policy.idToName.end())
        return it->second;
    if (Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableGenericControllerSupport)
        return PolicyText::GenericControllerName;
    return std::string();
}

std::string AllowedControllerPolicy::controllerNameToFamilyString(const std::string& name)
{
    controllerIDTostring(std::string(), std::string());
    std::string family;
    if (!name.empty() && searchStaticTableForFamily(name, family))
        return family;
    const PolicyState& policy = state();
    auto it = policy.nameToFamily.find(name);
    return it != policy.nameToFamily.end() ? it->second : std::string();
}

const Common::map<std::string, std::string>& AllowedControllerPolicy::controllerIdMap() { return state().idToName; }

void AllowedControllerPolicy::setGenericControllerSupport(bool on)
{
    Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableGenericControllerSupport = on;
}

bool AllowedControllerPolicy::genericControllerSupport()
{
    return Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableGenericControllerSupport;
}

} // namespace Discovery
} // namespace SysMod
} // namespace Interface
