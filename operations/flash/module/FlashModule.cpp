#include "operations/flash/module/FlashModule.h"

#include "core/devicemodel/SchemaRegistry.h"
#include "operations/flash/module/FlashModVocabulary.h"
#include "transport/commands/SCSIStatus.h"
#include "common/records/ScsiStatusAndSenseKeys.h"

namespace Interface {
namespace FlashMod {

namespace {

bool sModuleInitialized = false;

void registerRow(const RegistrationRow& row)
{
    row.bindType(row.typeName);
    if (row.creator != nullptr)
        RegisterOperation(row.typeName, row.creator(), false);
}

} // namespace

bool FlashModInitFunction()
{
    if (sModuleInitialized)
        return false;
    sModuleInitialized = true;
    // A command refused with CHECK CONDITION, ILLEGAL REQUEST, ASC 2Ch and
    // any qualifier: the controller refused the image.
    SCSIStatus::AddStatusDescription(SCSIStatus::CheckConditionCommandStatus,
                                     StructureLayouts::ScsiStatus::CheckCondition,
                                     StructureLayouts::SenseKey::IllegalRequest, 0x2C, SCSIStatus::Any,
                                     OperationReturn::ATTR_VALUE_STATUS_DEVICE_FLASH_ERROR);
    return true;
}

void InitializeModule()
{
    if (!FlashModInitFunction())
        return;
    const RegistrationRow* rows = registrationRows();
    for (std::size_t i = 0; i < registrationRowCount(); ++i)
        registerRow(rows[i]);
}

void InitializeModule2()
{
    if (!FlashModInitFunction())
        return;
    // The table's first row: the controller firmware flash.
    registerRow(registrationRows()[0]);
}

} // namespace FlashMod
} // namespace Interface
