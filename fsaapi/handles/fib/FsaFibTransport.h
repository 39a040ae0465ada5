// The one internal send routine every FIB passes through, the public raw
// pass-through, and the large-transfer exchange that carries data of any
// length in 2048-byte FIBs with a CRC-32 per chunk.
#pragma once

#include "fsaapi/base/fib/FsaFib.h"
#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstdint>

class FSAAPI_CONTEXT;

// Exchanges the FIB of `size` bytes (512 or 2048); a failure is thrown
// instead of returned when `throwOnError` is non-zero.
FSA_STATUS FsaInternalSendReceiveFib(FSAAPI_CONTEXT* context, void* fib, int throwOnError, uint32_t size);

// The raw pass-through of a caller-built 512-byte FIB.
FSA_STATUS FsaSendReceiveFib(FSA_HANDLE handle, _FIB* fib);

// Sends `length` bytes (at least 1) as chunks of request `requestCode` and
// copies up to `*answerLength` bytes of the last answer into `answer`.
FSA_STATUS FsaInternalSendReceiveFibWithLargeTransfer(FSAAPI_CONTEXT* context, uint32_t requestCode, const void* data,
                                                      uint32_t length, void* answer, uint32_t* answerLength);

// Data bytes carried by one large-transfer chunk.
constexpr uint32_t FSA_LARGE_TRANSFER_CHUNK = 1996;

// The reflected CRC-32 (polynomial 0xEDB88320) of the bytes from `first` to
// `last` inclusive, from `initial` and without final inversion.
uint32_t FsaInternalComputeCrc32(const unsigned char* first, const unsigned char* last, uint32_t initial);
