#include "operations/diagnostics/DiagnosticModule.h"

#include "core/DeviceOperationCreator.h"
#include "core/OperationRegistry.h"
#include "core/SchemaRegistry.h"
#include "operations/diagnostics/DiagnosticModuleNames.h"
#include "operations/diagnostics/WriteFailPhysicalDrive.h"
#include "operations/diagnostics/WriteRescanPhysicalDrives.h"
#include "schema/ArrayController.h"
#include "schema/ArrayControllerVocabulary.h"
#include "schema/PhysicalDrive.h"
#include "schema/PhysicalDriveVocabulary.h"

namespace Interface {
namespace DiagnosticMod {

namespace {

namespace Ctl = Interface::StorageMod::ArrayController;
namespace Pd = Interface::StorageMod::PhysicalDrive;

// A temporary registry of class T binds the type name to T's operation
// list, unless the name is bound already.
template <class T>
void bindType(const char* typeName)
{
    DeviceOperationRegistry<T> registry(typeName);
}

template <class Op>
Common::shared_ptr<DeviceOperationCreatorBase> creatorOf()
{
    return Common::shared_ptr<DeviceOperationCreatorBase>(new DeviceOperationCreator<Op>());
}

struct RegistrationRow {
    // Binds the type name to its device class's operation list.
    void (*bindType)(const char* typeName);
    const char* typeName;
    const char* operationName;
    Common::shared_ptr<DeviceOperationCreatorBase> (*creator)();
};

// The pairs of the operations built so far, in registration order.
constexpr RegistrationRow Rows[] = {
    {&bindType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
     ArrayController::OPERATION_WRITE_RESCAN_PHYSICAL_DEVICES, &creatorOf<Operations::WriteRescanPhysicalDrives>},
    {&bindType<Schema::PhysicalDrive>, Pd::ATTR_VALUE_TYPE_PHYSICAL_DRIVE,
     PhysicalDrive::OPERATION_WRITE_FAIL_PHYSICAL_DRIVE, &creatorOf<Operations::WriteFailPhysicalDrive>},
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
