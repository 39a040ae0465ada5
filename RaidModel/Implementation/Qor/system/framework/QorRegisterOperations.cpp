// Start-up of the framework modules the back end relies on, and the
// enabling of the framework operations it uses.
#include "RaidModel/Implementation/Qor/system/framework/QorConfigModuleCreators.h"
#include "RaidModel/Implementation/Qor/system/framework/QorOperationPairs.h"
#include "RaidModel/Implementation/Qor/system/framework/QorStorageModuleCreators.h"
#include "RaidModel/Implementation/Qor/system/QorSystem.h"

#include "core/devicemodel/Device.h"
#include "core/entry/ModuleInitialization.h"
#include "operations/config/module/ConfigModule.h"
#include "operations/flash/module/FlashModule.h"
#include "operations/diagnostics/module/CommandModule.h"
#include "operations/diagnostics/module/DiagnosticModule.h"

void QorSystem::RegisterOperations()
{
    // Each module starts once per process; later calls return at once.
    Interface::KAVUMod::InitializeModule(false, false);
    Interface::StorageMod::InitializeModule(storageModuleCreators());
    Interface::FlashMod::InitializeModule();
    Interface::ConfigMod::InitializeModule(configModuleCreators());
    Interface::DiagnosticMod::InitializeModule();
    Interface::CommandMod::InitializeModule(false);

    const QorOperationPair* pairs = backEndOperationPairs();
    for (std::size_t i = 0; i < backEndOperationPairCount(); ++i)
        Core::Device::RegisterOperation(pairs[i].typeName, pairs[i].operationName);
}
