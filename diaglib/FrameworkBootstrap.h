// The framework modules the library starts and the (device type,
// operation) pairs it enables. Each start and each list runs at most once
// per process; a pair already enabled by another front end, or one that no
// module declared, is skipped by the framework.
#pragma once

#include <cstddef>

namespace KVXCOMMON {

void InitBaseModules();
void InitStorageModules();
void InitDiagnosticsModules();
void RegisterStorageOperations();
void RegisterDiagnosticsOperations();
// Two further controller operations; no once-flag.
void RegisterOfflineStorageOperations();

// One (device type, operation) pair the library enables.
struct OperationPair {
    const char* typeName;
    const char* operationName;
};

// The three lists, in the order they are enabled.
const OperationPair* storageOperationPairs();
std::size_t storageOperationPairCount();
const OperationPair* diagnosticsOperationPairs();
std::size_t diagnosticsOperationPairCount();
const OperationPair* offlineStorageOperationPairs();
std::size_t offlineStorageOperationPairCount();

} // namespace KVXCOMMON
