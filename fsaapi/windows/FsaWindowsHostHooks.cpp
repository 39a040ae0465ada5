// Host services outside the disk layer: device-driver calls, remote
// administration, operating-system links, the benchmark filter driver,
// performance-monitor switches and the watchdog. None exists on this host.
#include "fsaapi/windows/FsaWindowsHooks.h"

namespace {

[[noreturn]] void notOnThisHost() { FsaThrow(FSA_STS_NOT_AVAILABLE_ON_OS); }

} // namespace

FSA_STATUS fant_DeviceDriverCall(FSAAPI_CONTEXT*, uint32_t, const void*, uint32_t, void*, uint32_t, uint32_t*)
{
    return FSA_STS_NOT_AVAILABLE_ON_OS;
}

void fant_InitForRemote(FSAAPI_CONTEXT*) { notOnThisHost(); }

void fant_DeleteForRemote(FSAAPI_CONTEXT*) { notOnThisHost(); }

FSA_STATUS faos_NTLinkForContainer(FSAAPI_CONTEXT*, FSA_NTLINK_OPERATION, tag_FSA_CONTAINER*, uint32_t, char*, int32_t,
                                   tagFSA_INTERNAL_NTLINK_OP)
{
    notOnThisHost();
}

FSA_STATUS NTV_lcl_GetBenchmarkState(FSAAPI_CONTEXT*, int32_t* state)
{
    if (state != nullptr)
        *state = 0;
    return FSA_STS_NOT_AVAILABLE_ON_OS;
}

FSA_STATUS NTV_lcl_SetBenchmarkState(FSAAPI_CONTEXT*, int32_t) { return FSA_STS_NOT_AVAILABLE_ON_OS; }

FSA_STATUS faos_UtilIsFSPerfMonEnabled(const wchar_t*, const wchar_t*, int32_t*) { notOnThisHost(); }

FSA_STATUS faos_UtilIsAdapPerfMonEnabled(const wchar_t*, const wchar_t*, int32_t*) { notOnThisHost(); }

FSA_STATUS faos_UtilSetFSPerfMonEnabled(const wchar_t*, const wchar_t*, int32_t) { notOnThisHost(); }

FSA_STATUS faos_UtilSetAdapPerfMonEnabled(const wchar_t*, const wchar_t*, int32_t) { notOnThisHost(); }

void SignalWatchDog() {}
