// The controller settings and actions of a firmware-API controller that are
// one firmware request each: the guards of the setting, a read-write
// handle for the length of the call, the request, its status as the
// result. Notices (the setting is already as asked) end with code 0 and a
// code of their own, without a request.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"

#include "RaidLib/library/FilterCollection.h"
#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaCallFrame.h"
#include "RaidModel/Interface/tree/ModelEnums.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "fsaapi/adapter/FsaAdapterReset.h"
#include "fsaapi/adapter/FsaAlarm.h"
#include "fsaapi/adapter/FsaPauseResume.h"
#include "fsaapi/adapter/FsaPowerManagement.h"
#include "fsaapi/adapter/FsaSetDynamicProperties.h"
#include "fsaapi/adapterlogs/FsaAdapterLogs.h"
#include "fsaapi/ctrequests/adapter/CtAdapterSettings.h"
#include "fsaapi/fibrequests/FsaFibRequests.h"
#include "fsaapi/nvram/FsaNvram.h"
#include "fsaapi/logical/snapshots/FsaVerifyContainer.h"
#include "fsaapi/spares/FsaFailoverOption.h"

#include <cstring>
#include <memory>

namespace {

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorAdapter";
constexpr uint32_t DeviceCachePolicyOption = 1u << 15; // SupportedOptions2
constexpr int32_t AlarmDisabled = 2;

// A setting already as asked: code 0 with the notice's code, the text as a
// trace entry.
void notice(FsaCallScope& call, const char* text, FSA_STATUS code)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, text);
    call.result().ReturnCode = 0;
    call.result().APIReturnCode = code;
}

// A refusal the back end makes with a firmware-API code of its own.
void refuse(FsaCallScope& call, int line, const char* text, FSA_STATUS code)
{
    call.check(line, text, code);
}

// The pattern with nothing but the family guard: a read-write handle and
// the one request `send(handle)`.
template <class Send>
Ret oneCall(const QorAdapter* adapter, const char* trace, const char* label, Send&& send)
{
    return runFsaCall(trace, SourceFile, __LINE__, adapter, [&](FsaCallScope& call) {
        FSA_HANDLE handle = call.openWriteHandle(__LINE__);
        if (handle != nullptr)
            call.check(__LINE__, label, send(handle));
    });
}

// The same without the family guard and without turning exceptions into
// a result; `trace` may be null.
template <class Send>
Ret unguardedCall(const QorAdapter* adapter, const char* trace, const char* label, Send&& send)
{
    std::unique_ptr<StorDebugTracer> scope;
    if (trace != nullptr)
        scope.reset(new StorDebugTracer(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, trace));
    Ret ret(0);
    FsaCallScope call(SourceFile, adapter, ret);
    FSA_HANDLE handle = call.openWriteHandle(__LINE__);
    if (handle != nullptr)
        call.check(__LINE__, label, send(handle));
    return ret;
}

FSA_STATUS verify(FSA_HANDLE handle, int operation, uint32_t priority, uint32_t days)
{
    FSA_VERIFY_PARAMS params{};
    params.priority = priority;
    params.periodDays = days;
    return FsaVerifyContainer2(handle, operation, &params);
}

constexpr const char* ScrubRateLabel = "FsaVerifyContainer2(x,FSA_BG_VERIFY_ADJUST_PRIORITY,x)";

} // namespace

Ret QorAdapter::setDataScrubRate(unsigned long days)
{
    const uint32_t period = days <= 2 ? static_cast<uint32_t>(days) + 1 : static_cast<uint32_t>(days);
    return oneCall(this, "QorAdapter::setDataScrubRate()", ScrubRateLabel,
                   [&](FSA_HANDLE handle) { return verify(handle, 2, 0, period); });
}

Ret QorAdapter::setDataScrubRate(EnumPriorityLevel level)
{
    // A priority word of 0 would be read as a check period of 0 days: only
    // low, medium and high are sent.
    return runFsaCall("QorAdapter::setDataScrubRate()", SourceFile, __LINE__, this, [&](FsaCallScope& call) {
        const int value = static_cast<int>(level);
        if (value < 0 || value > 2) {
            call.badParameter(__LINE__, "Invalid data scrub priority", value);
            return;
        }
        FSA_HANDLE handle = call.openWriteHandle(__LINE__);
        if (handle != nullptr)
            call.check(__LINE__, ScrubRateLabel, verify(handle, 2, static_cast<uint32_t>(value) + 1, 0));
    });
}

