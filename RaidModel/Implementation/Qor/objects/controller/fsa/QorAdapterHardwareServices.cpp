// A firmware-API controller's hardware-level services: the PBSI sideband
// configuration, the PCI Express SerDes settings and equaliser readings of
// a lane, the backup unit's diagnostic test with its status polling, and
// the backup-unit commands. Records go to the firmware field by field; a
// refusal the back end makes itself is -5 with a code of its own.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"

#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaCallFrame.h"
#include "RaidModel/Implementation/Qor/translations/fsa/QorDfeRecord.h"
#include "RaidModel/Interface/tree/ModelEnums.h"
#include "RaidModel/Implementation/Qor/objects/controller/fsa/QorHardwareServiceRecords.h"
#include "RaidLib/debug/StorDebug.h"
#include "fsaapi/fibrequests/FsaFibRequests.h"
#include "platform/Kernel.h"

#include <cstring>

namespace {

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorAdapter";

enum : FSA_STATUS {
    CodeNotSupported = 31,
    CodeInvalidHardwareType = 714,
    CodeInvalidSubTask = 716,
    CodeNoCallback = 718,
    CodeTestNotStarted = 719,
    CodeTestInProgress = 720,
    CodeNoStatusMethod = 721,
    CodeSuperCapAbsent = 722,
    CodeSuperCapNotReady = 723,
    CodeTestTimeout = 724,
    CodeDfeVersion = 725,
    CodeSerdesSubCommand = 726,
    CodeSerdesVersion = 727,
    CodePbsiSubCommand = 733,
    CodeBuInvalidCommand = 741,
    CodeBuInvalidSubCommand = 742,
    CodeBuNotSupported = 743,
    CodeBuSuperCapAbsent = 744,
};

constexpr int SuperCapNone = 0;
constexpr int SuperCapReady = 2;

// The width of a SerDes sub-command's data: 0, 2, 4, 6 (a 32-bit value
// then a 16-bit one) or 8 bytes.
unsigned serdesDataWidth(uint32_t subCommand)
{
    switch (subCommand) {
    case 1:
        return 2;
    case 2:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
        return 4;
    case 3:
        return 6;
    case 4:
        return 8;
    default:
        return 0;
    }
}

bool featureIs(QorAdapter& adapter, FeatureEnum feature, int value) { return adapter.getFeature(feature) == value; }

// The one-shot form of the diagnostic request: status, test id, budget,
// report method.
struct DiagnosticAnswer {
    uint32_t status = QorHardware::TestUnknownState;
    uint32_t testId = 0;
    uint16_t budget = 0;
    uint16_t method = 0;
};

FSA_STATUS askDiagnostic(FSA_HANDLE handle, uint32_t type, uint32_t task, DiagnosticAnswer& answer)
{
    return FsaRunHardwareDiagnosticTest(handle, type, task, &answer.status, &answer.testId, &answer.budget,
                                        &answer.method);
}

} // namespace

void QorAdapter::createSetPCISerdesInfoForFSAVersion1(const _SERDES_REQ_RESP_STRUCT& caller,
                                                      FSA_PCI_SERDES_INFO& firmware)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "createSetPCISerdesInfoForFSAVersion1");
    // The data bytes travel as one little-endian 64-bit value.
    uint64_t value = 0;
    const unsigned width = serdesDataWidth(caller.subCommand);
    for (unsigned k = 0; k < width; ++k)
        value |= uint64_t{caller.data[k]} << (8 * k);
    firmware.value = value;
}

void QorAdapter::populatePCISerdesInfoFromFsaVersion1(const FSA_PCI_SERDES_INFO& firmware,
                                                      _SERDES_REQ_RESP_STRUCT& caller)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "populatePCISerdesInfoFromFsaVersion1");
    if (caller.subCommand == 0)
        caller.version = firmware.version;
    const unsigned width = serdesDataWidth(caller.subCommand);
    for (unsigned k = 0; k < width && k < sizeof caller.data; ++k)
        caller.data[k] = static_cast<uint8_t>(firmware.value >> (8 * k));
}

