#include "operations/diagnostics/DiagnosticModule.h"

#include "core/ModuleRegistration.h"
#include "core/SchemaRegistry.h"
#include "operations/diagnostics/DiagnosticModuleNames.h"
#include "operations/diagnostics/ReadPMSData.h"
#include "operations/diagnostics/WriteFailPhysicalDrive.h"
#include "operations/diagnostics/WriteRescanPhysicalDrives.h"
#include "operations/diagnostics/WriteSetPMSState.h"
#include "schema/ArrayController.h"
#include "schema/ArrayControllerVocabulary.h"
#include "schema/PhysicalDrive.h"
#include "schema/PhysicalDriveVocabulary.h"

namespace Interface {
namespace DiagnosticMod {

namespace {

namespace Ctl = Interface::StorageMod::ArrayController;
namespace Pd = Interface::StorageMod::PhysicalDrive;

using Core::bindOperationType;
using Core::operationCreatorOf;

struct RegistrationRow {
    // Binds the type name to its device class's operation list.
    void (*bindType)(const char* typeName);
    const char* typeName;
    const char* operationName;
    Common::shared_ptr<DeviceOperationCreatorBase> (*creator)();
};

// The pairs of the operations built so far, in registration order.
constexpr RegistrationRow Rows[] = {
    {&bindOperationType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
     ArrayController::OPERATION_WRITE_RESCAN_PHYSICAL_DEVICES, &operationCreatorOf<Operations::WriteRescanPhysicalDrives>},
    {&bindOperationType<Schema::PhysicalDrive>, Pd::ATTR_VALUE_TYPE_PHYSICAL_DRIVE,
     PhysicalDrive::OPERATION_WRITE_FAIL_PHYSICAL_DRIVE, &operationCreatorOf<Operations::WriteFailPhysicalDrive>},
    {&bindOperationType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
     ArrayController::OPERATION_WRITE_SET_PMS_STATE, &operationCreatorOf<Operations::WriteSetPMSState>},
    {&bindOperationType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
     ArrayController::OPERATION_READ_PMS_DATA, &operationCreatorOf<Operations::ReadPMSData>},
};

} // namespace

void InitializeModule()
{
    static bool sModuleInitialized = false;
    if (sModuleInitialized)
        return;
    sModuleInitialized = true;

    for (const RegistrationRow& row : Rows) {
        row.bindType(row.typeName);
        RegisterOperation(row.typeName, row.creator(), false);
    }
}

} // namespace DiagnosticMod
} // namespace Interface
