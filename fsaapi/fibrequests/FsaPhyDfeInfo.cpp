#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/fibrequests/FsaDedicatedFib.h"
#include "fsaapi/fibrequests/FsaFibRequests.h"

#include <limits>

namespace {

enum : uint32_t {
    LINK_SAS = 1,
    LINK_PCIE = 2,
};
constexpr uint8_t DFE_VERSION = 1;

// The equalizer readings of lane or phy `number` on a link of `link` kind.
FSA_STATUS readDfe(FSAAPI_CONTEXT* context, uint32_t link, uint32_t number, FSA_PHY_DFE_INFO* record)
{
    // The number travels in one byte; a larger one names no lane or phy.
    if (record == nullptr || number > std::numeric_limits<uint8_t>::max())
        return FSA_STS_BAD_PARAMETER;
    FsaDedicatedFib fib(EqualizerInfoRequest);
    FsaByteWriter out = fib.request();
    out.u8(1, static_cast<uint8_t>(number));
    out.u32(4, link);
    out.u32(8, 1);
    fib.exchange(context);

    const FsaByteReader answer = fib.answer();
    const uint32_t status = answer.u32(12);
    if (status == 3)
        return FSA_STS_BAD_PARAMETER;
    if (status != 0)
        return FSA_STS_FAILURE;
    if (answer.u8(0) != DFE_VERSION)
        return FSA_STS_EQUALIZER_BAD_VERSION;
    record->validity = 1;
    record->number = answer.u8(1);
    record->answerWord = answer.u32(8);
    answer.copy(16, record->readings, sizeof record->readings);
    record->firstTrailer = answer.u32(112);
    record->secondTrailer = answer.u32(116);
    return FSA_STS_SUCCESS;
}

} // namespace

FSA_STATUS FsaGetPhyPCIDfeInfo(FSA_HANDLE handle, uint32_t lane, FSA_PHY_DFE_INFO* record)
{
    return FsaApiCall("FsaGetPhyPCIDfeInfo", handle, FsaCallNeeds{},
                      [&](FSAAPI_CONTEXT* context) { return readDfe(context, LINK_PCIE, lane, record); });
}

FSA_STATUS FsaGetPhySASDfeInfo(FSA_HANDLE handle, uint32_t phy, FSA_PHY_DFE_INFO* record)
{
    return FsaApiCall("FsaGetPhySASDfeInfo", handle, FsaCallNeeds{},
                      [&](FSAAPI_CONTEXT* context) { return readDfe(context, LINK_SAS, phy, record); });
}
