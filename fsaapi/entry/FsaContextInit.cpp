// The handshake that fills a new context: the caller's and the adapter's
// revisions, the identity and option words, the limits, the driver's
// revision check, the buses, the counts and the optional extras.
#include "fsaapi/adapter/FsaAdapterQueries.h"
#include "fsaapi/ctrequests/adapter/FsaQorIoConfig.h"
#include "fsaapi/adapter/FsaGeneralInformation.h"
#include "fsaapi/ctrequests/adapter/CtAdapterRequests.h"
#include "fsaapi/ctrequests/adapter/CtAlarmRequests.h"
#include "fsaapi/ctrequests/adapter/CtConfigRequests.h"
#include "fsaapi/entry/FsaAdapterOpen.h"
#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/handles/fib/FsaFibTransport.h"
#include "fsaapi/handles/FsaRevisionTable.h"
#include "fsaapi/devicerequest/ScsiSendFib.h"
#include "fsaapi/entry/FaosAdapterChannel.h"
#include "fsaapi/os/services/FaosServices.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint32_t MIN_CONTAINER_SIZE = 10485760;

bool tooOld(uint32_t build, uint32_t component)
{
    return build <= FSA_API_BUILD && build < FsaMinimumBuildAgainstApi(component);
}

// CheckRevision: the adapter's software revision (thrown on failure).
FSA_STATUS checkRevision(FSAAPI_CONTEXT* context)
{
    _FIB fib;
    FsaFibPrepare(fib.bytes, FSA_FIB_SIZE, CheckRevision, 12);
    FsaByteWriter out = FsaFibPayload(fib.bytes, FSA_FIB_SIZE);
    out.u32(0, FSA_COMPONENT_API);
    out.u32(4, FSA_API_VERSION_WORD);
    out.u32(8, FSA_API_BUILD);
    FsaInternalSendReceiveFib(context, fib.bytes, 1, FSA_FIB_SIZE);
    const FsaByteReader answer = FsaFibAnswer(fib.bytes, FSA_FIB_SIZE);
    if (answer.u32(0) == 0)
        return FSA_STS_BAD_ADAPTER_ANSWER;
    FSA_REVISION& firmware = context->m_generalInfo.firmwareRevision;
    firmware.dash = answer.u8(4);
    firmware.type = answer.u8(5);
    firmware.minor = answer.u8(6);
    firmware.major = answer.u8(7);
    firmware.BN = answer.u32(8);
    if (tooOld(firmware.BN, FSA_COMPONENT_ADAPTER_SOFTWARE))
        return FSA_STS_ADAPTER_SOFTWARE_TOO_OLD;
    return FSA_STS_SUCCESS;
}

FSA_STATUS readBuses(FSAAPI_CONTEXT* context)
{
    EnhancedGetBusInfo_CSS buses;
    if (SCSI_GetBusInfo(context, &buses) != FSA_STS_SUCCESS)
        return FSA_STS_BAD_ADAPTER_ANSWER;
    FSA_GENERAL_INFO2& info = context->m_generalInfo;
    const FsaByteReader in(buses.bytes, sizeof buses.bytes);
    // The record has room for ten buses; a larger count is not believed.
    if (in.u32(BUS_INFO_COUNT) > FSA_MAX_BUSES)
        return FSA_STS_BAD_ADAPTER_ANSWER;
    info.fsaNumberOfBuses = in.u32(BUS_INFO_COUNT);
    info.fsaDevicesAvailablePerBus = in.u32(BUS_INFO_DEVICES_PER_BUS);
    const bool expander = FsaBit(info.fsaSupportedOptions, FSA_OPT_EXPANDER_BUS_A) &&
                          FsaBit(info.fsaSupportedOptions, FSA_OPT_EXPANDER_BUS_B);
    for (uint32_t bus = 0; bus < FSA_MAX_BUSES; ++bus)
        context->m_busMode[bus] = bus < info.fsaNumberOfBuses ? (bus == 1 && expander ? 2u : 1u) : 0u;
    return FSA_STS_SUCCESS;
}

void readConnectorMap(FSAAPI_CONTEXT* context)
{
    if (!FsaBit(context->m_generalInfo.fsaSupportedOptions2, FSA_OPT2_CONNECTOR_MAP) || context->m_connectorMap != nullptr)
        return;
    _LARGE_FIB fib;
    FsaFibPrepare(fib.bytes, FSA_LARGE_FIB_SIZE, RequestConnectorMap, 4);
    if (FsaInternalSendReceiveFib(context, fib.bytes, 0, FSA_LARGE_FIB_SIZE) != FSA_STS_SUCCESS)
        return;
    const FsaByteReader answer = FsaFibAnswer(fib.bytes, FSA_LARGE_FIB_SIZE);
    const uint32_t connectors = answer.u8(4), lanes = answer.u8(5);
    if (answer.u32(0) != 1 || connectors == 0 || lanes == 0)
        return;
    const uint32_t length = connectors * 16 + lanes * 12 + 20;
    // The counts come from the adapter: a map longer than the answer is not taken.
    if (!answer.has(0, length))
        return;
    unsigned char* map = static_cast<unsigned char*>(std::malloc(length));
    if (map == nullptr)
        return;
    answer.copy(0, map, length);
    context->m_connectorMap = map;
    context->m_connectorMapLength = length;
}

