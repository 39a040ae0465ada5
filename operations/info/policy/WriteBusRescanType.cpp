#include "operations/info/policy/WriteBusRescanType.h"

#include "core/module/KAVUModVocabulary.h"
#include "core/operations/OperationReturn.h"
#include "operations/info/policy/ModRootPolicyVocabulary.h"
#include "operations/info/policy/PolicyCapability.h"
#include "schema/controllers/BusRescanPolicy.h"
#include "schema/devices/DeviceCommandReturn.h"

#include <string>

namespace Operations {

using namespace Interface::StorageMod::ModRoot;
using Interface::KAVUMod::OperationReturn::ATTR_VALUE_STATUS_ARGUMENT_INVALID;
using Interface::KAVUMod::OperationReturn::ATTR_VALUE_STATUS_ARGUMENT_MISSING;

namespace {

// The three settable combinations, in the order values are compared.
struct RescanSetting {
    const char* value;
    bool allowBusScans;
    bool allowDiscoveryBusScans;
};

constexpr RescanSetting rescanSettings[] = {
    {ATTR_VALUE_BUS_RESCAN_TYPE_ALL_ENABLED, true, true},
    {ATTR_VALUE_BUS_RESCAN_TYPE_ALL_DISABLED, false, false},
    {ATTR_VALUE_BUS_RESCAN_TYPE_DISCOVERY_DISABLED, true, false},
};

const RescanSetting* findRescanSetting(const std::string& value)
{
    for (const RescanSetting& setting : rescanSettings)
        if (value == setting.value)
            return &setting;
    return nullptr;
}

} // namespace

std::string WriteBusRescanType::nameImpl() const { return OPERATION_WRITE_BUS_RESCAN_TYPE; }

bool WriteBusRescanType::isBusScanAllowed() { return BusRescanSwitches::isBusScanAllowed(); }

bool WriteBusRescanType::isDiscoveryBusScanAllowed() { return BusRescanSwitches::isDiscoveryBusScanAllowed(); }

Core::OperationReturn WriteBusRescanType::visit(Schema::ModRoot&)
{
    Core::OperationReturn result;
    if (!hasArgument(ATTR_NAME_BUS_RESCAN_TYPE)) {
        DeviceCommandReturn::ArgumentProblem(ATTR_VALUE_STATUS_ARGUMENT_MISSING, ATTR_NAME_BUS_RESCAN_TYPE, result);
        return result;
    }
    const RescanSetting* setting = findRescanSetting(getArgValue(ATTR_NAME_BUS_RESCAN_TYPE));
    if (setting == nullptr) {
        DeviceCommandReturn::ArgumentProblem(ATTR_VALUE_STATUS_ARGUMENT_INVALID, ATTR_NAME_BUS_RESCAN_TYPE, result);
        return result;
    }
    BusRescanSwitches::set(setting->allowBusScans, setting->allowDiscoveryBusScans);
    return result;
}

Common::shared_ptr<Core::Capability> WriteBusRescanType::getCapabilityPtr(Common::shared_ptr<Core::Device>)
{
    const bool all = BusRescanSwitches::isBusScanAllowed();
    const bool discovery = BusRescanSwitches::isDiscoveryBusScanAllowed();
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    Common::shared_ptr<Core::Capability> type = PolicyCapability::closedStringClass(ATTR_NAME_BUS_RESCAN_TYPE);
    root->Subscribe(type);
    PolicyCapability::addInstance(*type, ATTR_VALUE_BUS_RESCAN_TYPE_ALL_DISABLED, false, !all && !discovery);
    PolicyCapability::addInstance(*type, ATTR_VALUE_BUS_RESCAN_TYPE_ALL_ENABLED, true, all && discovery);
    PolicyCapability::addInstance(*type, ATTR_VALUE_BUS_RESCAN_TYPE_DISCOVERY_DISABLED, false, all && !discovery);
    return root;
}

} // namespace Operations
