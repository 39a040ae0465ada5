#include "fsaapi/base/fib/FsaFib.h"

void FsaFibPrepare(void* fib, uint32_t size, uint16_t command, uint16_t payloadSize)
{
    FsaByteWriter header(fib, size);
    header.clear(0, size);
    header.u32(FIB_XFER_STATE, FIB_XFER_STATE_REQUEST);
    header.u16(FIB_COMMAND, command);
    header.u8(FIB_STRUCT_TYPE, 1);
    header.u16(FIB_SIZE, payloadSize);
}
