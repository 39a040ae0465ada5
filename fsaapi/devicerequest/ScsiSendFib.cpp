#include "fsaapi/devicerequest/ScsiSendFib.h"

#include "fsaapi/ctrequests/exchange/CtReadMemo.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/base/fib/FsaFib.h"
#include "fsaapi/handles/fib/FsaFibTransport.h"

#include <cstring>
#include <memory>
#include <string.h>

namespace {

enum : uint32_t {
    CONTROL_VM_COMMAND = 0,
    CONTROL_OBJECT_KIND = 4,
    CONTROL_SCSI_METHOD = 8,
    CONTROL_HANDLE = 12,
    CONTROL_COMMAND = 16,
    CONTROL_DATA = 20,
};

constexpr FSA_STATUS FSA_STS_CONTROL_DATA_TOO_LONG = 71;
constexpr FSA_STATUS FSA_STS_FLASH_REFUSED = 745;
constexpr FSA_STATUS FSA_STS_CONTROL_10012 = 659;
constexpr FSA_STATUS FSA_STS_CONTROL_10017 = 706;

FSA_STATUS mapIoctlStatus(uint32_t status, uint32_t command, const FsaByteReader& answer)
{
    switch (status) {
    case 0:
        return FSA_STS_SUCCESS;
    case 5:
        // The flash answers its requests with an I/O error: 9 in the
        // answer's first word is its refusal of the image, any other word
        // a request carried out.
        if (command == FlashNewCode)
            return answer.u32(CONTROL_DATA) == 9 ? FSA_STS_FLASH_REFUSED : FSA_STS_SUCCESS;
        return FSA_STS_DYN_PROPS_FAILED;
    case 17:
        return FSA_STS_VALUE_ALREADY_SET;
    case 22:
        return FSA_STS_BAD_PARAMETER;
    case 10001:
        return FSA_STS_INVALID_HANDLE;
    case 10004:
        return FSA_STS_NOT_SUPPORTED;
    case 10012:
        return FSA_STS_CONTROL_10012;
    case 10017:
        return FSA_STS_CONTROL_10017;
    default:
        return FSA_STS_DYN_PROPS_FAILED;
    }
}

// A control request's FIB. Task requests may carry a password (an ATA
// password, a secure erase's text): the block is zeroed when it goes, on
// every way out of the request, sent or not (a clearing the compiler may
// not drop).
struct WipedFib {
    WipedFib() : fib(new _FIB()) {}
    ~WipedFib() { explicit_bzero(fib->bytes, sizeof fib->bytes); }
    WipedFib(const WipedFib&) = delete;
    WipedFib& operator=(const WipedFib&) = delete;
    const std::unique_ptr<_FIB> fib;
};

FSA_STATUS controlRequest(FSAAPI_CONTEXT* context, uint32_t handle, uint32_t command, void* data, uint32_t length)
{
    if (length > FSA_SCSI_MAX_CONTROL_DATA)
        return FSA_STS_CONTROL_DATA_TOO_LONG;
    if (length != 0 && data == nullptr)
        return FSA_STS_BAD_PARAMETER;
    const WipedFib request;
    _FIB& fib = *request.fib;
    FsaFibPrepare(fib.bytes, FSA_FIB_SIZE, ContainerCommand, static_cast<uint16_t>(length + CONTROL_DATA));
    FsaByteWriter out = FsaFibPayload(fib.bytes, FSA_FIB_SIZE);
    out.u32(CONTROL_VM_COMMAND, VM_Ioctl);
    out.u32(CONTROL_OBJECT_KIND, FSA_SCSI_OBJECT_KIND);
    out.u32(CONTROL_SCSI_METHOD, context->m_scsiMethod);
    out.u32(CONTROL_HANDLE, handle);
    out.u32(CONTROL_COMMAND, command);
    out.copy(CONTROL_DATA, data, length);
    FSA_STATUS sent = FsaInternalSendReceiveFib(context, fib.bytes, 0, FSA_FIB_SIZE);
    if (sent != FSA_STS_SUCCESS)
        sent = FsaInternalSendReceiveFib(context, fib.bytes, 0, FSA_FIB_SIZE);
    if (sent != FSA_STS_SUCCESS)
        return sent;
    const FsaByteReader answer = FsaFibAnswer(fib.bytes, FSA_FIB_SIZE);
    answer.copy(CONTROL_DATA, data, length);
    return mapIoctlStatus(answer.u32(CONTROL_VM_COMMAND), command, answer);
}

} // namespace

