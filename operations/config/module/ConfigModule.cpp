#include "operations/config/module/ConfigModule.h"

#include "core/devicemodel/SchemaRegistry.h"

#include <map>
#include <string>

namespace Interface {
namespace ConfigMod {

namespace {

// The handed-in creators by the name of the operation each makes; the
// first creator of a name wins.
std::map<std::string, Common::shared_ptr<DeviceOperationCreatorBase>, std::less<>> byName(const OperationCreatorList& creators)
{
    std::map<std::string, Common::shared_ptr<DeviceOperationCreatorBase>, std::less<>> named;
    for (const auto& creator : creators) {
        if (!creator)
            continue;
        const Common::shared_ptr<Core::DeviceOperation> operation = creator->createOperationPtr();
        if (operation)
            named.emplace(operation->name(), creator);
    }
    return named;
}

} // namespace

void InitializeModule(const OperationCreatorList& handedIn)
{
    static bool sModuleInitialized = false;
    if (sModuleInitialized)
        return;
    sModuleInitialized = true;

    const auto named = byName(handedIn);
    const RegistrationRow* rows = registrationRows();
    for (std::size_t i = 0; i < registrationRowCount(); ++i) {
        const RegistrationRow& row = rows[i];
        row.bindType(row.typeName);
        Common::shared_ptr<DeviceOperationCreatorBase> creator;
        if (row.creator != nullptr) {
            creator = row.creator();
        } else {
            const auto found = named.find(row.operationName);
            if (found != named.end())
                creator = found->second;
        }
        if (creator)
            RegisterOperation(row.typeName, creator, false);
    }
}

} // namespace ConfigMod
} // namespace Interface
