// The cached partitions of one drive at one place, as the dead-partition
// functions fail or clear them.
#pragma once

#include "fsaapi/devicehandles/ScsiDeviceHandle.h"
#include "fsaapi/partitions/FsaPartitionRecords.h"

#include <cstdint>
#include <vector>

class FSAAPI_CONTEXT;

// True when cache entry `element` is a partition on drive `deviceHandle`.
// No handle names no drive, though entries without a drive carry it too.
// Free stretches are not partitions, and an entry without a start sector
// names its drive by device handle only for a pass-through drive: the
// others carry a member logical drive's number there.
inline bool CtEntryOnDrive(const FSA_PARTITION_CACHE_ELEMENT& element, uint32_t deviceHandle)
{
    constexpr uint32_t passThroughType = 8;
    if (deviceHandle == FSA_NO_DEVICE_HANDLE || FsaPceKindIsFree(element.entryKind) ||
        element.partition.slice() != deviceHandle)
        return false;
    return element.entryKind != FSA_PCE_NO_START || element.partition.containerType() == passThroughType;
}

// The partitions of drive `deviceHandle` that start at `startSector` and are
// `sectorCount` sectors long, read from the refreshed cache under its
// mutex (CtEntryOnDrive). Raises 350 when one of them is locked
// (so nothing is changed), 14 when none matches.
std::vector<Partition> CtPartitionsAtPlace(FSAAPI_CONTEXT* context, uint32_t deviceHandle, uint64_t startSector,
                                           uint64_t sectorCount);

// The time the adapter is given to settle after partitions were failed.
constexpr uint32_t CT_SET_DEAD_SETTLE_MILLISECONDS = 5000;
