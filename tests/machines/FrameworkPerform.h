// Performing a framework operation by name on a device a discovery built,
// as a framework client does: the operation the device offers, its
// arguments set with the absolute action. A device that does not offer it
// answers a failure.
#pragma once

#include "core/devicemodel/Device.h"
#include "core/devicemodel/DeviceOperation.h"

#include <utility>
#include <vector>

namespace MachineRun {

inline Core::OperationReturn performByName(const Common::shared_ptr<Core::Device>& device, const char* name,
                                           const std::vector<std::pair<const char*, const char*>>& arguments)
{
    Common::shared_ptr<Core::DeviceOperation> operation = device->getOperation(name);
    if (!operation)
        return Core::OperationReturn("ATTR_VALUE_STATUS_FAILURE");
    for (const auto& argument : arguments)
        operation->SetArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_ABSOLUTE,
                                                               Core::Attribute(argument.first, argument.second)));
    return device->perform(operation);
}

} // namespace MachineRun
