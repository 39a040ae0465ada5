// The SMART state of a drive: read from the drive's entry in the
// configuration snapshot on adapters that describe themselves that way, and
// asked of the drive with device control requests (two readings of its
// failure-prediction mode page and its device status) on older adapters.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstddef>
#include <cstdint>

struct FSA_SMART_DATA {
    uint32_t smartValid;        // 1 when SMART data is present, else 0
    FSA_STORAGE_DEVICE device;  // the drive
    uint32_t smartStatus;       // 4-bit status
    uint32_t smartBit3;         // bits 3, 0 and 7 of the flag byte
    uint32_t smartBit0;
    uint32_t smartBit7;
    uint32_t smartValueA;
    uint32_t smartValueB;
    uint32_t smartValueC;
    uint32_t smartBit2;         // bit 2 of the flag byte
    uint32_t secondStatus;      // 1 when the second reading's status is non-zero
    uint32_t secondBit3;        // bits of the second reading's flag byte
    uint32_t secondBit0;
    uint32_t secondBit7;
    uint32_t secondValueSet;    // the second reading's byte 17 is non-zero
    uint32_t secondValueSet2;   // the second reading's byte 13 is non-zero
    uint32_t secondBit2;
};
static_assert(offsetof(FSA_SMART_DATA, smartStatus) == 56, "status follows the drive address");
static_assert(sizeof(FSA_SMART_DATA) == 116, "SMART record is 116 bytes");

// The SMART state of the drive at `device` (`next` 0: the address must lie
// on a bus of channel mode 1), or of the drive after it over the drives on
// buses of channel mode 1 (`next` non-zero; the first for a null address).
// A drive without SMART data reports 1 with `smartValid` 0; 10 when there
// is no such drive.
FSA_STATUS FsaGetSmartDeviceInfo(FSA_HANDLE handle, int next, const FSA_STORAGE_DEVICE* device, FSA_SMART_DATA* data);

// One step over every bus: from the snapshot when the adapter keeps one,
// else by asking the drive. A null address without `next` gives 7.
FSA_STATUS FsaApiInternalGetSmartDeviceInfo(FSA_HANDLE handle, int next, const FSA_STORAGE_DEVICE* device,
                                            FSA_SMART_DATA* data);

// The snapshot form: 10 when the snapshot has no such entry.
FSA_STATUS FsaNewApiInternalGetSmartDeviceInfo(FSA_HANDLE handle, int next, const FSA_STORAGE_DEVICE* device,
                                               FSA_SMART_DATA* data);
