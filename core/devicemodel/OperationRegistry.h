// Operations are held per device class, not per device: every device of a
// class shares its class's one list of enabled operations.
// DeviceOperationRegistry<T> gives class T that list and exposes it through
// Core::OperationRegistry, so code holding any device can walk the
// operations of the device's class.
#pragma once

#include <string>

#include "common/containers/SharedPtr.h"
#include "core/devicemodel/OperationList.h"
#include "core/devicemodel/SchemaRegistry.h"

namespace Core {

class OperationRegistry {
public:
    virtual OperationList::const_iterator beginRegisteredOperation() const = 0;
    virtual OperationList::const_iterator endRegisteredOperation() const = 0;
    // Appends the operation; no duplicate test.
    virtual void RegisterOperation(Common::shared_ptr<DeviceOperation> operation) = 0;
    virtual ~OperationRegistry() = default;
};

} // namespace Core

// Each device class derives from the registry of itself (for example
// Schema::ModRoot from DeviceOperationRegistry<Schema::ModRoot>).
template <class T>
class DeviceOperationRegistry : public Core::OperationRegistry {
public:
    // What device classes use: no effect.
    DeviceOperationRegistry() = default;
    // What a module's initialisation uses: registers the type name (the
    // type's "ATTR_NAME_TYPE" value) with T's operation list.
    explicit DeviceOperationRegistry(const std::string& typeName) { RegisterSchema(typeName, &sm_operations); }
    ~DeviceOperationRegistry() override = default;

    Core::OperationList::const_iterator beginRegisteredOperation() const override { return sm_operations.begin(); }
    Core::OperationList::const_iterator endRegisteredOperation() const override { return sm_operations.end(); }
    void RegisterOperation(Common::shared_ptr<Core::DeviceOperation> operation) override
    {
        sm_operations.push_back(operation);
    }

    // The operations enabled for T; filled at start-up, read afterwards.
    static Core::OperationList sm_operations;
};

template <class T>
Core::OperationList DeviceOperationRegistry<T>::sm_operations;
