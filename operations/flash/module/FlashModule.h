// The flash module's start-up: it tells the framework the firmware-update
// operations of this layer, one (device type, operation) pair at a time
// with the automatic-run flag off, so that the back end enables exactly
// the pairs it uses with Core::Device::RegisterOperation; and it adds the
// controller's refusal of a flash image to the command status table.
//
// The registration table is data in this layer; a row whose operation
// class is not built carries no creator and registers nothing.
#pragma once

#include "common/containers/SharedPtr.h"
#include "core/devicemodel/DeviceOperationCreator.h"

#include <cstddef>

namespace Interface {
namespace FlashMod {

// True on the first call of the process (of this or of either entry
// below), after adding the flash-error status description; false after.
bool FlashModInitFunction();

// Registers the whole table on the first call; later calls do nothing.
void InitializeModule();

// Registers the controller firmware flash alone, when it is the first
// start-up of the module; otherwise nothing.
void InitializeModule2();

struct RegistrationRow {
    // Binds the type name to its device class's operation list.
    void (*bindType)(const char* typeName);
    const char* typeName;
    const char* operationName;
    // Null while this layer does not build the class.
    Common::shared_ptr<DeviceOperationCreatorBase> (*creator)();
};

// The 20 rows in registration order.
const RegistrationRow* registrationRows();
std::size_t registrationRowCount();

} // namespace FlashMod
} // namespace Interface
