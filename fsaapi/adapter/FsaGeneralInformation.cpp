#include "fsaapi/adapter/FsaGeneralInformation.h"

#include "fsaapi/adapter/FsaAdapterType.h"
#include "fsaapi/ctrequests/adapter/CtAdapterRequests.h"
#include "fsaapi/ctrequests/exchange/CtReadMemo.h"
#include "fsaapi/ctrequests/exchange/CtSendReceiveFib.h"
#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/handles/fib/FsaFibTransport.h"
#include "fsaapi/handles/FsaHandleLookups.h"
#include "fsaapi/os/adapter/FaosSendReceiveFib.h"
#include "fsaapi/os/services/FaosServices.h"

#include <cstring>

namespace {

// The record handed out for a handle that names no open adapter.
void recordOfNoAdapter(FSA_GENERAL_INFO2& info)
{
    std::memset(&info, 0, sizeof info);
    info.apiRevision = FSA_REVISION{0, 4, 4, 7, 20538};
    info.osType = faos_GetOSType();
    info.fsaOem = FsaOemKindFromCode(faos_GetOEMWithNoContext());
    const char text[] = "No Information";
    for (size_t i = 0; i + 1 < sizeof text; ++i)
        info.adapterTypeText[i] = static_cast<wchar_t>(text[i]);
}

void refreshStaticPart(FSAAPI_CONTEXT* context)
{
    FSA_GENERAL_INFO2& info = context->m_generalInfo;
    _FIB fib;
    if (FsaBit(info.fsaSupportedOptions, FSA_OPT_SUPPLEMENT_INFO)) {
        const FSA_STATUS sent = FsaSendInformationFib(context, RequestSupplementAdapterInfo, 4, fib.bytes, 0);
        info.fsaSupportedOptions2 = 0;
        info.fsaMorphSupportMask = FSA_MORPH_MASK_DEFAULT;
        info.fsaFeatureFlags = 0;
        if (sent == FSA_STS_SUCCESS)
            FsaApplySupplementOptions(info, FsaFibAnswer(fib.bytes, FSA_FIB_SIZE));
    }
    FsaInternalReadEnvironmentInfo(context);
    FsaInternalReadMfgSerial(context);
    if (info.adapterSerial[0] == 0) {
        FsaSendInformationFib(context, RequestAdapterInfo, 4, fib.bytes, 0);
        const FsaByteReader adapter = FsaFibAnswer(fib.bytes, FSA_FIB_SIZE);
        info.fsaSupportedOptions2 &= ~(1u << FSA_OPT2_MFG_SERIAL);
        info.fsaLongSerialNum = 0;
        info.adapterSerial[0] = adapter.u32(68);
        info.adapterSerial[1] = adapter.u32(72);
    }
    info.fsaDeviceCachePolicy = 0;
    if (FsaBit(info.fsaSupportedOptions2, FSA_OPT2_DEVICE_CACHE_POLICY)) {
        try {
            uint32_t first = 0, second = 0;
            CT_GetControllerDeviceCachePolicy(context, &first, &second);
            info.fsaDeviceCachePolicy = (first != 0 ? 2u : 0u) | (second != 0 ? 1u : 0u);
        } catch (FSA_STATUS status) {
            // The policy stays cleared.
            FsaApiEntryExit trace("refreshStaticPart");
            trace.logToFileV("[throw] CT_GetControllerDeviceCachePolicy :%d", static_cast<int>(status));
        }
    }
}

void refreshDynamicPart(FSAAPI_CONTEXT* context)
{
    FSA_GENERAL_INFO2& info = context->m_generalInfo;
    if (FsaBit(info.fsaSupportedOptions2, FSA_OPT2_DYN_PROPS))
        SendGetDynamicAdapterPropertiesFib(context, context->m_dynAdapterProps);
    FsaApplyDynamicProperties(info, FsaByteReader(context->m_dynAdapterProps, sizeof context->m_dynAdapterProps),
                              context->m_driverSupportsJbod != 0);
}

} // namespace

FSA_STATUS FsaSendInformationFib(FSAAPI_CONTEXT* context, uint16_t command, uint16_t payloadSize, void* fib,
                                 int throwOnError)
{
    FsaFibPrepare(fib, FSA_FIB_SIZE, command, payloadSize);
    const auto send = [&]() { return FsaInternalSendReceiveFib(context, fib, throwOnError, FSA_FIB_SIZE); };
    // The adapter's information answers the same until something changes.
    if (payloadSize == 4)
        return CtRememberedInformationFib(context, command, fib, send);
    return send();
}