Ret QorAdapter::getPbsiConfiguration(_PBSI_REQ_RESP_STRUCT& pbsi)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "getPbsiConfig()");
    Ret ret(0);
    runGuardedFsaBody(SourceFile, __LINE__, this, ret, [&](FsaCallScope& call) {
        if (!featureIs(*this, featPBSISupport, 1)) {
            call.check(__LINE__, "Controller does not support this feature.", CodeNotSupported);
            return;
        }
        if (pbsi.subCommand == QorHardware::RefusedSubCommand) {
            call.check(__LINE__, "PBSI Sub Command not supported.", CodePbsiSubCommand);
            return;
        }
        FSA_PBSI_CONFIG record{};
        record.subCommand = pbsi.subCommand;
        if (!call.check(__LINE__, "FsaGetPbsiConfig() failed", FsaGetPbsiConfiguration(m_hAdapter, &record)))
            return;
        std::memset(&pbsi, 0, sizeof pbsi);
        pbsi.configuration = record.firstSetting;
        pbsi.slaveAddress = record.secondSetting;
    });
    return ret;
}

Ret QorAdapter::setPbsiConfiguration(_PBSI_REQ_RESP_STRUCT& pbsi)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "setPbsiConfiguration()");
    Ret ret(0);
    runGuardedFsaBody(SourceFile, __LINE__, this, ret, [&](FsaCallScope& call) {
        if (pbsi.subCommand == QorHardware::RefusedSubCommand) {
            call.check(__LINE__, "PBSI Sub Command not supported for set operation.", CodePbsiSubCommand);
            return;
        }
        FSA_HANDLE handle = call.openWriteHandle(__LINE__);
        if (handle == nullptr)
            return;
        FSA_PBSI_CONFIG record{};
        record.subCommand = pbsi.subCommand;
        record.firstSetting = pbsi.configuration;
        record.secondSetting = pbsi.slaveAddress;
        call.check(__LINE__, "FsaSetPbsiConfiguration() failed", FsaSetPbsiConfiguration(handle, &record));
    });
    return ret;
}

Ret QorAdapter::getPCISerdesInfo(_SERDES_REQ_RESP_STRUCT& serdes)
{
    return runFsaCall("getPCISerdesInfo()", SourceFile, __LINE__, this, [&](FsaCallScope& call) {
        if (!featureIs(*this, featSerdesDfeInfoCommand, 1)) {
            call.check(__LINE__, "Controller does not support this feature.", CodeNotSupported);
            return;
        }
        if (serdes.subCommand == QorHardware::RefusedSubCommand) {
            call.check(__LINE__, "Serdes Sub Command not supported.", CodeSerdesSubCommand);
            return;
        }
        FSA_PCI_SERDES_INFO record{};
        record.laneSelector = serdes.lane;
        record.subCommand = serdes.subCommand;
        const FSA_STATUS status = FsaGetPCISerdesInfo(m_hAdapter, &record);
        if (status == CodeSerdesVersion) {
            call.check(__LINE__, "Serdes Structure version is not supported by the SDK", CodeSerdesVersion);
            QorExtraErrorPrintf("Version returned: %d", record.version);
            return;
        }
        if (!call.check(__LINE__, "FsaGetPCISerdesInfo() failed", status))
            return;
        if (record.version != QorHardware::RecordVersion) {
            call.check(__LINE__, "Serdes Structure version is not supported by the SDK", CodeSerdesVersion);
            QorExtraErrorPrintf("Version returned: %d", record.version);
            return;
        }
        std::memset(&serdes, 0, sizeof serdes);
        serdes.version = QorHardware::RecordVersion;
        serdes.lane = record.laneSelector;
        serdes.subCommand = record.subCommand;
        populatePCISerdesInfoFromFsaVersion1(record, serdes);
    });
}

