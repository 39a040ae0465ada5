#include "operations/discovery/module/StorageModule.h"

#include "core/devicemodel/SchemaRegistry.h"
#include "operations/discovery/module/StorageModuleNames.h"
#include "operations/discovery/module/StorageModuleTypes.h"
#include "transport/commands/SCSIStatus.h"
#include "common/records/ScsiStatusAndSenseKeys.h"

#include <map>
#include <string>

namespace Interface {
namespace StorageMod {

namespace {

using StructureLayouts::ScsiStatus::CheckCondition;
using StructureLayouts::SenseKey::IllegalRequest;
constexpr unsigned char InvalidFieldInCdb = 0x24;
constexpr unsigned char InvalidFieldInParameterList = 0x26;

bool g_initialized = false;

// The creators by the name of the operation each makes, the first in list
// order for a name that several make: each creator makes one operation to
// be named, instead of one for every registration row it is compared with.
using CreatorsByName = std::map<std::string, Common::shared_ptr<DeviceOperationCreatorBase>, std::less<>>;

CreatorsByName creatorsByName(const OperationCreatorList& creators)
{
    CreatorsByName named;
    for (const auto& creator : creators)
        if (creator)
            named.emplace(creator->createOperationPtr()->name(), creator);
    return named;
}

} // namespace

void InitializeModule(const OperationCreatorList& creators)
{
    if (g_initialized)
        return;
    g_initialized = true;

    OperationCreatorList available = discoveryCreators();
    for (const auto& creator : creators)
        available.push_back(creator);

    const CreatorsByName named = creatorsByName(available);
    const RegistrationRow* rows = registrationRows();
    for (std::size_t i = 0; i < registrationRowCount(); ++i) {
        const RegistrationRow& row = rows[i];
        if (Core::OperationList* operations = operationListOfType(row.typeName))
            RegisterSchema(row.typeName, operations);
        const auto creator = named.find(row.operationName);
        if (creator != named.end())
            RegisterOperation(row.typeName, creator->second, row.automatic);
    }

    SCSIStatus::AddStatusDescription(SCSIStatus::CheckConditionCommandStatus, CheckCondition, IllegalRequest,
                                     InvalidFieldInCdb, SCSIStatus::Any,
                                     Registration::ATTR_VALUE_STATUS_INVALID_FIELD_IN_CDB);
    SCSIStatus::AddStatusDescription(SCSIStatus::CheckConditionCommandStatus, CheckCondition, IllegalRequest,
                                     InvalidFieldInParameterList, SCSIStatus::Any,
                                     Registration::ATTR_VALUE_STATUS_INVALID_FIELD_IN_PARAMETER_LIST);
}

} // namespace StorageMod
} // namespace Interface
