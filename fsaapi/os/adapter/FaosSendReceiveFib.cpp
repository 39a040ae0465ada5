/*
 * Sends a FIB through an ioctl on the adapter's device node, using one buffer for request and
 * answer. The context call traces and notes the FIB, then passes it to the descriptor call, which
 * checks the size, fills in the header and picks the ioctl. The remaining entry points only return
 * a fixed status.
 */
#include "fsaapi/os/adapter/FaosSendReceiveFib.h"

#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/base/tracing/FsaApiFibDebugger.h"
#include "fsaapi/context/CtReadMemoKeeping.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/base/fib/FsaFib.h"
#include "fsaapi/context/FauxCommContext.h"
#include "platform/Kernel.h"

FSA_STATUS faux_SendFibOnDescriptor(int fd, void* fib, uint32_t size, uint32_t xferState)
{
    // Checked before the header is written, because a buffer shorter than the header would be
    // overrun by the writes below.
    if (fib == nullptr || size < FSA_FIB_HEADER_SIZE || size > FSA_LARGE_FIB_SIZE)
        return FSA_STS_BAD_PARAMETER;
    if (fd < 0)
        return FSA_STS_UX_IOCTL_FAILED;
    FsaByteWriter header(fib, size);
    // These fields are set on every send, so a reused buffer does not carry over their values from
    // an earlier exchange.
    header.u32(FIB_XFER_STATE, xferState);
    header.u8(FIB_STRUCT_TYPE, 1);
    header.u32(FIB_SENDER_DATA, 0);
    header.u16(FIB_SENDER_SIZE, static_cast<uint16_t>(size));
    const unsigned long request = size == FSA_FIB_SIZE ? FSACTL_SENDFIB : FSACTL_SEND_LARGE_FIB;
    if (Platform::current().ioctl(fd, request, fib) != 0)
        return FSA_STS_UX_IOCTL_FAILED;
    return FSA_STS_SUCCESS;
}

FSA_STATUS faos_SendReceiveFIB(FSAAPI_CONTEXT* context, void* fib, uint32_t size)
{
    if (context == nullptr || context->m_osComm == nullptr)
        return FSA_STS_UX_IOCTL_FAILED;
    FsaApiFibDebugger trace(fib, size);
    // Noted while the buffer still holds the request, before the answer replaces it.
    CtReadMemoNoteFib(context, fib, size);
    return faux_SendFibOnDescriptor(context->m_osComm->fd, fib, size, FIB_XFER_STATE_SEND);
}

FSA_STATUS faos_GetMaxPassthroughAndMaxFibSize(FSAAPI_CONTEXT* context)
{
    (void)context;
    FsaApiEntryExit trace("faos_GetMaxPassthroughMaxFibSize");
    return FSA_STS_NOT_SUPPORTED;
}

FSA_STATUS FsaInternalDeviceDriverCall(FSAAPI_CONTEXT* context, uint32_t code, const void* input, uint32_t inputLength,
                                       void* output, uint32_t outputLength, uint32_t* returnedLength)
{
    (void)context;
    (void)code;
    (void)input;
    (void)inputLength;
    (void)output;
    (void)outputLength;
    (void)returnedLength;
    return FSA_STS_NOT_AVAILABLE_ON_OS;
}