Ret QorAdapter::setPCISerdesInfo(_SERDES_REQ_RESP_STRUCT& serdes)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "setPCISerdesInfo()");
    Ret ret(0);
    runGuardedFsaBody(SourceFile, __LINE__, this, ret, [&](FsaCallScope& call) {
        if (!featureIs(*this, featSerdesDfeInfoCommand, 1)) {
            call.check(__LINE__, "Controller does not support this feature.", CodeNotSupported);
            return;
        }
        if (serdes.subCommand < 1 || serdes.subCommand > 254) {
            call.check(__LINE__, "Serdes Sub Command not supported for set operation.", CodeSerdesSubCommand);
            return;
        }
        if (serdes.version != QorHardware::RecordVersion) {
            call.check(__LINE__, "Serdes Structure version is not supported by the SDK", CodeSerdesVersion);
            return;
        }
        FSA_PCI_SERDES_INFO record{};
        record.version = QorHardware::RecordVersion;
        record.laneSelector = serdes.lane;
        record.subCommand = serdes.subCommand;
        createSetPCISerdesInfoForFSAVersion1(serdes, record);
        FSA_HANDLE handle = call.openWriteHandle(__LINE__);
        if (handle != nullptr)
            call.check(__LINE__, "FsaSetPCISerdesInfo() failed", FsaSetPCISerdesInfo(handle, &record));
    });
    return ret;
}

Ret QorAdapter::getPhyPCIDfeInfo(_DFE_RESP_STRUCT& dfe, unsigned int lane)
{
    Ret ret(0);
    if (isFrameworkFamilyObject(this)) {
        ret.ReturnCode = -1;
        return ret;
    }
    runGuardedFsaBody(SourceFile, __LINE__, this, ret, [&](FsaCallScope& call) {
        if (!featureIs(*this, featSerdesDfeInfoCommand, 1)) {
            call.check(__LINE__, "Controller does not support this feature.", CodeNotSupported);
            return;
        }
        std::memset(&dfe, 0, sizeof dfe);
        FSA_PHY_DFE_INFO record{};
        const FSA_STATUS status = FsaGetPhyPCIDfeInfo(m_hAdapter, lane, &record);
        if (status == CodeDfeVersion || (status == FSA_STS_SUCCESS && record.validity != QorHardware::RecordVersion)) {
            call.check(__LINE__, "DFE Structure version is not supported.", CodeDfeVersion);
            QorExtraErrorPrintf("Version returned: %d", record.validity);
            return;
        }
        if (!call.check(__LINE__, "FsaGetPhyPCIDfeInfo() failed", status))
            return;
        qorCopyDfeReadings(dfe, record);
    });
    return ret;
}

Ret QorAdapter::runDiagnosticTest(EnumHardwareType type, EnumHardwareDiagSubTask task,
                                  void (*callback)(HARDWARE_DIAG_STATUS_STRUCT*))
{
    return runFsaCall("QorAdapter::runDiagnosticTest()", SourceFile, __LINE__, this, [&](FsaCallScope& call) {
        if (!featureIs(*this, featSupportDiagnosticTest, 1)) {
            call.check(__LINE__, "Controller does not support running diagnostic test", CodeNotSupported);
            return;
        }
        if (type != QorHardware::BackupUnit) {
            call.check(__LINE__, "Invalid Hardware Type specified.", CodeInvalidHardwareType);
            return;
        }
        if (!featureIs(*this, featSuperCapManager, 1)) {
            call.check(__LINE__, "SuperCap is not supported on this Controller", CodeNotSupported);
            return;
        }
        if (getSuperCapBUStatus() == SuperCapNone) {
            call.check(__LINE__, "SuperCap is not present on this controller", CodeSuperCapAbsent);
            return;
        }
        if (getSuperCapBUStatus() != SuperCapReady) {
            call.check(__LINE__, "SuperCap is not in ready state", CodeSuperCapNotReady);
            return;
        }
        if (task != QorHardware::VerifyTask && task != QorHardware::LearnTask) {
            call.check(__LINE__, "Invalid hardware sub type specified", CodeInvalidSubTask);
            return;
        }
        if (callback == nullptr) {
            call.check(__LINE__, "No callback specified in the sdk call", CodeNoCallback);
            return;
        }
        DiagnosticAnswer answer;
        if (!call.check(__LINE__, "FsaGetHardwareStatus() Failed",
                        askDiagnostic(m_hAdapter, static_cast<uint32_t>(type), static_cast<uint32_t>(task), answer)))
            return;
        if (answer.status == QorHardware::TestInProgress) {
            call.check(__LINE__, "A diagnostic test is already in progress. Wait for it to complete",
                       CodeTestInProgress);
            return;
        }
        if (answer.status != QorHardware::TestStarted) {
            call.check(__LINE__, "The hardware diagnostic test could not be initiated", CodeTestNotStarted);
            return;
        }
        if (answer.testId == 0) {
            call.check(__LINE__, "The hardware diagnostic test could not be initiated", CodeTestNotStarted);
            QorExtraErrorPrintf("Diagnostic test id was zero");
            return;
        }
        if (answer.method != QorHardware::ReportByPolling) {
            call.check(__LINE__, "Firmware does not support any way to return status of the diagnostic test",
                       CodeNoStatusMethod);
            return;
        }
        HARDWARE_DIAG_STATUS_STRUCT status{answer.testId, static_cast<uint32_t>(type), static_cast<uint32_t>(task),
                                           QorHardware::TestStarted, answer.budget};
        call.result() = startHardwareDiagPolling(status, callback);
    });
}

