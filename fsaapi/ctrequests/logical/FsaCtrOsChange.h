// The calls through which the logical-drive operations keep the operating
// system's view of a logical drive in step: before a drive is changed or
// removed its disk is prepared, afterwards the change or removal is
// completed, and a new or changed drive is exposed to the kernel.
//
// Each call has a context form and a handle form of the same name; the
// handle form looks the context up (9 for an unknown handle) and runs the
// context form. Neither takes the API mutex nor checks the open mode or the
// pause: they run inside logical-drive calls that already hold the frame.
// A status the OS layer throws is returned.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"
#include "fsaapi/os/container/FaosContainerOs.h"

#include <cstdint>

class FSAAPI_CONTEXT;

// The removal could not be prepared: the OS layer gave no record.
constexpr FSA_STATUS FSA_STS_NO_REMOVAL_RECORD = 399;

// `*isBoot` receives whether logical drive `ctr` holds the system's boot
// device (7 when `isBoot` is null).
FSA_STATUS FsaCtrIsSystemBootDevice(FSAAPI_CONTEXT* context, uint32_t ctr, int* isBoot);

// `*record` is set to none, then to the OS layer's change record (7 when
// `record` is null).
FSA_STATUS FsaPrepareCtrForChange(FSAAPI_CONTEXT* context, uint32_t ctr, FAOS_CTR_CHANGE_BASE** record);
FSA_STATUS FsaPrepareCtrForChange(FSA_HANDLE handle, uint32_t ctr, FAOS_CTR_CHANGE_BASE** record);

// Completes the change prepared for `ctr` (`failed` non-zero when the
// change failed).
FSA_STATUS FsaCtrChangeComplete(FSAAPI_CONTEXT* context, uint32_t ctr, int failed, FAOS_CTR_CHANGE_BASE* record);
FSA_STATUS FsaCtrChangeComplete(FSA_HANDLE handle, uint32_t ctr, int failed, FAOS_CTR_CHANGE_BASE* record);

// Makes the drive's disk appear, unless the adapter exposes its drives
// itself (then nothing is done).
FSA_STATUS FsaExposeCtrToOs(FSAAPI_CONTEXT* context, uint32_t ctr, int flag);
FSA_STATUS FsaExposeCtrToOs(FSA_HANDLE handle, uint32_t ctr, int flag);

// `*record` is set to none, then to the OS layer's removal record; 1 with
// no record when no host driver presents the drive; 399 when the OS layer
// gives none; the OS layer's status (a disk still open) otherwise. The
// record stays none after a failure (7 when `record` is null).
FSA_STATUS FsaPrepareCtrForRemoval(FSAAPI_CONTEXT* context, uint32_t ctr, int permanent, int force,
                                   FAOS_CTR_REMOVE_BASE** record);
FSA_STATUS FsaPrepareCtrForRemoval(FSA_HANDLE handle, uint32_t ctr, int permanent, int force,
                                   FAOS_CTR_REMOVE_BASE** record);

// Completes the removal prepared for `ctr`; `record` is consumed (deleted)
// on every path. The handle form only frees the record when no host driver
// presents the drive.
FSA_STATUS FsaCtrRemovalComplete(FSAAPI_CONTEXT* context, uint32_t ctr, int failed, FAOS_CTR_REMOVE_BASE* record);
FSA_STATUS FsaCtrRemovalComplete(FSA_HANDLE handle, uint32_t ctr, int failed, FAOS_CTR_REMOVE_BASE* record);
