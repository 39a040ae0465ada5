// Migrating a logical drive to another layout while it stays online: the
// public call, its checks, and the request in its current (64-bit) and
// older forms. A mirror that becomes a volume is unmirrored or split, and a
// volume that becomes a mirror is mirrored, instead of migrated.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstdint>

enum : uint32_t {
    CT_GEN_MORPH = 109,
    CT_GEN_MORPH64 = 252,
};

constexpr uint32_t CT_GEN_MORPH64_SIZE = 156;
constexpr uint32_t CT_GEN_MORPH_SIZE = 152;
constexpr uint32_t CT_GEN_MORPH_MAX_DRIVES = 128;

enum : FSA_STATUS {
    FSA_STS_MORPH_STRIPE_NOT_ALLOWED = 577,
    FSA_STS_MORPH_REFUSED = 323,
};

class FSAAPI_CONTEXT;

// `targetType` is the FSA_CONTAINER_TYPE to migrate to; `stripeBytes` and
// `newSizeBytes` 0 keep the current ones; `blockSize` 0 means 512.
FSA_STATUS FsaMorphContainer(FSA_HANDLE handle, const tag_FSA_CONTAINER* container, uint32_t targetType,
                             uint32_t driveCount, const FSA_STORAGE_DEVICE* drives, uint32_t stripeBytes,
                             uint64_t newSizeBytes, int add, uint32_t blockSize);

// The checks of a migration, then its request. Raises every failure.
void CT_MorphContainer(FSAAPI_CONTEXT* context, const tag_FSA_CONTAINER& container, uint32_t targetType,
                       uint32_t driveCount, const FSA_STORAGE_DEVICE* drives, uint32_t stripeBytes,
                       uint64_t newSizeBytes, int add, uint32_t blockSize);
void CT_GenerateMorphContainerNew64(FSAAPI_CONTEXT* context, uint32_t container, uint32_t targetType,
                                    uint32_t driveCount, const FSA_STORAGE_DEVICE* drives, uint32_t stripeBytes,
                                    uint64_t newSizeBytes, int add, uint32_t blockSize);
void CT_GenerateMorphContainer(FSAAPI_CONTEXT* context, uint32_t container, uint32_t targetType, uint32_t driveCount,
                               const FSA_STORAGE_DEVICE* drives, uint32_t stripeBytes, uint64_t newSizeBytes, int add,
                               uint32_t blockSize);
