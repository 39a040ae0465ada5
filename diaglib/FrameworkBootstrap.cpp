#include "diaglib/FrameworkBootstrap.h"

#include "RaidModel/Implementation/Qor/system/framework/QorStorageModuleCreators.h"
#include "core/devicemodel/Device.h"
#include "core/entry/ModuleInitialization.h"
#include "operations/diagnostics/module/CommandModule.h"
#include "operations/diagnostics/module/DiagnosticModule.h"
#include "operations/discovery/module/StorageModule.h"

namespace KVXCOMMON {

namespace {

void enable(const OperationPair* pairs, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        Core::Device::RegisterOperation(pairs[i].typeName, pairs[i].operationName);
}

} // namespace

void InitBaseModules()
{
    static bool isInitialized = false;
    if (isInitialized)
        return;
    isInitialized = true;
    Interface::KAVUMod::InitializeModule(false, false);
    Interface::CommandMod::InitializeModule(false);
}

void InitStorageModules()
{
    static bool isInitialized = false;
    if (isInitialized)
        return;
    isInitialized = true;
    InitBaseModules();
    // The storage module's table names operations of the layers above it:
    // the same creators the back end hands in, so that whichever front end
    // starts the module first, it offers the same operations.
    Interface::StorageMod::InitializeModule(storageModuleCreators());
}

void InitDiagnosticsModules()
{
    static bool isInitialized = false;
    if (isInitialized)
        return;
    isInitialized = true;
    InitBaseModules();
    Interface::DiagnosticMod::InitializeModule();
}

void RegisterStorageOperations()
{
    static bool isRegistered = false;
    if (isRegistered)
        return;
    isRegistered = true;
    InitStorageModules();
    enable(storageOperationPairs(), storageOperationPairCount());
}

void RegisterDiagnosticsOperations()
{
    static bool isRegistered = false;
    if (isRegistered)
        return;
    isRegistered = true;
    InitDiagnosticsModules();
    enable(diagnosticsOperationPairs(), diagnosticsOperationPairCount());
}

void RegisterOfflineStorageOperations()
{
    InitStorageModules();
    enable(offlineStorageOperationPairs(), offlineStorageOperationPairCount());
}

} // namespace KVXCOMMON
