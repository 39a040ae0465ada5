#include "operations/diagnostics/module/DiagnosticModule.h"

#include "core/devicemodel/ModuleRegistration.h"
#include "core/devicemodel/SchemaRegistry.h"
#include "operations/diagnostics/module/DiagnosticModuleNames.h"
#include "operations/diagnostics/data/ReadConfigurationData.h"
#include "operations/diagnostics/debuglog/ReadDebugLog.h"
#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"
#include "operations/diagnostics/performance/ReadPMSData.h"
#include "operations/diagnostics/data/ReadPhysicalDriveExtInfo.h"
#include "operations/diagnostics/data/ReadSEPInfo.h"
#include "operations/diagnostics/performance/ReadSSDCacheStats.h"
#include "operations/diagnostics/recovery/WriteFailPhysicalDrive.h"
#include "operations/diagnostics/recovery/WriteRecoverCacheModule.h"
#include "operations/diagnostics/recovery/WriteRefreshLogicalDrives.h"
#include "operations/diagnostics/recovery/WriteRescanPhysicalDrives.h"
#include "operations/diagnostics/performance/WriteSetPMSState.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/logical/ArrayVocabulary.h"
#include "schema/enclosures/DriveCageVocabulary.h"
#include "schema/enclosures/ExpanderVocabulary.h"
#include "schema/controllers/ExternalArrayControllerVocabulary.h"
#include "schema/controllers/HostBusAdapterVocabulary.h"
#include "schema/logical/LogicalDriveVocabulary.h"
#include "schema/drives/NonBrisnelPhysicalDriveVocabulary.h"
#include "schema/drives/PhysicalDriveVocabulary.h"
#include "schema/enclosures/SEPVocabulary.h"
#include "schema/enclosures/StorageEnclosureVocabulary.h"
#include "schema/drives/TapeDriveVocabulary.h"

