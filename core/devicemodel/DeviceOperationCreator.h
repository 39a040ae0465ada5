// Operation factories, one per operation class, registered by name so that
// an operation can be enabled for a device type by its name alone. Creators
// must be cheap: every name comparison in the registry makes and drops one
// operation.
#pragma once

#include "common/containers/SharedPtr.h"
#include "core/devicemodel/DeviceOperation.h"

class DeviceOperationCreatorBase {
public:
    virtual ~DeviceOperationCreatorBase() = default;
    // A new operation on every call.
    virtual Common::shared_ptr<Core::DeviceOperation> createOperationPtr() = 0;
};

template <class Op>
class DeviceOperationCreator : public DeviceOperationCreatorBase {
public:
    Common::shared_ptr<Core::DeviceOperation> createOperationPtr() override
    {
        return Common::shared_ptr<Core::DeviceOperation>(new Op());
    }
};
