// The device types the storage module serves, each with its class's
// operation list, and the creators of this layer's own operations.
#pragma once

#include <string_view>

#include "core/devicemodel/OperationList.h"
#include "operations/discovery/module/StorageModule.h"

namespace Interface {
namespace StorageMod {

// The operation list of the device class whose "ATTR_NAME_TYPE" value is
// `typeName`; null for a type whose class this build does not have.
Core::OperationList* operationListOfType(std::string_view typeName);

// One creator per operation class of this layer.
OperationCreatorList discoveryCreators();

} // namespace StorageMod
} // namespace Interface
