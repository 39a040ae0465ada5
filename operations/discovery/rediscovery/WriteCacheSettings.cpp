#include "operations/discovery/rediscovery/WriteCacheSettings.h"

#include "core/devicemodel/Device.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/discovery/rediscovery/ClosedStringCapability.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "transport/cache/CommandCache.h"
#include "transport/cache/ConcreteBMICDevice.h"

namespace Operations {

using Interface::KAVUMod::Device::ATTR_NAME_TYPE;
namespace Status = Interface::KAVUMod::OperationReturn;

namespace {

constexpr const char* RootType = Interface::KAVUMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT;
constexpr const char* ControllerType = Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER;

constexpr const char* CommandCache = "ATTR_NAME_COMMAND_CACHE";
constexpr const char* CommandCacheEnabled = "ATTR_VALUE_COMMAND_CACHE_ENABLED";
constexpr const char* CommandCacheDisabled = "ATTR_VALUE_COMMAND_CACHE_DISABLED";
constexpr const char* DefaultState = "ATTR_NAME_DEVICE_CACHE_DEFAULT";
constexpr const char* DefaultEnabled = "ATTR_VALUE_DEVICE_CACHE_DEFAULT_ENABLED";
constexpr const char* DefaultDisabled = "ATTR_VALUE_DEVICE_CACHE_DEFAULT_DISABLED";
constexpr const char* DeviceCache = "ATTR_NAME_DEVICE_CACHE";
constexpr const char* DeviceCacheEnabled = "ATTR_VALUE_DEVICE_CACHE_ENABLED";
constexpr const char* DeviceCacheDisabled = "ATTR_VALUE_DEVICE_CACHE_DISABLED";
constexpr const char* ClearCache = "ATTR_NAME_CLEAR_DEVICE_CACHE";
constexpr const char* ClearTrue = "ATTR_VALUE_CLEAR_DEVICE_CACHE_TRUE";
constexpr const char* ClearFalse = "ATTR_VALUE_CLEAR_DEVICE_CACHE_FALSE";

// The handle of the device's BMIC transport; empty for another device.
std::string bmicHandleOf(Core::Device& device)
{
    const auto* bmic = dynamic_cast<const ConcreteBMICDevice*>(&device);
    return bmic ? bmic->handle() : std::string();
}

} // namespace

Core::FilterReturn WriteCacheSettingsFilter::applyImpl(Common::shared_ptr<Core::Device> device) const
{
    Core::FilterReturn result;
    const std::string type = device ? device->getValueFor(ATTR_NAME_TYPE) : std::string();
    if (type == RootType)
        return result;
    if (type != ControllerType)
        result = Interface::KAVUMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
    else if (!GetCommandCacheState())
        result = "ATTR_VALUE_UNAVAILABLE_REASON_COMMAND_CACHE_DISABLED";
    else if (!IsValidDeviceHandle(bmicHandleOf(*device)))
        result = "ATTR_VALUE_UNAVAILABLE_REASON_DEVICE_NOT_YET_CACHED";
    return result;
}

Common::shared_ptr<Core::Filter> WriteCacheSettings::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new WriteCacheSettingsFilter());
}

Common::shared_ptr<Core::Capability> WriteCacheSettings::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    if (device && device->getValueFor(ATTR_NAME_TYPE) == RootType) {
        const bool on = GetCommandCacheState();
        const bool defaultOn = GetDefaultCacheFlag();
        Common::shared_ptr<Core::Capability> cache = closedStringArgument(CommandCache);
        addValue(*cache, CommandCacheDisabled, false, !on);
        addValue(*cache, CommandCacheEnabled, true, on);
        root->Subscribe(cache);
        Common::shared_ptr<Core::Capability> defaults = closedStringArgument(DefaultState);
        addValue(*defaults, DefaultDisabled, false, !defaultOn);
        addValue(*defaults, DefaultEnabled, true, defaultOn);
        root->Subscribe(defaults);
        return root;
    }
    const std::string handle = device ? bmicHandleOf(*device) : std::string();
    const bool on = GetCacheStateForDevice(handle);
    Common::shared_ptr<Core::Capability> state = closedStringArgument(DeviceCache);
    addValue(*state, DeviceCacheDisabled, false, !on);
    addValue(*state, DeviceCacheEnabled, true, on);
    root->Subscribe(state);
    if (GetCacheHasContentsForDevice(handle)) {
        Common::shared_ptr<Core::Capability> clear = closedStringArgument(ClearCache);
        addValue(*clear, ClearFalse, true, false);
        addValue(*clear, ClearTrue, false, false);
        root->Subscribe(clear);
    }
    return root;
}

Core::OperationReturn WriteCacheSettings::visit(Core::Device& device)
{
    Core::OperationReturn result;
    const std::string type = device.getValueFor(ATTR_NAME_TYPE);
    if (type == ControllerType)
        return updateCacheState(bmicHandleOf(device));
    if (type != RootType)
        return result;
    if (!hasArgument(CommandCache))
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, CommandCache, result);
    else if (hasArgumentAndIs(CommandCache, CommandCacheEnabled) && !hasArgument(DefaultState))
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, DefaultState, result);
    if (!result)
        return result;
    SetCommandCacheState(hasArgumentAndIs(CommandCache, CommandCacheEnabled));
    if (hasArgument(DefaultState))
        SetDefaultCacheFlag(hasArgumentAndIs(DefaultState, DefaultEnabled));
    return result;
}

Core::OperationReturn WriteCacheSettings::updateCacheState(const std::string& handle)
{
    Core::OperationReturn result;
    if (!hasArgument(DeviceCache)) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, DeviceCache, result);
        return result;
    }
    const bool on = hasArgumentAndIs(DeviceCache, DeviceCacheEnabled);
    SetCacheStateForDevice(handle, on);
    if (on && hasArgumentAndIs(ClearCache, ClearTrue))
        ClearCacheContentsForDevice(handle);
    return result;
}

} // namespace Operations