void FsaInternalReadAdapterInformation(FSAAPI_CONTEXT* context)
{
    FSA_GENERAL_INFO2& info = context->m_generalInfo;
    _FIB adapterFib;
    FsaSendInformationFib(context, RequestAdapterInfo, 4, adapterFib.bytes, 1);
    const FsaByteReader adapter = FsaFibAnswer(adapterFib.bytes, FSA_FIB_SIZE);
    _FIB supplementFib;
    const bool haveSupplement = FsaBit(adapter.u32(80), FSA_OPT_SUPPLEMENT_INFO);
    if (haveSupplement)
        FsaSendInformationFib(context, RequestSupplementAdapterInfo, 4, supplementFib.bytes, 1);
    const FsaByteReader supplement = FsaFibAnswer(supplementFib.bytes, FSA_FIB_SIZE);

    FsaApplyAdapterInfo(info, adapter, faos_OsAndDriverSupport64BitLBA(context) != 0);
    if (faos_GetMaxPassthroughAndMaxFibSize(context) != FSA_STS_SUCCESS) {
        info.maxFibSize = 0;
        info.maxPassthroughBufferSize = 262144;
    }
    FsaApplyAdapterType(info, adapter, haveSupplement ? &supplement : nullptr, faos_GetOEMWithNoContext());
    FsaApplySupplementInfo(info, haveSupplement ? &supplement : nullptr);
    info.fsaOem = FsaOemKindFromCode(adapter.u32(84));
    if (FsaBit(info.fsaSupportedOptions2, FSA_OPT2_SUPPLEMENT_EXT)) {
        _FIB extension;
        if (FsaSendInformationFib(context, RequestSupplementAdapterInfoExt, 4, extension.bytes, 0) == FSA_STS_SUCCESS) {
            FsaFibAnswer(extension.bytes, FSA_FIB_SIZE).copy(0, info.supplementExtension, sizeof info.supplementExtension);
            info.fsaSupportedOptions2 |= 1u << FSA_OPT2_SUPPLEMENT_EXT;
        }
    }
}

void FsaInternalReadEnvironmentInfo(FSAAPI_CONTEXT* context)
{
    FSA_GENERAL_INFO2& info = context->m_generalInfo;
    if (!FsaBit(info.fsaSupportedOptions, FSA_OPT_ENVIRONMENT_INFO))
        return;
    _FIB fib;
    FsaFibPrepare(fib.bytes, FSA_FIB_SIZE, AdapterEnvironmentInfo, 4);
    FsaFibPayload(fib.bytes, FSA_FIB_SIZE).u32(0, 1);
    if (FsaInternalSendReceiveFib(context, fib.bytes, 0, FSA_FIB_SIZE) == FSA_STS_SUCCESS)
        FsaApplyEnvironmentInfo(info, FsaFibAnswer(fib.bytes, FSA_FIB_SIZE));
    else
        info.fsaSupportedOptions &= ~(1u << FSA_OPT_ENVIRONMENT_INFO);
}

void FsaInternalReadPowerBackup(FSAAPI_CONTEXT* context)
{
    constexpr unsigned PowerBackupOption = 5; // fsaSupportedOptions4
    if (!FsaBit(context->m_generalInfo.fsaSupportedOptions4, PowerBackupOption))
        return;
    _FIB fib;
    if (FsaSendInformationFib(context, RequestPowerBackupInfo, FSA_FIB_PAYLOAD_SIZE, fib.bytes, 0) == FSA_STS_SUCCESS)
        FsaApplyPowerBackup(context->m_generalInfo, FsaFibAnswer(fib.bytes, FSA_FIB_SIZE));
}

void FsaInternalApplySerialAtOpen(FSAAPI_CONTEXT* context, const FsaByteReader& miscStatus)
{
    FSA_GENERAL_INFO2& info = context->m_generalInfo;
    FsaInternalReadMfgSerial(context);
    if (info.adapterSerial[0] != 0)
        return;
    info.fsaSupportedOptions2 &= ~(1u << FSA_OPT2_MFG_SERIAL);
    info.fsaLongSerialNum = 0;
    info.adapterSerial[0] = miscStatus.u32(24);
    info.adapterSerial[1] = miscStatus.u32(28);
}

bool FsaInternalReadMfgSerial(FSAAPI_CONTEXT* context)
{
    FSA_GENERAL_INFO2& info = context->m_generalInfo;
    if (!FsaBit(info.fsaSupportedOptions2, FSA_OPT2_MFG_SERIAL))
        return false;
    _FIB fib;
    const FSA_STATUS sent = FsaSendInformationFib(context, GetMfgPcbaSN, 4, fib.bytes, 0);
    const FsaByteReader answer = FsaFibAnswer(fib.bytes, FSA_FIB_SIZE);
    // The serial is taken only from an answer the firmware marks as done.
    if (sent == FSA_STS_SUCCESS && answer.u32(0) == 1) {
        info.adapterSerial[0] = answer.u32(4);
        info.adapterSerial[1] = answer.u32(8);
        info.fsaLongSerialNum = answer.u32(12);
        return true;
    }
    info.fsaSupportedOptions2 &= ~(1u << FSA_OPT2_MFG_SERIAL);
    info.fsaLongSerialNum = 0;
    return false;
}