Ret QorAdapter::setDataScrubActive(bool on)
{
    return oneCall(this, "QorAdapter::setDataScrubActive()", "FsaVerifyContainer(x,x)",
                   [&](FSA_HANDLE handle) { return verify(handle, on ? 0 : 1, 1, 0); });
}

Ret QorAdapter::setSataNCQ(bool on)
{
    return oneCall(this, "QorAdapter::setSataNCQ()", "setSataNCQ()",
                   [&](FSA_HANDLE handle) { return FsaSetSataNCQ(handle, on ? 1 : 0); });
}

Ret QorAdapter::clearNvsRam()
{
    return oneCall(this, "QorAdapter::clearNvsRam()", "clearNvsRam()",
                   [](FSA_HANDLE handle) { return FsaClearControllerNvsRam(handle); });
}

Ret QorAdapter::setPMUTCToLocalTimeDiff(long difference)
{
    return oneCall(this, "QorAdapter::setPMUTCToLocalTimeDiff()", "setPMUTCToLocalTimeDiff()",
                   [&](FSA_HANDLE handle) { return FsaSetPMUTCToLocalTimeDiff(handle, static_cast<int32_t>(difference)); });
}

Ret QorAdapter::setPMSpinupLimits(unsigned long first, unsigned long second)
{
    return oneCall(this, "QorAdapter::setPMSpinupLimits()", "setPMSpinupLimits()", [&](FSA_HANDLE handle) {
        return FsaSetPMSpinupLimits(handle, static_cast<uint32_t>(first), static_cast<uint32_t>(second));
    });
}

Ret QorAdapter::setPMStayAwakePeriod(unsigned long start, unsigned long stop, unsigned long enable,
                                     unsigned char days)
{
    return oneCall(this, "QorAdapter::setPMStayAwakePeriod()", "setPMStayAwakePeriod()", [&](FSA_HANDLE handle) {
        return FsaSetPMStayAwakePeriod(handle, static_cast<uint32_t>(start), static_cast<uint32_t>(stop),
                                       static_cast<int32_t>(enable), static_cast<uint32_t>(static_cast<signed char>(days)));
    });
}

Ret QorAdapter::setDefaultLDTaskPriority(EnumPriorityLevel level, bool flag)
{
    return oneCall(this, "QorAdapter::setDefaultLDTaskPriority()", "FsaSetDefaultLDTaskPriority()",
                   [&](FSA_HANDLE handle) {
                       return FsaSetDefaultLDTaskPriority(handle, static_cast<uint32_t>(level), flag ? 1 : 0);
                   });
}

Ret QorAdapter::clearPPITable()
{
    return oneCall(this, "QorAdapter::clearPPITable()", "FsaPauseResumeIo()",
                   [](FSA_HANDLE handle) { return FsaPauseResumeIo(handle, 1); });
}

Ret QorAdapter::startControllerDiagnostic(EnumAdapterDiagType)
{
    return oneCall(this, "QorAdapter::startControllerDiagnostic()", "FsaOnlineControllerDiagnostic()",
                   [](FSA_HANDLE handle) { return FsaOnlineControllerDiagnostic(handle); });
}

Ret QorAdapter::invokeSetBootDevice(char* device)
{
    // The device is the 8-byte world-wide name the caller hands in.
    uint64_t name = 0;
    if (device != nullptr)
        std::memcpy(&name, device, sizeof name);
    return unguardedCall(this, "QorAdapter::invokeSetBootDevice()", "FsaInvokeSetBootDevice()",
                         [&](FSA_HANDLE handle) { return FsaInvokeSetBootDevice(handle, device != nullptr ? &name : nullptr); });
}

