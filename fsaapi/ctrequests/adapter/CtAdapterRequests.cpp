/*
 * Reads configuration and status from the adapter into caller buffers. The container count and
 * both option reads go through CtRememberedAdapterConfigRead, while the miscellaneous status and
 * cache policy are sent directly with CT_SendReceiveFIB. Two results are kept apart throughout:
 * the CT status the adapter answers, and the FSA_STATUS that is returned or thrown.
 */
#include "fsaapi/ctrequests/adapter/CtAdapterRequests.h"

#include "fsaapi/ctrequests/exchange/CtReadMemo.h"
#include "fsaapi/ctrequests/exchange/CtSendReceiveFib.h"
#include "fsaapi/ctrequests/exchange/CtStatusMaps.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/context/FsaContext.h"

#include <cstring>

namespace {

// These are CT statuses, so success is not FSA_STS_SUCCESS (1) here; each request is compared with
// its own value.
constexpr uint32_t CT_STATUS_OPTIONS_OK = 192;
constexpr uint32_t CT_STATUS_MISC_OK = 205;

// One throwing container command with no parameters; the CT status.
uint32_t readInto(FSAAPI_CONTEXT* context, uint32_t subcommand, void* answer, uint32_t size)
{
    // Starts at a value that differs from both expected statuses, so a status left unset counts as
    // a failure.
    uint32_t status = 0;
    std::memset(answer, 0, size);
    CT_SendReceiveFIB(context, subcommand, &status, nullptr, nullptr, nullptr, 0, answer, size, 1, VM_ContainerConfig);
    return status;
}

} // namespace

uint32_t CT_GetContainerCount(FSAAPI_CONTEXT* context, uint32_t* p1, uint32_t* p2, uint32_t* r3, void* buffer,
                              uint32_t size)
{
    FsaApiEntryExit trace("CT_GetContainerCount");
    uint32_t status = 0;
    // A null buffer is passed with size 0 whatever size the caller gave. The CT status is returned
    // unjudged, so the caller has to check it.
    CtRememberedAdapterConfigRead(context, CT_GET_CONTAINER_COUNT, &status, p1, p2, buffer,
                                  buffer != nullptr ? size : 0, 1, r3);
    return status;
}

void CT_ContainerParams(FSAAPI_CONTEXT* context, unsigned char (&parameters)[CT_CONTAINER_PARAMETERS_SIZE])
{
    FsaApiEntryExit trace("CT_ContainerParams");
    uint32_t status = 0;
    // The last argument, 1, asks for failures to be thrown; the test that follows handles a
    // completed exchange whose CT status is not 192.
    CT_ReadContainerOptions(context, parameters, &status, 1);
    if (status != CT_STATUS_OPTIONS_OK)
        FsaThrow(FSA_STS_CONTAINER_OPTIONS_FAILED);
}

FSA_STATUS CT_ContainerParams500(FSAAPI_CONTEXT* context, unsigned char (&parameters)[CT_CONTAINER_PARAMETERS_500_SIZE])
{
    FsaApiEntryExit trace("CT_ContainerParams500");
    uint32_t status = 0;
    std::memset(parameters, 0, sizeof parameters);
    // Passes 0 for throwing, so the caller must check the returned FSA_STATUS. The CT status stays
    // local.
    return CtRememberedAdapterConfigRead(context, CT_CONTAINER_OPTIONS_500, &status, nullptr, nullptr, parameters,
                                         sizeof parameters, 0);
}

// Leaves the CT status for the caller to judge, as CT_ContainerParams does. The status pointer
// must not be null, since it is written before the request.
FSA_STATUS CT_ReadContainerOptions(FSAAPI_CONTEXT* context, unsigned char (&parameters)[CT_CONTAINER_PARAMETERS_SIZE],
                                   uint32_t* status, int throwOnError)
{
    std::memset(parameters, 0, sizeof parameters);
    *status = 0;
    return CtRememberedAdapterConfigRead(context, CT_CONTAINER_OPTIONS, status, nullptr, nullptr, parameters,
                                         sizeof parameters, throwOnError);
}

void CT_GetMiscStatus(FSAAPI_CONTEXT* context, unsigned char (&status)[CT_MISC_STATUS_SIZE])
{
    FsaApiEntryExit trace("CT_GetMiscStatus");
    // Relies on the general information having been read already; a record still zeroed selects
    // the older layout.
    const bool newLayout = FsaBit(context->m_generalInfo.fsaSupportedOptions2, FSA_OPT2_EXTENDED_OPTIONS);
    if (newLayout) {
        if (readInto(context, CT_GET_MISC_STATUS, status, sizeof status) != CT_STATUS_MISC_OK)
            FsaThrow(FSA_STS_MISC_STATUS_FAILED);
        return;
    }
    // The older 40-byte answer, widened: bytes 4 to 11 stay, 12 to 19 are
    // cleared, and the seven words from 12 move up by 8.
    unsigned char older[40];
    if (readInto(context, CT_GET_MISC_STATUS, older, sizeof older) != CT_STATUS_MISC_OK)
        FsaThrow(FSA_STS_MISC_STATUS_FAILED);
    std::memset(status, 0, sizeof status);
    std::memcpy(status, older, 12);
    // The word at byte 12 lands at 20 and the last one, at 36, lands at 44, so the copy ends
    // before byte 48. Bytes 12 to 19 keep the zeros from the memset.
    std::memcpy(status + 20, older + 12, 28);
}

void CT_GetControllerDeviceCachePolicy(FSAAPI_CONTEXT* context, uint32_t* first, uint32_t* second)
{
    FsaApiEntryExit trace("CT_GetControllerDeviceCachePolicy");
    uint32_t status = 0, flags = 0;
    CT_SendReceiveFIB(context, CT_GET_CONTROLLER_DEVICE_CACHE_POLICY, &status, &flags, nullptr, nullptr, 0, nullptr, 0, 1,
                      VM_ContainerConfig);
    // Runs before the outputs are written, so if it raises, the caller's words stay untouched.
    CtRaiseDeviceStatus(status, 0);
    // Bit 1 goes to first and bit 0 to second: flags 2 gives 1 and 0, flags 1 gives 0 and 1.
    // Either pointer may be null.
    if (first != nullptr)
        *first = (flags >> 1) & 1u;
    if (second != nullptr)
        *second = flags & 1u;
}
