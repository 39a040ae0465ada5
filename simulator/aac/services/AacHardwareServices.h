// The hardware-level services of a simulated firmware-API adapter, each in
// a FIB of its own: the backup unit's commands (913), the hardware
// diagnostic test (915), the PBSI configuration (916), the hardware logs of
// the backup unit, cache memory and NVSRAM (918) and the PCI Express
// SerDes settings (919). Every request is kept for the test to read.
#pragma once

#include "simulator/aac/AacAdapter.h"
#include "simulator/aac/AacCtStatus.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace Sim {

class AacHardwareServices {
public:
    static constexpr uint16_t BackupUnitCommand = 913;
    static constexpr uint16_t DiagnosticCommand = 915;
    static constexpr uint16_t PbsiCommand = Aac::PowerBackupInfo;
    static constexpr uint16_t HardwareLogCommand = 918;
    static constexpr uint16_t SerdesCommand = 919;

    explicit AacHardwareServices(AacAdapter& adapter);

    // --- PBSI
    uint8_t pbsiConfiguration = 0;
    uint8_t pbsiSlaveAddress = 0;
    uint32_t pbsiStatus = 0; // 2 and 3: the firmware refuses the setting
    struct PbsiRequest {
        uint32_t subCommand;
        uint8_t configuration;
        uint8_t slaveAddress;
    };
    std::vector<PbsiRequest> pbsiRequests;

    // --- SerDes
    uint8_t serdesVersion = 1;
    uint32_t serdesStatus = 0;
    uint64_t serdesValue = 0; // the 8 data bytes answered, little-endian
    struct SerdesRequest {
        uint8_t version;
        uint8_t lane;
        uint32_t direction; // 1 read, 2 write
        uint32_t subCommand;
        uint64_t value;
    };
    std::vector<SerdesRequest> serdesRequests;

    // --- diagnostic test: one answer per request, the last one repeated
    struct DiagnosticAnswer {
        uint32_t status;   // 2 started, 3 in progress, 4 to 6 finished
        uint32_t testId;
        uint16_t budget;   // seconds
        uint16_t method;   // 2: the caller polls
    };
    std::deque<DiagnosticAnswer> diagnosticAnswers{{2, 7, 12, 2}};
    struct DiagnosticRequest {
        uint32_t hardwareType;
        uint32_t subTask;
        uint32_t testId;
    };
    std::vector<DiagnosticRequest> diagnosticRequests;

    // --- backup unit
    uint32_t backupUnitResultCode = AacCtStatus::Ok; // or NoSuchDevice (invalid), 144 (busy)
    uint32_t backupUnitValue = 0;
    struct BackupUnitRequest {
        uint32_t function;
        uint32_t subFunction;
    };
    std::vector<BackupUnitRequest> backupUnitRequests;

    // --- hardware logs by hardware type (1 backup unit, 2 cache memory,
    // 3 NVSRAM): a text log (logType not 0) or counters.
    struct HardwareLog {
        uint16_t version = 1;
        uint32_t hardwareStatus = 0;
        uint16_t logType = 0;
        std::vector<uint32_t> counters;
        std::string text;
    };
    std::map<uint32_t, HardwareLog> hardwareLogs;
    std::vector<uint32_t> hardwareLogRequests;

private:
    void answerPbsi(Aac::Fib& fib);
    void answerSerdes(Aac::Fib& fib);
    void answerDiagnostic(Aac::Fib& fib);
    void answerBackupUnit(Aac::Fib& fib);
    void answerHardwareLog(Aac::Fib& fib);
};

} // namespace Sim
