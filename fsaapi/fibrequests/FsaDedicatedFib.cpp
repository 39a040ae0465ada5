#include "fsaapi/fibrequests/FsaDedicatedFib.h"

#include "fsaapi/handles/fib/FsaFibTransport.h"

FsaDedicatedFib::FsaDedicatedFib(uint16_t command, uint16_t payloadSize) : command_(command), payloadSize_(payloadSize)
{
    reset();
}

void FsaDedicatedFib::reset() { FsaFibPrepare(fib_.bytes, FSA_FIB_SIZE, command_, payloadSize_); }

void FsaDedicatedFib::setSenderSize(uint16_t size) { FsaByteWriter(fib_.bytes, FSA_FIB_SIZE).u16(FIB_SENDER_SIZE, size); }

void FsaDedicatedFib::exchange(FSAAPI_CONTEXT* context) { FsaInternalSendReceiveFib(context, fib_.bytes, 1, FSA_FIB_SIZE); }