Ret QorAdapter::invokeSetBiosParamsCommand(EnumSetBiosParamsCommand command, bool flag, int value)
{
    return unguardedCall(this, "QorAdapter::invokeSetBiosParamsCommand()", "FsaInvokeSetBiosParamsCommand()",
                         [&](FSA_HANDLE handle) {
                             return FsaInvokeSetBiosParamsCommand(handle, static_cast<uint32_t>(command), flag ? 1 : 0,
                                                                  static_cast<uint32_t>(value));
                         });
}

Ret QorAdapter::invokeCPLDCommand(EnumCpldCommand command, EnumUARTControlSubCommand sub)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorAdapter::invokeCPLDCommand");
    Ret ret(0);
    FsaCallScope call(SourceFile, this, ret);
    const uint32_t code = static_cast<uint32_t>(command);
    if (code > 5) {
        refuse(call, __LINE__, "Invalid command specified", 7);
        return ret;
    }
    if (code <= 2 && getFeature(featCpldUpdate) != 1) {
        refuse(call, __LINE__, "The given CPLD command is not supported on this controller", 31);
        return ret;
    }
    if ((code == 3 || code == 4) && getFeature(featUARTControlSupport) != 1) {
        refuse(call, __LINE__, "UART log control is not supported on this controller", 31);
        return ret;
    }
    if (code == 5 && getFeature(featSeepromUpdateFeature) != 1) {
        refuse(call, __LINE__, "Seeprom update is not supported on this controller", 31);
        return ret;
    }
    FSA_HANDLE handle = call.openWriteHandle(__LINE__);
    if (handle == nullptr)
        return ret;
    if (!call.check(__LINE__, "FsaInvokeCpldCommand()", FsaInvokeCpldCommand(handle, code, static_cast<uint32_t>(sub))))
        QorExtraErrorPrintf("cpldCommand: %d\t subCommand: %d", static_cast<int>(command), static_cast<int>(sub));
    return ret;
}

Ret QorAdapter::startBatteryCalibration()
{
    return oneCall(this, "QorAdapter::startBatteryCalibration()", "FsaNvram(x, FSA_NVO_START_BATT_RECONDITION, x)",
                   [](FSA_HANDLE handle) {
                       FSA_NVRAM_INFO record{};
                       return FsaNvram(handle, 2, &record);
                   });
}

Ret QorAdapter::setAlarmState(EnumAlarmState state)
{
    return runFsaCall("QorAdapter::setAlarmState()", SourceFile, __LINE__, this, [&](FsaCallScope& call) {
        // The handle comes first: without one even an unknown state is -6.
        FSA_HANDLE handle = call.openWriteHandle(__LINE__);
        if (handle == nullptr)
            return;
        FSA_ALARM_STATE record{};
        switch (static_cast<int>(state)) {
        case 1:
        case 2:
            record.state = static_cast<int>(state) == 1 ? 1 : 0;
            call.check(__LINE__, "FsaAlarm(x,x,x)", FsaAlarm(handle, FSA_ALARM_OP_SET_ENABLED, &record));
            return;
        case 3:
        case 4:
            if (static_cast<int>(state) == 4) {
                record.state = 1;
                record.mode = -1;
            }
            if (static_cast<int32_t>(getAlarmState()) == AlarmDisabled) {
                FSA_ALARM_STATE enable{1, 0, 0};
                if (!call.check(__LINE__, "FsaAlarm(x,x,x)", FsaAlarm(handle, FSA_ALARM_OP_SET_ENABLED, &enable)))
                    return;
            }
            call.check(__LINE__, "FsaAlarm(x,x,x)", FsaAlarm(handle, FSA_ALARM_OP_SOUND, &record));
            return;
        default:
            call.badParameter(__LINE__, "Invalid Alarm State", 0);
        }
    });
}

Ret QorAdapter::resetController()
{
    return oneCall(this, "QorAdapter::resetController()", "FsaResetController()",
                   [](FSA_HANDLE handle) { return FsaResetController(handle); });
}

Ret QorAdapter::setAutoFailoverEnabled(bool on)
{
    return oneCall(this, "QorAdapter::SetAutoFailoverEnabled()", "FsaSetAutomaticFailover()",
                   [&](FSA_HANDLE handle) { return FsaSetAutomaticFailover(handle, on ? 4 : 0); });
}

