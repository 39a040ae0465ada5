#include "fsaapi/handles/fib/FsaFibTransport.h"

#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/os/adapter/FaosSendReceiveFib.h"

FSA_STATUS FsaInternalSendReceiveFib(FSAAPI_CONTEXT* context, void* fib, int throwOnError, uint32_t size)
{
    FsaApiEntryExit trace("FsaInternalSendReceiveFib");
    return FsaReturnOrThrow(faos_SendReceiveFIB(context, fib, size), throwOnError);
}

FSA_STATUS FsaSendReceiveFib(FSA_HANDLE handle, _FIB* fib)
{
    FsaCallNeeds needs;
    needs.kind = FsaCallKind::RawFib;
    return FsaApiCall("FsaSendReceiveFib", handle, needs, [&](FSAAPI_CONTEXT* context) {
        if (fib == nullptr)
            return FSA_STS_BAD_PARAMETER;
        FsaInternalSendReceiveFib(context, fib->bytes, 1, FSA_FIB_SIZE);
        return FSA_STS_SUCCESS;
    });
}
