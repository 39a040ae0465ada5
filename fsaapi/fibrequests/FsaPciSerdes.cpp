#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/fibrequests/FsaDedicatedFib.h"
#include "fsaapi/fibrequests/FsaFibRequests.h"

namespace {

enum : uint32_t {
    SERDES_GET = 1,
    SERDES_SET = 2,
};
constexpr uint8_t SERDES_VERSION = 1;

// Sends the SerDes request of `record` and checks the answer's status and
// echoes; the answer is left in `fib`.
FSA_STATUS exchangeSerdes(FSAAPI_CONTEXT* context, FsaDedicatedFib& fib, const FSA_PCI_SERDES_INFO& record,
                          uint32_t operation)
{
    FsaByteWriter out = fib.request();
    if (operation == SERDES_SET) {
        out.u8(0, record.version);
        out.u64(16, record.value);
    }
    out.u8(1, record.laneSelector);
    out.u32(4, operation);
    out.u32(8, record.subCommand);
    fib.exchange(context);

    const FsaByteReader answer = fib.answer();
    switch (answer.u32(12)) {
    case 0:
        break;
    case 3:
        return FSA_STS_BAD_PARAMETER;
    case 5:
        return FSA_STS_SERDES_REFUSED;
    default:
        return FSA_STS_FAILURE;
    }
    if (answer.u32(8) != record.subCommand)
        return FSA_STS_SERDES_WRONG_SUBCOMMAND;
    if (answer.u8(1) != record.laneSelector)
        return FSA_STS_SERDES_WRONG_SELECTOR;
    return FSA_STS_SUCCESS;
}

} // namespace

FSA_STATUS FsaSetPCISerdesInfo(FSA_HANDLE handle, const FSA_PCI_SERDES_INFO* record)
{
    FsaCallNeeds needs;
    needs.kind = FsaCallKind::Write;
    return FsaApiCall("FsaSetPCISerdesInfo", handle, needs, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (record == nullptr)
            return FSA_STS_BAD_PARAMETER;
        FsaDedicatedFib fib(PciSerdesRequest);
        return exchangeSerdes(context, fib, *record, SERDES_SET);
    });
}

FSA_STATUS FsaGetPCISerdesInfo(FSA_HANDLE handle, FSA_PCI_SERDES_INFO* record)
{
    return FsaApiCall("FsaGetPCISerdesInfo", handle, FsaCallNeeds{}, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (record == nullptr)
            return FSA_STS_BAD_PARAMETER;
        FsaDedicatedFib fib(PciSerdesRequest);
        const FSA_STATUS status = exchangeSerdes(context, fib, *record, SERDES_GET);
        if (status != FSA_STS_SUCCESS)
            return status;
        const FsaByteReader answer = fib.answer();
        if (answer.u8(0) != SERDES_VERSION)
            return FSA_STS_SERDES_BAD_VERSION;
        record->version = SERDES_VERSION;
        record->value = answer.u64(16);
        return FSA_STS_SUCCESS;
    });
}
