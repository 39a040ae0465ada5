// The configuration module's start-up: it declares every configuration
// operation on the device types it serves, so that a front end can enable
// exactly the (type, operation) pairs it uses with
// Core::Device::RegisterOperation. Nothing is enabled here and nothing runs
// by itself in a re-enumeration.
//
// The registration table is data in this layer. Rows whose operation class
// this layer builds carry their creator; rows of classes built in higher
// layers (the encryption operations) are served by creators the start-up
// code hands in, matched by operation name:
//
//     Interface::ConfigMod::OperationCreatorList creators;
//     creators.push_back(Interface::ConfigMod::creatorOf<Operations::WriteSetEncryptionLogin>());
//     Interface::ConfigMod::InitializeModule(creators);
//
// A row whose class is not built and whose name no handed-in creator
// carries registers nothing.
#pragma once

#include "common/containers/List.h"
#include "common/containers/SharedPtr.h"
#include "core/devicemodel/DeviceOperationCreator.h"
#include "core/devicemodel/ModuleRegistration.h"

#include <cstddef>

namespace Interface {
namespace ConfigMod {

using OperationCreatorList = Common::list<Common::shared_ptr<DeviceOperationCreatorBase>>;

// A creator of default-constructed operations of class Op.
using Core::creatorOf;

// Registers the table on the first call of the process (on the main thread,
// after the framework and storage modules, before discovery); every later
// call returns at once and uses no creator handed to it.
void InitializeModule(const OperationCreatorList& handedIn = OperationCreatorList());

// The namespace word of an operation's name constant.
enum class ConstantWord { ArrayController, Array, LogicalDrive, PhysicalDrive, ModRoot, SEP, TapeDrive, Port, Literal };

struct RegistrationRow {
    // Binds the type name to its device class's operation list.
    void (*bindType)(const char* typeName);
    const char* typeName;
    const char* operationName;
    ConstantWord word;
    // Null when this layer does not build the class.
    Common::shared_ptr<DeviceOperationCreatorBase> (*creator)();
};

// The 120 rows in registration order.
const RegistrationRow* registrationRows();
std::size_t registrationRowCount();

} // namespace ConfigMod
} // namespace Interface
