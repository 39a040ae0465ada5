// The diagnostic module started and one of its operations enabled on the
// array controller type for a test's length, as a front end enables it by
// name; the type's operation list is put back when the test ends.
#pragma once

#include "core/devicemodel/Device.h"
#include "core/devicemodel/OperationRegistry.h"
#include "operations/diagnostics/module/DiagnosticModule.h"
#include "schema/controllers/ArrayController.h"

namespace DiagnosticTest {

class EnabledControllerOperation {
public:
    explicit EnabledControllerOperation(const char* name) : m_saved(operations())
    {
        Interface::DiagnosticMod::InitializeModule();
        Core::Device::RegisterOperation("ATTR_VALUE_TYPE_ARRAY_CONTROLLER", name);
    }
    ~EnabledControllerOperation() { operations() = m_saved; }
    EnabledControllerOperation(const EnabledControllerOperation&) = delete;
    EnabledControllerOperation& operator=(const EnabledControllerOperation&) = delete;

private:
    static Core::OperationList& operations() { return DeviceOperationRegistry<Schema::ArrayController>::sm_operations; }

    Core::OperationList m_saved;
};

} // namespace DiagnosticTest