FSA_STATUS initialise(FSAAPI_CONTEXT* context, uint32_t callerBuild)
{
    FSA_GENERAL_INFO2& info = context->m_generalInfo;
    if (tooOld(callerBuild, FSA_COMPONENT_APPLICATION))
        return FSA_STS_CALLER_TOO_OLD;
    context->m_openState = 0;
    context->m_hAdapter = FsaHandleFromNumber(UtilCreateHandle(context));
    if (context->m_hAdapter == nullptr)
        return FSA_STS_CANNOT_CREATE_HANDLE;
    context->m_callerApiBuild = callerBuild;

    std::memset(&info, 0, sizeof info);
    info.apiRevision = FSA_REVISION{0, 4, 4, 7, FSA_API_BUILD};
    info.osType = faos_GetOSType();
    info.accessMode = context->m_access;
    if (FsaIsAdapterPaused(context))
        return FSA_STS_ADAPTER_PAUSED_AT_OPEN;
    faos_CheckAdapterAccess(context, context->m_access);
    const FSA_STATUS revision = checkRevision(context);
    if (revision != FSA_STS_SUCCESS)
        return revision;

    FsaInternalReadAdapterInformation(context);
    context->m_scsiMethod = CT_GetScsiMethod(context);
    const bool soundLimits = FsaInternalReadRaidLimits(context);
    FsaInternalReadEnvironmentInfo(context);
    info.minContainerSize = MIN_CONTAINER_SIZE;
    const FSA_STATUS driver = faos_CheckDriverCompatibility(context);
    if (driver != FSA_STS_SUCCESS)
        return driver;

    const FSA_STATUS oem = FsaGetAdapterOemId(context, &info.fsaOemId);
    if (oem != FSA_STS_SUCCESS)
        return oem;
    info.fsaAdapAlarmState = 2;
    if (FsaBit(info.fsaSupportedOptions, FSA_OPT_ALARM)) {
        _ALARM_INFO alarm;
        CT_AlarmCmdOut(context, CT_ALARM_GET_STATE, &alarm);
        info.fsaAdapAlarmState = (alarm.state >> 1) & 1u;
    }
    const FSA_STATUS buses = readBuses(context);
    if (buses != FSA_STS_SUCCESS)
        return buses;
    if (!soundLimits || info.maxLogicalDriveMembers > FSA_MAX_LOGICAL_DRIVE_MEMBERS)
        return FSA_STS_BAD_ADAPTER_ANSWER;

    unsigned char misc[CT_MISC_STATUS_SIZE];
    CT_GetMiscStatus(context, misc);
    const FsaByteReader miscStatus(misc, sizeof misc);
    info.miscStatusFlag = miscStatus.u32(0) != 0 ? 1 : 0;
    info.miscStatusValid = 1;
    FsaInternalApplySerialAtOpen(context, miscStatus);
    if (!FsaInternalReadContainerCount(context))
        return FSA_STS_BAD_ADAPTER_ANSWER;

    info.constantZero = 0;
    info.constantThirty = 30;
    faos_GetPCIBusAndSlotInfo(context, &info.fsaPCIBusID, &info.fsaPCISlotNumber);
    info.osOceSupport = static_cast<uint32_t>(faos_IsThereOCE(context));
    if (FsaBit(info.fsaSupportedOptions2, FSA_OPT2_EXTENDED_OPTIONS)) {
        const FSA_STATUS raid6 =
            FsaApiInternalGetRaid6Options(context, reinterpret_cast<FSA_RAID6_OPTIONS*>(context->m_raid6Options));
        if (raid6 != FSA_STS_SUCCESS)
            return raid6;
    }
    readConnectorMap(context);
    FsaInternalReadPowerBackup(context);
    FsaGetQorIoConfig(context); // the open goes on whatever the snapshot gives
    if (context->m_access == FSA_ACC_READ_ONLY || context->m_access == FSA_ACC_READ_WRITE ||
        context->m_access == FSA_ACC_SNAPSHOT) {
        context->m_threadStarted = 0;
        context->m_callerOwnsEventThread = FsaCallerOwnsEventThread() ? 1 : 0;
    }
    return FSA_STS_SUCCESS;
}

} // namespace

FSA_STATUS FsaInternalCommonContextInit(FSAAPI_CONTEXT* context, uint32_t callerBuild)
{
    FsaApiEntryExit trace("FsaInternalCommonContextInit");
    return FsaApiBoundary([&] { return initialise(context, callerBuild); });
}
