#include "fsaapi/adapter/FsaAdapterQueries.h"

#include "fsaapi/adapter/FsaGeneralInformation.h"
#include "fsaapi/ctrequests/adapter/CtAdapterRequests.h"
#include "fsaapi/ctrequests/adapter/CtConfigRequests.h"
#include "fsaapi/ctrequests/exchange/CtSendReceiveFib.h"
#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/base/fib/FsaFib.h"

#include <algorithm>
#include <cstring>

namespace {

// Words 0 to 3 of entry `k` of a container-options answer to `first`.
void takeEntry(const FsaByteReader& answer, unsigned k, uint32_t* record, unsigned first)
{
    for (unsigned w = 0; w < 4; ++w)
        record[first + w] = answer.u32(36 * k + 4 * w);
}

// Copies the kept RAID 6 fields of `from` into `to`.
void copyRaid6Fields(const unsigned char* from, unsigned char* to)
{
    const FsaByteReader in(from, FSA_RAID6_OPTIONS_SIZE);
    FsaByteWriter out(to, FSA_RAID6_OPTIONS_SIZE);
    for (uint32_t offset : {RAID6_WORD_A, RAID6_WORD_B, RAID6_ENTRY_COUNT, RAID6_FLAGS})
        out.u32(offset, in.u32(offset));
    // An answer may announce more entries than it has room for: the first 32 are taken.
    const uint32_t count = std::min(in.u32(RAID6_ENTRY_COUNT), FSA_RAID6_MAX_ENTRIES);
    const bool extra = (in.u32(RAID6_FLAGS) & 1u) != 0;
    for (uint32_t i = 0; i < count; ++i) {
        out.u32(RAID6_ENTRIES + 4 * i, in.u32(RAID6_ENTRIES + 4 * i));
        if (extra)
            out.u32(RAID6_EXTRA_ENTRIES + 4 * i, in.u32(RAID6_EXTRA_ENTRIES + 4 * i));
    }
}

} // namespace

int FsaIsAdapterPaused(FSAAPI_CONTEXT* context)
{
    FsaApiEntryExit trace("FsaIsAdapterPaused");
    _FIB fib;
    FsaSendInformationFib(context, IsAdapterPaused, 4, fib.bytes, 1);
    return FsaFibAnswer(fib.bytes, FSA_FIB_SIZE).u8(0) != 0 ? 1 : 0;
}

FSA_STATUS FsaIsAdapterPaused(FSA_HANDLE handle, int* paused)
{
    return FsaApiCall("FsaIsAdapterPaused", handle, FsaCallNeedsOf(FsaCallKind::Read, false), [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (paused == nullptr)
            return FSA_STS_BAD_PARAMETER;
        *paused = FsaIsAdapterPaused(context);
        return FSA_STS_SUCCESS;
    });
}

FSA_STATUS FsaIsAdapterPausedEx(FSA_HANDLE handle, int* paused)
{
    return FsaApiCall("FsaIsAdapterPausedEx", handle, FsaCallNeedsOf(FsaCallKind::Read, false), [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (paused == nullptr)
            return FSA_STS_BAD_PARAMETER;
        int answer = 0;
        const uint32_t count = std::min(context->m_handleTableCount, FSAAPI_CONTEXT::HandleTableCapacity);
        for (uint32_t i = 0; i < count; ++i) {
            const FSA_STATUS status = FsaIsAdapterPaused(context->m_handleTable[i].handle, &answer);
            if (status != FSA_STS_SUCCESS)
                return status;
            if (answer != 0)
                break;
        }
        *paused = answer;
        return FSA_STS_SUCCESS;
    });
}

FSA_STATUS FsaGetAdapterOemId(FSAAPI_CONTEXT* context, uint32_t* oemId)
{
    FsaApiEntryExit trace("FsaGetAdapterOemId");
    return FsaApiBoundary([&]() -> FSA_STATUS {
        CT_GetOemId(context, oemId);
        return FSA_STS_SUCCESS;
    });
}

FSA_STATUS FsaGetAdapterOemId(FSA_HANDLE handle, uint32_t* oemId)
{
    return FsaApiCall("FsaGetAdapterOemId", handle, FsaCallNeeds{}, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        CT_GetOemId(context, oemId);
        return FSA_STS_SUCCESS;
    });
}

FSA_STATUS FsaGetContainerOptions(FSA_HANDLE handle, uint32_t (*options)[FSA_CONTAINER_OPTIONS_WORDS])
{
    return FsaApiCall("FsaGetContainerOptions", handle, FsaCallNeeds{}, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (options == nullptr)
            return FSA_STS_BAD_PARAMETER;
        uint32_t* record = *options;
        unsigned char answer[CT_CONTAINER_PARAMETERS_SIZE] = {};
        uint32_t status = 0;
        FSA_STATUS result = CT_ReadContainerOptions(context, answer, &status, 0);
        if (result == FSA_STS_SUCCESS) {
            const FsaByteReader in(answer, sizeof answer);
            const unsigned places[8] = {0, 8, 4, 12, 48, 56, 52, 60}; // E0..E7
            for (unsigned k = 0; k < 8; ++k)
                takeEntry(in, k, record, places[k]);
        }
        if (FsaBit(context->m_generalInfo.fsaSupportedOptions2, FSA_OPT2_EXTENDED_OPTIONS)) {
            unsigned char extended[CT_CONTAINER_PARAMETERS_500_SIZE];
            result = CT_ContainerParams500(context, extended);
            if (result == FSA_STS_SUCCESS) {
                const FsaByteReader in(extended, sizeof extended);
                const unsigned places[6] = {16, 20, 24, 64, 68, 72}; // X0..X5
                for (unsigned k = 0; k < 6; ++k)
                    takeEntry(in, k, record, places[k]);
            }
        }
        return result;
    });
}

FSA_STATUS FsaApiInternalGetRaid6Options(FSAAPI_CONTEXT* context, FSA_RAID6_OPTIONS* record)
{
    FsaApiEntryExit trace("FsaApiInternalGetRaid6Options");
    if (context == nullptr || record == nullptr)
        return FSA_STS_BAD_PARAMETER;
    return FsaApiBoundary([&]() -> FSA_STATUS {
        unsigned char answer[FSA_RAID6_OPTIONS_SIZE] = {};
        uint32_t status = 0;
        const FSA_STATUS sent = CT_SendReceiveFIB(context, CT_GET_RAID6_OPTIONS_500, &status, nullptr, nullptr, nullptr, 0,
                                                  answer, sizeof answer, 0, VM_ContainerConfig);
        if (sent != FSA_STS_SUCCESS)
            return sent;
        copyRaid6Fields(answer, record->bytes);
        return FSA_STS_SUCCESS;
    });
}

FSA_STATUS FsaGetRaid6Options(FSA_HANDLE handle, FSA_RAID6_OPTIONS* record)
{
    if (record == nullptr)
        return FSA_STS_BAD_PARAMETER;
    return FsaApiCall("FsaGetRaid6Options", handle, FsaCallNeeds{}, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        copyRaid6Fields(context->m_raid6Options, record->bytes);
        return FSA_STS_SUCCESS;
    });
}
