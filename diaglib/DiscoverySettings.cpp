#include "diaglib/DiscoverySettings.h"

#include "core/attributes/Attribute.h"
#include "core/devicemodel/DeviceOperation.h"
#include "diaglib/SupportedControllers.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace KVXCOMMON {

namespace {

constexpr const char* AllowedControllerOperation = "OPERATION_WRITE_ALLOWED_CONTROLLER_DISCOVERY";
constexpr const char* CacheSettingsOperation = "OPERATION_WRITE_CACHE_SETTINGS";

using Operation = Common::shared_ptr<Core::DeviceOperation>;
using Setting = std::pair<const char*, const char*>;

// The device's operation of that name; empty when it does not offer it.
Operation offered(const Common::shared_ptr<Core::Device>& device, const char* name)
{
    if (!device || !device->hasOperation(name))
        return Operation();
    return device->getOperation(name);
}

void set(Core::DeviceOperation& operation, const char* name, const char* value)
{
    operation.SetArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::ACTION_ABSOLUTE, Core::Attribute(name, Core::AttributeValue(value))));
}

// One run: the arguments in order, then the perform; the answer is dropped.
void run(const Common::shared_ptr<Core::Device>& device, const Operation& operation,
         std::initializer_list<Setting> settings)
{
    for (const Setting& setting : settings)
        set(*operation, setting.first, setting.second);
    device->perform(operation);
}

} // namespace

void EnableSupportedControllers(Common::shared_ptr<Core::Device> device)
{
    Operation operation = offered(device, AllowedControllerOperation);
    if (!operation)
        return;
    set(*operation, "ATTR_NAME_MASK_TYPE", "ATTR_VALUE_MASK_TYPE_ENABLED");
    const char* const* names = supportedControllers();
    for (std::size_t i = 0; i < supportedControllerCount(); ++i)
        set(*operation, "ATTR_NAME_CONTROLLER_NAME", names[i]);
    device->perform(operation);
}

void EnableCommandCache(Common::shared_ptr<Core::Device> device)
{
    Operation operation = offered(device, CacheSettingsOperation);
    if (!operation)
        return;
    run(device, operation,
        {{"ATTR_NAME_COMMAND_CACHE", "ATTR_VALUE_COMMAND_CACHE_ENABLED"},
         {"ATTR_NAME_DEVICE_CACHE_DEFAULT", "ATTR_VALUE_DEVICE_CACHE_DEFAULT_ENABLED"}});
}

void ClearCommandCache(Common::shared_ptr<Core::Device> device)
{
    if (!device)
        return;
    const std::string type = device->getValueFor("ATTR_NAME_TYPE");
    Operation operation = offered(device, CacheSettingsOperation);
    if (!operation)
        return;
    if (type == "ATTR_VALUE_TYPE_MOD_ROOT") {
        run(device, operation, {{"ATTR_NAME_COMMAND_CACHE", "ATTR_VALUE_COMMAND_CACHE_DISABLED"}});
        run(device, operation,
            {{"ATTR_NAME_COMMAND_CACHE", "ATTR_VALUE_COMMAND_CACHE_ENABLED"},
             {"ATTR_NAME_DEVICE_CACHE_DEFAULT", "ATTR_VALUE_DEVICE_CACHE_DEFAULT_ENABLED"}});
        return;
    }
    run(device, operation,
        {{"ATTR_NAME_DEVICE_CACHE", "ATTR_VALUE_DEVICE_CACHE_ENABLED"},
         {"ATTR_NAME_CLEAR_DEVICE_CACHE", "ATTR_VALUE_CLEAR_DEVICE_CACHE_TRUE"}});
}

void DisableCommandCache(Common::shared_ptr<Core::Device> device)
{
    if (!device || device->getValueFor("ATTR_NAME_TYPE") == "ATTR_VALUE_TYPE_MOD_ROOT")
        return;
    Operation operation = offered(device, CacheSettingsOperation);
    if (operation)
        run(device, operation, {{"ATTR_NAME_DEVICE_CACHE", "ATTR_VALUE_DEVICE_CACHE_DISABLED"}});
}

} // namespace KVXCOMMON
