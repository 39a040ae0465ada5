// One PHY of the adapter through the SasRequestPhyInfo FIB: its counters
// read (and reset after the read when asked), or cleared.
#include "fsaapi/smart/FsaSasPhyInfo.h"

#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/base/fib/FsaFib.h"
#include "fsaapi/handles/fib/FsaFibTransport.h"

#include <cstddef>
#include <cstring>

namespace {

enum : uint32_t {
    PHY_REQUEST_INDEX = 0,
    PHY_REQUEST_OPTIONS = 16,
    PHY_REQUEST_SIZE = 20,
    PHY_ANSWER_STATUS = 0,
    PHY_ANSWER_RECORD = 64,
};
// The record's bytes that keep only the high nibble of the answer's.
constexpr std::size_t PHY_RECORD_NIBBLE_A = FSA_SAS_PHY_INFO::FirstNibble;
constexpr std::size_t PHY_RECORD_NIBBLE_B = FSA_SAS_PHY_INFO::AttachedDeviceType;
constexpr uint32_t PHY_OPTION_RESET_AFTER_READ = 1u << 0;
constexpr uint32_t PHY_OPTION_CLEAR = 1u << 1;

// Sends the request for PHY `phy` with `options`; the answer lies in `fib`.
FSA_STATUS sendPhyRequest(FSAAPI_CONTEXT* context, uint32_t phy, uint32_t options, _FIB& fib)
{
    FsaFibPrepare(fib.bytes, FSA_FIB_SIZE, SasRequestPhyInfo, PHY_REQUEST_SIZE);
    FsaByteWriter out = FsaFibPayload(fib.bytes, FSA_FIB_SIZE);
    out.u32(PHY_REQUEST_INDEX, phy);
    out.u32(PHY_REQUEST_OPTIONS, options);
    return FsaInternalSendReceiveFib(context, fib.bytes, 0, FSA_FIB_SIZE);
}

} // namespace

FSA_STATUS FsaGetAdapterSasPhyInfo(FSA_HANDLE handle, uint32_t phy, FSA_SAS_PHY_INFO* record, int withReset)
{
    return FsaApiCall("FsaGetAdapterSasPhyInfo", handle, FsaCallNeeds{}, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (record == nullptr)
            return FSA_STS_BAD_PARAMETER;
        std::memset(record, 0, sizeof *record);
        _FIB fib;
        const FSA_STATUS sent = sendPhyRequest(context, phy, withReset == 1 ? PHY_OPTION_RESET_AFTER_READ : 0, fib);
        if (sent != FSA_STS_SUCCESS)
            return sent;
        FsaFibAnswer(fib.bytes, FSA_FIB_SIZE).copy(PHY_ANSWER_RECORD, record->bytes, sizeof record->bytes);
        record->bytes[PHY_RECORD_NIBBLE_A] = static_cast<uint8_t>(record->bytes[PHY_RECORD_NIBBLE_A] >> 4);
        record->bytes[PHY_RECORD_NIBBLE_B] = static_cast<uint8_t>(record->bytes[PHY_RECORD_NIBBLE_B] >> 4);
        return FSA_STS_SUCCESS;
    });
}

FSA_STATUS FsaClearAdapterSasPhyInfo(FSA_HANDLE handle, uint32_t phy)
{
    return FsaApiCall("FsaClearAdapterSasPhyInfo", handle, FsaCallNeeds{}, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        _FIB fib;
        const FSA_STATUS sent = sendPhyRequest(context, phy, PHY_OPTION_CLEAR, fib);
        if (sent == FSA_STS_SUCCESS && FsaFibAnswer(fib.bytes, FSA_FIB_SIZE).u32(PHY_ANSWER_STATUS) != 0)
            return FSA_STS_SAS_PHY_CLEAR_REFUSED;
        return sent;
    });
}
