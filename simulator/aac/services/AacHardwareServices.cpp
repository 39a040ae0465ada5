#include "simulator/aac/services/AacHardwareServices.h"

#include <algorithm>

namespace Sim {

AacHardwareServices::AacHardwareServices(AacAdapter& adapter)
{
    adapter.setFibHandler(PbsiCommand, [this](Aac::Fib& fib) { answerPbsi(fib); });
    adapter.setFibHandler(SerdesCommand, [this](Aac::Fib& fib) { answerSerdes(fib); });
    adapter.setFibHandler(DiagnosticCommand, [this](Aac::Fib& fib) { answerDiagnostic(fib); });
    adapter.setFibHandler(BackupUnitCommand, [this](Aac::Fib& fib) { answerBackupUnit(fib); });
    adapter.setFibHandler(HardwareLogCommand, [this](Aac::Fib& fib) { answerHardwareLog(fib); });
}

void AacHardwareServices::answerPbsi(Aac::Fib& fib)
{
    Aac::Bytes payload = fib.payload();
    pbsiRequests.push_back({payload.u32(0), payload.u8(4), payload.u8(5)});
    const PbsiRequest& request = pbsiRequests.back();
    if (request.subCommand == 1 && pbsiStatus == 0) {
        pbsiConfiguration = request.configuration;
        pbsiSlaveAddress = request.slaveAddress;
    }
    payload.clear(0, 16);
    payload.u32(0, pbsiStatus);
    payload.u8(4, pbsiConfiguration);
    payload.u8(5, pbsiSlaveAddress);
}

void AacHardwareServices::answerSerdes(Aac::Fib& fib)
{
    Aac::Bytes payload = fib.payload();
    serdesRequests.push_back({payload.u8(0), payload.u8(1), payload.u32(4), payload.u32(8), payload.u64(16)});
    const SerdesRequest& request = serdesRequests.back();
    if (request.direction == 2 && serdesStatus == 0)
        serdesValue = request.value;
    payload.clear(0, 24);
    payload.u8(0, serdesVersion);
    payload.u8(1, request.lane);
    payload.u32(8, request.subCommand);
    payload.u32(12, serdesStatus);
    payload.u64(16, serdesValue);
}

void AacHardwareServices::answerDiagnostic(Aac::Fib& fib)
{
    Aac::Bytes payload = fib.payload();
    diagnosticRequests.push_back({payload.u32(0), payload.u32(4), payload.u32(12)});
    DiagnosticAnswer answer = diagnosticAnswers.empty() ? DiagnosticAnswer{255, 0, 0, 0} : diagnosticAnswers.front();
    if (diagnosticAnswers.size() > 1)
        diagnosticAnswers.pop_front();
    payload.clear(0, 20);
    payload.u32(0, 0);
    payload.u32(8, answer.status);
    payload.u32(12, answer.testId);
    payload.u16(16, answer.budget);
    payload.u16(18, answer.method);
}

void AacHardwareServices::answerBackupUnit(Aac::Fib& fib)
{
    Aac::Bytes payload = fib.payload();
    backupUnitRequests.push_back({payload.u32(8), payload.u32(12)});
    payload.clear(0, 16);
    payload.u32(8, backupUnitResultCode);
    payload.u32(12, backupUnitValue);
}

void AacHardwareServices::answerHardwareLog(Aac::Fib& fib)
{
    Aac::Bytes payload = fib.payload();
    const uint32_t type = payload.u32(4);
    hardwareLogRequests.push_back(type);
    const size_t room = std::min<size_t>(payload.size(), 28 + 512);
    payload.clear(0, room);
    const auto found = hardwareLogs.find(type);
    if (found == hardwareLogs.end())
        return; // no record: version 0
    const HardwareLog& log = found->second;
    payload.u16(0, log.version);
    payload.u32(4, type);
    payload.u32(12, log.hardwareStatus);
    payload.u16(16, log.logType);
    size_t length = 0;
    if (log.logType != 0) {
        length = std::min(log.text.size() + 1, room - 28);
        payload.copy(28, log.text.data(), std::min(log.text.size(), length));
    } else {
        for (size_t k = 0; k < log.counters.size() && 28 + 4 * k + 4 <= room; ++k)
            payload.u32(28 + 4 * k, log.counters[k]);
        length = 4 * log.counters.size();
    }
    payload.u16(18, static_cast<uint16_t>(length));
}

} // namespace Sim