Ret QorAdapter::setVerifyWrite(EnumVerifyWriteSetting setting)
{
    return runFsaCall("QorAdapter::setVerifyWrite()", SourceFile, __LINE__, this, [&](FsaCallScope& call) {
        if (getFeature(featVerifyWriteSupport) != 1)
            return refuse(call, __LINE__, "Verify Write Feature not supported on the controller", 746);
        if (static_cast<uint32_t>(setting) > 1)
            return refuse(call, __LINE__, "Invalid verify write setting requested", 747);
        if (setting == getVerifyWriteSetting())
            return refuse(call, __LINE__, "Verify Write is already in the requested setting", 748);
        FSA_HANDLE handle = call.openWriteHandle(__LINE__);
        if (handle != nullptr)
            call.check(__LINE__, "FsaSetVerifyWrite()", FsaSetVerifyWrite(handle, static_cast<uint32_t>(setting)));
    });
}

Ret QorAdapter::setCopyBack(bool on)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorAdapter::setCopyBack()");
    Ret ret(0);
    runGuardedFsaBody(SourceFile, __LINE__, this, ret, [&](FsaCallScope& call) {
        if (getFeature(featCopyBack) == 0)
            return static_cast<void>(call.notSupported(__LINE__, "!getFeature(FeatCopyBack)"));
        FSA_HANDLE handle = call.openWriteHandle(__LINE__);
        if (handle != nullptr)
            call.check(__LINE__, "FsaSetCopyback()", FsaSetCopyback(handle, on ? 1 : 0));
    });
    return ret;
}

Ret QorAdapter::setPhysicalDriveCache(EnumHardDriveCacheMode sata, EnumHardDriveCacheMode sas)
{
    Ret ret(0);
    if (isBrisnelController(this) || (m_generalInfo.fsaSupportedOptions2 & DeviceCachePolicyOption) == 0) {
        ret.ReturnCode = -1;
        return ret;
    }
    const int sataMode = static_cast<int>(sata);
    const int sasMode = static_cast<int>(sas);
    if (sataMode < 0 || sataMode > 1 || sasMode < 0 || sasMode > 1) {
        ret.ReturnCode = -2;
        return ret;
    }
    ret = unguardedCall(this, nullptr, "FsaSetControllerDeviceCachePolicy()", [&](FSA_HANDLE handle) {
        return FsaSetControllerDeviceCachePolicy(handle, sataMode == 0 ? 1 : 0, sasMode == 0 ? 1 : 0);
    });
    if (ret.ReturnCode == 0) {
        setSataHDCacheMode(sata);
        setSasHDCacheMode(sas);
    }
    return ret;
}

Ret QorAdapter::setGlobalMaxSASPhyLinkRate(EnumGlobalMaxSASPhyLinkRate rate)
{
    return runFsaCall("QorAdapter::setGlobalMaxSASPhyLinkRateState()", SourceFile, __LINE__, this,
                      [&](FsaCallScope& call) {
                          if (getFeature(featGlobalMaxSASPhyLinkRate) != 1)
                              return static_cast<void>(call.notSupported(
                                  __LINE__, "Controller Global Max SAS Phy Link rate is not supported"));
                          if (static_cast<int>(rate) == getGlobalMaxSASPhyLinkRate())
                              return notice(call, "Controller Global Max SAS Phy Link rate is already the requested rate",
                                            687);
                          FSA_HANDLE handle = call.openWriteHandle(__LINE__);
                          if (handle != nullptr)
                              call.check(__LINE__, "FsaSetGlobalMaxSASPhyLinkRate()",
                                         FsaSetGlobalMaxSASPhyLinkRate(handle, static_cast<uint8_t>(rate)));
                      });
}