Ret QorAdapter::startHardwareDiagPolling(HARDWARE_DIAG_STATUS_STRUCT& status,
                                         void (*callback)(HARDWARE_DIAG_STATUS_STRUCT*))
{
    return runFsaCall("startHardwareDiagPolling", SourceFile, __LINE__, this, [&](FsaCallScope& call) {
        const uint32_t testId = status.testId;
        const uint32_t type = status.hardwareType;
        const uint32_t task = status.subTask;
        int64_t budget = status.timeBudget;
        if (callback != nullptr)
            callback(&status);
        for (;;) {
            Platform::sleepMilliseconds(QorHardware::PollInterval * 1000);
            DiagnosticAnswer answer;
            answer.testId = testId;
            if (!call.check(__LINE__, "FsaGetHardwareStatus() Failed", askDiagnostic(m_hAdapter, type, task, answer)))
                return;
            const bool known = answer.status >= 3 && answer.status <= 6;
            status = HARDWARE_DIAG_STATUS_STRUCT{testId, type, task,
                                                 known ? answer.status : QorHardware::TestUnknownState, 0};
            if (callback != nullptr)
                callback(&status);
            if (answer.status != QorHardware::TestInProgress)
                return;
            budget -= QorHardware::PollInterval;
            if (budget < 1) {
                call.check(__LINE__, "Maximum timeout has been reached for the diagnostic test.", CodeTestTimeout);
                QorExtraErrorPrintf("Hardware Type: %d\tSub Task: %d", static_cast<int>(type),
                                    static_cast<int>(task));
                return;
            }
        }
    });
}

Ret QorAdapter::executeBackupUnitOperation(EnumBackupUnitCommand op, EnumBackupUnitSubComamnd sub,
                                           BuOperationResponseStruct& response)
{
    return runFsaCall("QorAdapter::executeBackupUnitOperation", SourceFile, __LINE__, this, [&](FsaCallScope& call) {
        if (!featureIs(*this, featTarnweldCommand, 1)) {
            call.check(__LINE__, "Tarnweld operation is not supported on this controller", CodeBuNotSupported);
            return;
        }
        const int command = static_cast<int>(op);
        const bool capacitorAbsent =
            featureIs(*this, featSuperCapManager, 1) && getSuperCapBUStatus() == SuperCapNone;
        if (command < 0 || command > 7) {
            call.check(__LINE__, "Invalid command specified", CodeBuInvalidCommand);
            return;
        }
        if (command != 1 && capacitorAbsent) {
            call.check(__LINE__, "SuperCap is not present on this controller", CodeBuSuperCapAbsent);
            return;
        }
        if (command == 0 && (static_cast<int>(sub) < 0 || static_cast<int>(sub) > 2)) {
            call.check(__LINE__, "Invalid sub command specified", CodeBuInvalidSubCommand);
            return;
        }
        FSA_HANDLE handle = call.openWriteHandle(__LINE__);
        if (handle == nullptr)
            return;
        uint32_t result = 0;
        if (!call.check(__LINE__, "FsaExecuteBackupUnitOperation()",
                        FsaExecuteBackupUnitOperation(handle, static_cast<uint32_t>(command),
                                                      static_cast<uint32_t>(sub), &result))) {
            QorExtraErrorPrintf("buOperation: %d\t buSubCommand: %d", command, static_cast<int>(sub));
            return;
        }
        if (command == 2 || command == 5 || command == 6)
            response.result = result;
    });
}