bool FsaInternalReadRaidLimits(FSAAPI_CONTEXT* context)
{
    unsigned char options[CT_CONTAINER_PARAMETERS_SIZE];
    CT_ContainerParams(context, options);
    unsigned char extended[CT_CONTAINER_PARAMETERS_500_SIZE];
    bool haveExtended = false;
    if (FsaBit(context->m_generalInfo.fsaSupportedOptions2, FSA_OPT2_EXTENDED_OPTIONS))
        haveExtended = CT_ContainerParams500(context, extended) == FSA_STS_SUCCESS;
    const FsaByteReader extendedReader(extended, sizeof extended);
    if (!haveExtended)
        std::memset(extended, 0xFF, sizeof extended); // every extended kind absent
    return FsaApplyRaidLimits(context->m_generalInfo, FsaByteReader(options, sizeof options), &extendedReader);
}

bool FsaInternalReadContainerCount(FSAAPI_CONTEXT* context)
{
    unsigned char buffer[CT_CONTAINER_COUNT_BUFFER_SIZE] = {};
    uint32_t accessible = 0, third = 0;
    const uint32_t count = CT_GetContainerCount(context, &accessible, &third, nullptr, buffer, sizeof buffer);
    return FsaApplyContainerCount(context->m_generalInfo, count, accessible, third, buffer, sizeof buffer);
}

FSA_STATUS SendGetDynamicAdapterPropertiesFib(FSAAPI_CONTEXT* context, unsigned char (&properties)[FSA_DYN_PROPS_SIZE])
{
    FsaApiEntryExit trace("SendGetDynamicAdapterPropertiesFib");
    if (!FsaBit(context->m_generalInfo.fsaSupportedOptions2, FSA_OPT2_DYN_PROPS))
        return FSA_STS_NOT_SUPPORTED;
    _FIB fib;
    FSA_STATUS sent = FSA_STS_FAILURE;
    for (int attempt = 0; attempt < 2 && sent != FSA_STS_SUCCESS; ++attempt) {
        FsaFibPrepare(fib.bytes, FSA_FIB_SIZE, ContainerCommand, FSA_FIB_PAYLOAD_SIZE);
        FsaFibPayload(fib.bytes, FSA_FIB_SIZE).u32(0, VM_GetDynAdapProps);
        sent = FsaInternalSendReceiveFib(context, fib.bytes, 0, FSA_FIB_SIZE);
    }
    if (sent != FSA_STS_SUCCESS)
        return sent;
    const FsaByteReader answer = FsaFibAnswer(fib.bytes, FSA_FIB_SIZE);
    if (answer.u32(0) != 0)
        return FSA_STS_DYN_PROPS_FAILED;
    answer.copy(0, properties, sizeof properties);
    FsaReencodeDynamicProperties(properties);
    return FSA_STS_SUCCESS;
}

void FsaGetGeneralInformation2(FSA_HANDLE handle, FSA_GENERAL_INFO2* out, int dynamicOnly)
{
    FsaApiEntryExit trace("FsaGetGeneralInformation2");
    FSAAPI_CONTEXT* context = UtilGetContextFromHandle(handle);
    if (context == nullptr) {
        if (out != nullptr)
            recordOfNoAdapter(*out);
        return;
    }
    // Failed requests leave the fields their rules name; none fails the call.
    FsaApiBoundary([&] {
        if (dynamicOnly == 0)
            refreshStaticPart(context);
        return FSA_STS_SUCCESS;
    });
    FsaApiBoundary([&] {
        refreshDynamicPart(context);
        return FSA_STS_SUCCESS;
    });
    if (out != nullptr)
        *out = context->m_generalInfo;
}

void FsaGetGeneralInformation(FSA_HANDLE handle, FSA_GENERAL_INFO* out)
{
    FsaApiEntryExit trace("FsaGetGeneralInformation");
    FSA_GENERAL_INFO2 full;
    FsaGetGeneralInformation2(handle, &full, 0);
    if (out != nullptr)
        *out = static_cast<const FSA_GENERAL_INFO&>(full);
}

FSA_STATUS FsaGetGeneralInformation2Ex(FSA_HANDLE handle, uint32_t index, FSA_GENERAL_INFO2* out, int dynamicOnly)
{
    return FsaApiCall("FsaGetGeneralInformation2Ex", handle, FsaCallNeeds{}, [&](FSAAPI_CONTEXT*) {
        FSA_HANDLE target = nullptr;
        const FSA_STATUS found = FsaGetHandleFromIndex(handle, index, &target);
        if (found == FSA_STS_SUCCESS)
            FsaGetGeneralInformation2(target, out, dynamicOnly);
        return found;
    });
}

void FsaRefreshSupportedRAIDFeatures(FSA_HANDLE handle)
{
    FsaApiEntryExit trace("FsaRefreshSupportedRAIDFeatures");
    FSAAPI_CONTEXT* context = UtilGetContextFromHandle(handle);
    if (context == nullptr)
        return;
    FsaApiBoundary([&] {
        FsaInternalReadRaidLimits(context);
        FsaInternalReadContainerCount(context);
        return FSA_STS_SUCCESS;
    });
}