Ret QorAdapter::setMonitorLogSeverityLevel(EnumHistoryBufferLogSevLevel level)
{
    return runFsaCall("QorAdapter::setMonitorLogSeverityLevel()", SourceFile, __LINE__, this,
                      [&](FsaCallScope& call) {
                          if (getFeature(featSmartHistoryLog) != 1)
                              return static_cast<void>(
                                  call.notSupported(__LINE__, "Smart history buffer logging is not supported"));
                          if (level == getMonitorLogSeverityLevel())
                              return notice(call, "There is no change in the monitor log severity level", 685);
                          if (static_cast<int32_t>(level) > static_cast<int32_t>(getMaxMonitorLogSeverityLevel()))
                              return notice(call,
                                            "The monitor log severity level is greater than the compiled severity level",
                                            686);
                          FSA_HANDLE handle = call.openWriteHandle(__LINE__);
                          if (handle != nullptr)
                              call.check(__LINE__, "FsaSetMonitorLogSeverityLevel()",
                                         FsaSetMonitorLogSeverityLevel(handle, static_cast<uint32_t>(level)));
                      });
}

Ret QorAdapter::setDDRCachePreservation(bool on)
{
    return runFsaCall("QorAdapter::setDDRCachePreservation()", SourceFile, __LINE__, this, [&](FsaCallScope& call) {
        if (getFeature(featDDRCachePreservation) != 1)
            return static_cast<void>(call.notSupported(__LINE__, "Controller DDR cache preservation is not supported"));
        if (on == getDdrCachePreservationEnabled())
            return notice(call, "Controller DDR cache preservation is already in the requested state", 675);
        if (getFeature(featTB3Supported) == 1) {
            FilterCollection drives(this);
            drives.apply("LogicalDrive", true);
            for (int i = 0; i < drives.size(); ++i) {
                auto* drive = dynamic_cast<LogicalDrive*>(drives.elementAt(i));
                if (drive == nullptr) {
                    QorTracePrintf("setDDRCachePreservation():logical object is null");
                    continue;
                }
                if (drive->isTembra && on)
                    return refuse(call, __LINE__,
                                  "DDR cache preservation cannot be enabled while an SSD cache logical drive exists",
                                  677);
            }
        }
        FSA_HANDLE handle = call.openWriteHandle(__LINE__);
        if (handle != nullptr)
            call.check(__LINE__, "FsaSetDDRCachePreservation()", FsaSetDDRCachePreservation(handle, on ? 1 : 0));
    });
}

Ret QorAdapter::clearControllerLog(EnumLogTypeRequest type, unsigned int channel, unsigned int device,
                                   EnumDeviceLogErrorCounter counter)
{
    Ret ret(0);
    if (isBrisnelController(this)) {
        ret.ReturnCode = -1;
        return ret;
    }
    FsaCallScope call(SourceFile, this, ret);
    const int kind = static_cast<int>(type);
    if (kind != 0 && kind != 5 && kind != 6) {
        call.badParameter(__LINE__, "Invalid log type", kind);
        return ret;
    }
    FSA_HANDLE handle = call.openWriteHandle(__LINE__);
    if (handle == nullptr)
        return ret;
    if (kind == 5) {
        call.check(__LINE__, "FsaClearDeadDriveLog()", FsaClearDeadDriveLog(handle));
    } else if (kind == 0) {
        if (static_cast<int32_t>(counter) > 12) {
            call.badParameter(__LINE__, "Invalid error counter type", static_cast<int>(counter));
            return ret;
        }
        call.check(__LINE__, "FsaClearDriveErrorTable()",
                   FsaClearDriveErrorTable(handle, static_cast<int32_t>(channel), static_cast<int32_t>(device),
                                           static_cast<uint32_t>(counter)));
    } else {
        call.check(__LINE__, "FsaResetNvramEventLog()", FsaResetNvramEventLog(handle));
    }
    return ret;
}

Ret QorAdapter::getExpanderCount()
{
    Ret ret(0);
    if (isBrisnelController(this)) {
        ret.ReturnCode = -1;
        return ret;
    }
    // On the controller's own handle: no read-write handle is needed.
    runGuardedFsaBody(SourceFile, __LINE__, this, ret, [&](FsaCallScope& call) {
        uint32_t count = getNumberOfExpanders();
        const FSA_STATUS status = FsaGetExpanderCount(m_hAdapter, &count);
        setNumberOfExpanders(count);
        call.check(__LINE__, "FsaGetExpanderCount()", status);
    });
    return ret;
}
