// The driver's event channels of one adapter: opening a channel, taking the
// next adapter-initiated FIB (AIF) from it, and closing it while a get may
// still wait on it.
#pragma once

#include "fsaapi/base/fib/FsaFib.h"

#include <cstdint>

class FSAAPI_CONTEXT;
struct FAUX_AIF_CHANNEL;

// The driver's event-channel ioctls.
constexpr unsigned long FSACTL_OPEN_GET_ADAPTER_FIB = StructureLayouts::AacLayout::OpenGetAdapterFib;
constexpr unsigned long FSACTL_GET_NEXT_ADAPTER_FIB = StructureLayouts::AacLayout::GetNextAdapterFib;
constexpr unsigned long FSACTL_CLOSE_GET_ADAPTER_FIB = StructureLayouts::AacLayout::CloseGetAdapterFib;

// Results of faos_GetAIF.
enum : int {
    AIF_GET_RECEIVED = 0,   // an AIF was copied
    AIF_GET_EMPTY = 1,      // none queued (a get that does not wait)
    AIF_GET_CLOSED = 2,     // closed under the get, or dropped by the driver
    AIF_GET_NOT_IN_USE = 3, // the entry holds no channel
};

// Opens a driver channel in the first free entry of the adapter's record.
// Throws 66 for a remote context and 479 when the driver refuses, or when
// all three entries are in use.
FAUX_AIF_CHANNEL* faos_OpenAIFReceiveChannel(FSAAPI_CONTEXT* context);
// Closes the channel, first releasing a get in progress; the entry is free
// afterwards. Throws 479 when the driver's close fails.
void faos_CloseAIFReceiveChannel(FSAAPI_CONTEXT* context, FAUX_AIF_CHANNEL* entry);
// Takes the next AIF into the 512-byte `fib`. A waiting get (wait 1) polls
// the driver about every 100 ms until an AIF comes or the channel closes.
int faos_GetAIF(FSAAPI_CONTEXT* context, FAUX_AIF_CHANNEL* entry, int wait, _FIB* fib);