namespace Interface {
namespace DiagnosticMod {

namespace {

namespace Arr = Interface::StorageMod::Array;
namespace Cage = Interface::StorageMod::DriveCage;
namespace Ctl = Interface::StorageMod::ArrayController;
namespace Enc = Interface::StorageMod::StorageEnclosure;
namespace Exp = Interface::StorageMod::Expander;
namespace Ext = Interface::StorageMod::ExternalArrayController;
namespace Hba = Interface::StorageMod::HostBusAdapter;
namespace Ld = Interface::StorageMod::LogicalDrive;
namespace Nbp = Interface::StorageMod::NonBrisnelPhysicalDrive;
namespace Pd = Interface::StorageMod::PhysicalDrive;
namespace Sep = Interface::StorageMod::SEP;
namespace Tape = Interface::StorageMod::TapeDrive;

using Core::bindOperationType;
using Core::creatorOf;

struct RegistrationRow {
    // Binds the type name to its device class's operation list.
    void (*bindType)(const char* typeName);
    const char* typeName;
    const char* operationName;
    Common::shared_ptr<DeviceOperationCreatorBase> (*creator)();
};

// The pairs of the operations built so far, in registration order.
constexpr RegistrationRow Rows[] = {
    {&bindOperationType<Schema::Array>, Arr::ATTR_VALUE_TYPE_ARRAY,
     ArrayController::OPERATION_READ_DEVICE_DIAGNOSTIC_INFO, &creatorOf<Operations::ReadDeviceDiagnosticInfo>},
    {&bindOperationType<Schema::Array>, Arr::ATTR_VALUE_TYPE_ARRAY,
     Array::OPERATION_WRITE_REFRESH_LOGICAL_DRIVES, &creatorOf<Operations::WriteRefreshLogicalDrives>},
    {&bindOperationType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
     ArrayController::OPERATION_READ_CONFIGURATION_DATA, &creatorOf<Operations::ReadConfigurationData>},
    {&bindOperationType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
     ArrayController::OPERATION_READ_DEVICE_DIAGNOSTIC_INFO, &creatorOf<Operations::ReadDeviceDiagnosticInfo>},
    {&bindOperationType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
     ArrayController::OPERATION_READ_PMS_DATA, &creatorOf<Operations::ReadPMSData>},
    {&bindOperationType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
     ArrayController::OPERATION_WRITE_RESCAN_PHYSICAL_DEVICES, &creatorOf<Operations::WriteRescanPhysicalDrives>},
    {&bindOperationType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
     ArrayController::OPERATION_READ_DEBUG_LOG, &creatorOf<Operations::ReadDebugLog>},
    {&bindOperationType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
     ArrayController::OPERATION_WRITE_RECOVER_CACHE_MODULE, &creatorOf<Operations::WriteRecoverCacheModule>},
    {&bindOperationType<Schema::ExternalArrayController>, Ext::ATTR_VALUE_TYPE_EXTERNAL_ARRAY_CONTROLLER,
     ArrayController::OPERATION_READ_DEVICE_DIAGNOSTIC_INFO, &creatorOf<Operations::ReadDeviceDiagnosticInfo>},
    {&bindOperationType<Schema::ArrayController>, Ctl::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
     ArrayController::OPERATION_WRITE_SET_PMS_STATE, &creatorOf<Operations::WriteSetPMSState>},
    {&bindOperationType<Schema::DriveCage>, Cage::ATTR_VALUE_TYPE_DRIVE_CAGE,
     ArrayController::OPERATION_READ_DEVICE_DIAGNOSTIC_INFO, &creatorOf<Operations::ReadDeviceDiagnosticInfo>},
    {&bindOperationType<Schema::Expander>, Exp::ATTR_VALUE_TYPE_EXPANDER,
     ArrayController::OPERATION_READ_DEVICE_DIAGNOSTIC_INFO, &creatorOf<Operations::ReadDeviceDiagnosticInfo>},
    {&bindOperationType<Schema::LogicalDrive>, Ld::ATTR_VALUE_TYPE_LOGICAL_DRIVE,
     ArrayController::OPERATION_READ_DEVICE_DIAGNOSTIC_INFO, &creatorOf<Operations::ReadDeviceDiagnosticInfo>},
    {&bindOperationType<Schema::LogicalDrive>, Ld::ATTR_VALUE_TYPE_LOGICAL_DRIVE,
     LogicalDrive::OPERATION_READ_SSD_CACHE_STATS, &creatorOf<Operations::ReadSSDCacheStats>},
    {&bindOperationType<Schema::PhysicalDrive>, Pd::ATTR_VALUE_TYPE_PHYSICAL_DRIVE,
     ArrayController::OPERATION_READ_DEVICE_DIAGNOSTIC_INFO, &creatorOf<Operations::ReadDeviceDiagnosticInfo>},
    {&bindOperationType<Schema::PhysicalDrive>, Pd::ATTR_VALUE_TYPE_PHYSICAL_DRIVE,
     PhysicalDrive::OPERATION_WRITE_FAIL_PHYSICAL_DRIVE, &creatorOf<Operations::WriteFailPhysicalDrive>},
    {&bindOperationType<Schema::PhysicalDrive>, Pd::ATTR_VALUE_TYPE_PHYSICAL_DRIVE,
     PhysicalDrive::OPERATION_READ_PHYSICAL_DRIVE_EXTRA_INFO, &creatorOf<Operations::ReadPhysicalDriveExtInfo>},
    {&bindOperationType<Schema::NonBrisnelPhysicalDrive>, Nbp::ATTR_VALUE_TYPE_NON_BRISNEL_PHYSICAL_DRIVE,
     ArrayController::OPERATION_READ_DEVICE_DIAGNOSTIC_INFO, &creatorOf<Operations::ReadDeviceDiagnosticInfo>},
    {&bindOperationType<Schema::NonBrisnelPhysicalDrive>, Nbp::ATTR_VALUE_TYPE_NON_BRISNEL_PHYSICAL_DRIVE,
     PhysicalDrive::OPERATION_READ_PHYSICAL_DRIVE_EXTRA_INFO, &creatorOf<Operations::ReadPhysicalDriveExtInfo>},
    {&bindOperationType<Schema::SEP>, Sep::ATTR_VALUE_TYPE_SEP,
     ArrayController::OPERATION_READ_DEVICE_DIAGNOSTIC_INFO, &creatorOf<Operations::ReadDeviceDiagnosticInfo>},
    {&bindOperationType<Schema::SEP>, Sep::ATTR_VALUE_TYPE_SEP,
     SEP::OPERATION_READ_SEP_INFO, &creatorOf<Operations::ReadSEPInfo>},
    {&bindOperationType<Schema::StorageEnclosure>, Enc::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE,
     ArrayController::OPERATION_READ_DEVICE_DIAGNOSTIC_INFO, &creatorOf<Operations::ReadDeviceDiagnosticInfo>},
    {&bindOperationType<Schema::HostBusAdapter>, Hba::ATTR_VALUE_TYPE_HBA,
     ArrayController::OPERATION_READ_DEVICE_DIAGNOSTIC_INFO, &creatorOf<Operations::ReadDeviceDiagnosticInfo>},
    {&bindOperationType<Schema::TapeDrive>, Tape::ATTR_VALUE_TYPE_TAPE_DRIVE,
     ArrayController::OPERATION_READ_DEVICE_DIAGNOSTIC_INFO, &creatorOf<Operations::ReadDeviceDiagnosticInfo>},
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
