// Checks that the device operations run on their arguments before they
// build a request: the channel mode of the devices named, firmware jobs on
// a drive and the kind of a device.
//
// A failed check raises its FSA_STATUS (the API's internal failure), so the
// calling API function stops at the first failed check.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaThrowMode.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstdint>

class FSAAPI_CONTEXT;

// The kind of bus a channel is, as the context's per-bus table m_busMode
// holds it (filled at open).
typedef uint32_t FSAAPI_CHANNEL_MODE;
enum : FSAAPI_CHANNEL_MODE {
    FSA_CHANNEL_MODE_NONE = 0,     // no such bus
    FSA_CHANNEL_MODE_SCSI = 1,     // a bus of drives
    FSA_CHANNEL_MODE_EXPANDER = 2, // the expander bus
};

// The channel mode of `bus`; a bus beyond the table has none.
FSAAPI_CHANNEL_MODE PCK_ChannelModeOf(const FSAAPI_CONTEXT* context, uint32_t bus);

// The kinds PCK_ScsiDeviceIs tests, as bits.
enum : uint32_t {
    PCK_DEVICE_HAS_TASK = 1u << 0, // a firmware job runs on the device
};

// Every one of the `count` devices lies on a bus below the adapter's bus
// count whose channel mode is `mode`; a count of 0 passes. Raises 7 for a
// missing context or array (before the count is looked at), 36 for a bus
// out of range, 28 for a device on a bus of another mode. Returns 1.
FSA_STATUS PCK_ValidateChannelMode(const FSAAPI_CONTEXT* context, FSAAPI_CHANNEL_MODE mode,
                                   const FSA_STORAGE_DEVICE* devices, uint32_t count);

// 1 when one of the `kinds` applies to device `deviceHandle` (with `mode`
// 0 that raises 270 instead), 0 when none does.
int PCK_ScsiDeviceIs(FSAAPI_CONTEXT* context, uint32_t deviceHandle, uint32_t kinds, FSA_THROW_MODE mode);
