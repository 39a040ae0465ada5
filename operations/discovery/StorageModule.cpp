/*
 * Fills the operation registry once, driven by the registration rows. For each row it looks up the
 * type's operation list and a creator with the row's operation name, then registers what it finds.
 * Afterwards it adds the status texts for two kinds of refused command.
 */
#include "operations/discovery/StorageModule.h"

#include "core/SchemaRegistry.h"
#include "operations/discovery/StorageModuleNames.h"
#include "operations/discovery/StorageModuleTypes.h"
#include "transport/SCSIStatus.h"

namespace Interface {
namespace StorageMod {

namespace {

// Command status of a command the controller refused with sense data.
constexpr unsigned short CheckConditionCommandStatus = 0x00FF;
// Status, sense key and additional sense codes as the SCSI standard numbers them. Code 0x24 blames
// a field of the command block, 0x26 a field of the parameter data sent with it.
constexpr unsigned char CheckCondition = 2;
constexpr unsigned char IllegalRequest = 5;
constexpr unsigned char InvalidFieldInCdb = 0x24;
constexpr unsigned char InvalidFieldInParameterList = 0x26;

bool g_initialized = false;

// The first creator, in list order, whose operation carries `name`.
Common::shared_ptr<DeviceOperationCreatorBase> creatorNamed(const OperationCreatorList& creators,
                                                             const std::string& name)
{
    // The name is known only to an operation, so one is made for the comparison and dropped again.
    // Empty creators are skipped.
    for (const auto& creator : creators)
        if (creator && creator->createOperationPtr()->name() == name)
            return creator;
    return Common::shared_ptr<DeviceOperationCreatorBase>();
}

} // namespace

// Only the first call has an effect: creators passed in a later call are ignored.
void InitializeModule(const OperationCreatorList& creators)
{
    if (g_initialized)
        return;
    // Set before the work starts, so a call made from within the registration returns at once.
    g_initialized = true;

    // This layer's creators go first and so take precedence when names are equal.
    OperationCreatorList available = discoveryCreators();
    for (const auto& creator : creators)
        available.push_back(creator);

    const RegistrationRow* rows = registrationRows();
    for (std::size_t i = 0; i < registrationRowCount(); ++i) {
        const RegistrationRow& row = rows[i];
        // Runs for each row, so a type with several rows is handed over repeatedly, with the same
        // list each time. A type without a list skips this step, but its operation is still
        // registered below.
        if (Core::OperationList* operations = operationListOfType(row.typeName))
            RegisterSchema(row.typeName, operations);
        Common::shared_ptr<DeviceOperationCreatorBase> creator = creatorNamed(available, row.operationName);
        if (creator)
            RegisterOperation(row.typeName, creator, row.automatic);
    }

    SCSIStatus::AddStatusDescription(CheckConditionCommandStatus, CheckCondition, IllegalRequest, InvalidFieldInCdb,
                                     SCSIStatus::Any, Registration::ATTR_VALUE_STATUS_INVALID_FIELD_IN_CDB);
    SCSIStatus::AddStatusDescription(CheckConditionCommandStatus, CheckCondition, IllegalRequest,
                                     InvalidFieldInParameterList, SCSIStatus::Any,
                                     Registration::ATTR_VALUE_STATUS_INVALID_FIELD_IN_PARAMETER_LIST);
}

} // namespace StorageMod
} // namespace Interface
