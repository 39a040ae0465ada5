// The two pieces every module's registration table is made of: binding a
// device type's name to its class's operation list, and the creator of an
// operation class.
#pragma once

#include "common/containers/SharedPtr.h"
#include "core/devicemodel/DeviceOperationCreator.h"
#include "core/devicemodel/OperationRegistry.h"

namespace Core {

// A temporary registry of class T binds the type name to T's operation
// list, unless the name is bound already.
template <class T>
void bindOperationType(const char* typeName)
{
    DeviceOperationRegistry<T> registry(typeName);
}

// A creator of default-constructed operations of class Op.
template <class Op>
Common::shared_ptr<DeviceOperationCreatorBase> creatorOf()
{
    return Common::shared_ptr<DeviceOperationCreatorBase>(new DeviceOperationCreator<Op>());
}

} // namespace Core
