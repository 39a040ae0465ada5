// The preserved-cache logical drive of a firmware-API controller, made from
// one entry of the controller's preserved-cache list; clearing discards
// the drive's preserved cache on a read-write handle held for the call.
#pragma once

#include "RaidModel/Interface/records/logical/PreservedLogicalDrive.h"

#include <cstdint>

class QorAdapter;

// One 16-byte entry of the firmware's preserved-cache list.
struct _FSA_PRESERVED_CACHE_INFO_ENTRIES_V1 {
    uint16_t logicalDriveNumber;
    uint16_t percentage;
    uint32_t pageCount;
    uint64_t word;
};
static_assert(sizeof(_FSA_PRESERVED_CACHE_INFO_ENTRIES_V1) == 16, "a preserved-cache entry is 16 bytes");

// An entry read from its 16 bytes as the list holds them.
_FSA_PRESERVED_CACHE_INFO_ENTRIES_V1 preservedCacheEntry(const uint8_t (&bytes)[16]);

class QorPreservedLogicalDrive : public PreservedLogicalDrive {
public:
    QorPreservedLogicalDrive(_FSA_PRESERVED_CACHE_INFO_ENTRIES_V1 entry, QorAdapter* adapter);
    ~QorPreservedLogicalDrive() override;

    bool isInstanceOf(const char* name) const override;
    const char* typeName() const override;
    const char* serializedName() const override;

    // Discards the cache of the drive's number: 0; -6 without a read-write
    // handle; -5 with the status of a refused request.
    Ret clearPreservedLogicalDriveCache() override;

    QorAdapter* getQorAdapter() const { return controller; }

private:
    QorAdapter* controller = nullptr;
};