FSA_STATUS SCSI_sendfib(FSAAPI_CONTEXT* context, uint32_t handle, uint32_t command, void* data, uint32_t length,
                        int throwOnError)
{
    FsaApiEntryExit trace("SCSI_sendfib");
    if (context == nullptr)
        return FsaReturnOrThrow(FSA_STS_BAD_PARAMETER, throwOnError);
    return FsaReturnOrThrow(controlRequest(context, handle, command, data, length), throwOnError);
}

FSA_STATUS SCSI_GetBusInfo(FSAAPI_CONTEXT* context, EnhancedGetBusInfo_CSS* record)
{
    FsaApiEntryExit trace("SCSI_GetBusInfo");
    if (context == nullptr || record == nullptr)
        return FSA_STS_BAD_PARAMETER;
    std::memset(record->bytes, 0, sizeof record->bytes);
    // The buses are asked at the open and again by the channel listing.
    const FSA_STATUS enhanced =
        CtRememberedAdapterControlRead(context, 0, EnhancedGetBusInfo, record->bytes, ENHANCED_BUS_INFO_SIZE, [&]() {
            return SCSI_sendfib(context, 0, EnhancedGetBusInfo, record->bytes, ENHANCED_BUS_INFO_SIZE, 0);
        });
    if (enhanced != FSA_STS_DYN_PROPS_FAILED)
        return enhanced;
    std::memset(record->bytes, 0, sizeof record->bytes);
    const FSA_STATUS older = SCSI_sendfib(context, 0, GetBusInfo, record->bytes, OLD_BUS_INFO_SIZE, 0);
    FsaByteWriter(record->bytes, sizeof record->bytes).u32(BUS_INFO_VERSION, 0);
    return older;
}

bool SCSI_GetBusInfoIsSupported(const EnhancedGetBusInfo_CSS* record, uint32_t offset)
{
    if (record == nullptr)
        return false;
    const uint32_t version = FsaByteReader(record->bytes, sizeof record->bytes).u32(BUS_INFO_VERSION);
    return offset < 32 || (offset <= 36 && version > 1) || (offset < 77 && version > 2);
}

FSA_STATUS SCSI_GetDeviceProbeInfo(FSAAPI_CONTEXT* context, uint32_t handle, EnhancedGetDeviceProbeInfo_CSS* record)
{
    FsaApiEntryExit trace("SCSI_GetDeviceProbeInfo");
    if (context == nullptr || record == nullptr)
        return FSA_STS_BAD_PARAMETER;
    std::memset(record->bytes, 0, sizeof record->bytes);
    // A listing asks each drive's probe information from more than one
    // call: the answer is kept while the configuration stands.
    const FSA_STATUS enhanced =
        CtRememberedControlRead(context, handle, EnhancedGetDeviceProbeInfo, record->bytes, ENHANCED_PROBE_INFO_SIZE,
                                [&]() {
                                    return SCSI_sendfib(context, handle, EnhancedGetDeviceProbeInfo, record->bytes,
                                                        ENHANCED_PROBE_INFO_SIZE, 0);
                                });
    if (enhanced != FSA_STS_DYN_PROPS_FAILED)
        return enhanced;
    std::memset(record->bytes, 0, sizeof record->bytes);
    const FSA_STATUS older = SCSI_sendfib(context, handle, GetDeviceProbeInfo, record->bytes, OLD_PROBE_INFO_SIZE, 0);
    FsaByteWriter(record->bytes, sizeof record->bytes).u32(PROBE_VERSION, 0);
    return older == FSA_STS_DYN_PROPS_FAILED ? FSA_STS_DEVICE_NOT_FOUND : older;
}

bool SCSI_GetDeviceProbeInfoIsSupported(const EnhancedGetDeviceProbeInfo_CSS* record, uint32_t offset)
{
    if (record == nullptr)
        return false;
    const uint32_t version = FsaByteReader(record->bytes, sizeof record->bytes).u32(PROBE_VERSION);
    return offset < 108 || (offset <= 120 && version > 1);
}
