// The controller's slice number of a drive, from the drive's device handle:
// asked of the firmware, or looked up in the configuration snapshot on
// adapters that describe themselves that way.
#pragma once

#include <cstdint>

class FSAAPI_CONTEXT;

enum : uint32_t {
    CT_GET_SLICE_FROM_DEVT = 154,
};

// The answer word at offset 20 that marks a pass-through (JBOD) slice.
constexpr uint32_t CT_SLICE_KIND_JBOD = 7;

// What the slice calls give for a drive without a slice.
constexpr int CT_NO_SLICE = -1;

// The slice of the drive `handle` names. A drive without a slice gives -1,
// or raises 12 when `mustExist` is non-zero; a failed request gives -1 or
// raises its status. `outFlag` (may be null) is set to 1 when the firmware
// reports the slice as a pass-through slice of this adapter, else 0.
// Adapters read through the configuration snapshot take the snapshot form.
int CT_GetSliceFromDriveHandle(FSAAPI_CONTEXT* context, int handle, int mustExist, int* outFlag);

// The snapshot form: the position of the first physical device of the
// configuration snapshot whose identifier is `handle`. None gives -1, or
// raises 12 when `mustExist` is non-zero; `outFlag` (may be null) is set to 0.
int CT_GetNewSliceFromDriveHandle(FSAAPI_CONTEXT* context, int handle, int mustExist, int* outFlag);

// The slice type of a slice holding a DOS partition.
constexpr uint32_t CT_SLICE_TYPE_DOS = 3;

// True when `slice` is a slice (not negative) whose type is a DOS partition.
bool SCSI_hasDosPartition(FSAAPI_CONTEXT* context, int slice);
