// The fills that recur in event details: a logical drive's address, a
// storage device's address and an expanded event's SCSI address, each
// written at a byte offset of the details through the bounded writer.
#pragma once

#include "fsaapi/base/fib/FsaBytes.h"

#include <cstddef>
#include <cstdint>

class FSAAPI_CONTEXT;

// The serial number every address of `context`'s adapter carries.
uint32_t EventAdapterSerial(const FSAAPI_CONTEXT* context);

// The 12-byte address of logical drive `number` at byte `at`.
void FillContainerAddress(FsaByteWriter& out, size_t at, FSAAPI_CONTEXT* context, uint32_t number);
// The 52-byte address of the device firmware `handle` names, at byte `at`.
void FillStorageDevice(FsaByteWriter& out, size_t at, const FSAAPI_CONTEXT* context, uint32_t handle);
// The 44-byte SCSI address at byte `at`.
void FillScsiDevice(FsaByteWriter& out, size_t at, uint32_t adapterSerial, uint32_t bus, uint32_t target,
                    uint32_t lun);

// value + 1 for a value below `count`, else 0: the firmware's small
// zero-based enumerations as the API's one-based ones.
inline uint32_t OneBasedBelow(uint32_t value, uint32_t count) { return value < count ? value + 1 : 0; }

// The first entry of a decoding table whose `key` member is `value`, or null.
template <typename Entry, size_t N>
const Entry* FindEventTableEntry(const Entry (&table)[N], uint32_t Entry::*key, uint32_t value)
{
    for (const Entry& entry : table)
        if (entry.*key == value)
            return &entry;
    return nullptr;
}
