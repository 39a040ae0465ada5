// The fields both QorIo conversions of a logical-device record fill alike:
// address, name, block size, state flags, size, creation data, task and
// power-management words, and the container flags the record's bits give.
#pragma once

#include "fsaapi/base/fib/FsaBytes.h"
#include "fsaapi/logical/info/FsaContainerInfo.h"

#include <cstdint>

class FSAAPI_CONTEXT;

// Fills the shared fields of `info` from the 432-byte record `record`.
// `containerFlags` gets every bit except 0x100, which the caller decides.
void CtFillFromQorIoRecord(FSAAPI_CONTEXT* context, const FsaByteReader& record, FSA_CONTAINER_INFO_EXTND* info);

// The adapter's first serial word.
uint32_t CtAdapterSerial(const FSAAPI_CONTEXT* context);

// The address {container number of `handle`, `handle`, `serial`}.
tag_FSA_CONTAINER CtContainerOfHandle(FSAAPI_CONTEXT* context, uint32_t handle, uint32_t serial);
