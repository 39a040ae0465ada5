// The storage module's start-up: which device types it serves, which
// operations each type offers and which of them run by themselves in every
// re-enumeration. The registration table is data in this layer; many of its
// rows name operations of higher layers (the information reads, the policy
// writes, the device settings), which this layer cannot link. The start-up
// code therefore hands those layers' creators in:
//
//     Interface::StorageMod::OperationCreatorList creators;
//     creators.push_back(Interface::StorageMod::creatorOf<Operations::ReadArrayInfo>());
//     ...
//     Interface::StorageMod::InitializeModule(creators);
//
// Every row is registered in table order with the creator whose operation
// carries the row's name: this layer's own discoveries first, then the
// creators handed in. A row whose operation nobody supplies is left out;
// the rows that are registered keep their relative order, so each type's
// list begins with its automatic rows in table order.
#pragma once

#include "common/containers/List.h"
#include "common/containers/SharedPtr.h"
#include "core/devicemodel/DeviceOperationCreator.h"
#include "core/devicemodel/ModuleRegistration.h"

#include <cstddef>
#include <string>

namespace Interface {
namespace StorageMod {

using OperationCreatorList = Common::list<Common::shared_ptr<DeviceOperationCreatorBase>>;

// A creator of default-constructed operations of class Op.
using Core::creatorOf;

// Registers the module once per process: the first call walks the table,
// every later call returns at once (creators handed to it are not used).
// Call it on the main thread, after the framework core module and before
// any re-enumeration. Also adds the two status descriptions of invalid
// fields in a CDB and in a parameter list.
void InitializeModule(const OperationCreatorList& creators = OperationCreatorList());

// One row of the registration table.
struct RegistrationRow {
    const char* typeName;      // the device type's "ATTR_NAME_TYPE" value
    const char* operationName; // the operation's public name
    bool automatic;            // placed in the type's list at registration
};

// The 76 rows in registration order.
const RegistrationRow* registrationRows();
std::size_t registrationRowCount();

} // namespace StorageMod
} // namespace Interface
