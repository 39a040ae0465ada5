// The records a caller exchanges with a controller's hardware-level
// services: PCI Express SerDes settings of a lane, the hardware diagnostic
// test's status, the backup unit's command response, and the PBSI
// configuration (RaidLib/types/PbsiRecord.h). The firmware API's own records are
// converted to and from these field by field.
#pragma once

#include "RaidLib/types/PbsiRecord.h"
#include "RaidModel/Interface/records/controller/BackupUnitResponse.h"
#include "RaidModel/Interface/tree/ModelEnums.h"

#include <cstdint>

// One SerDes request or answer (16 bytes): the structure version (1 is the
// only one handled), the lane, the sub-command and 8 data bytes whose use
// depends on the sub-command.
struct _SERDES_REQ_RESP_STRUCT {
    uint8_t version;
    uint8_t lane;
    uint8_t reserved[2];
    uint32_t subCommand;
    uint8_t data[8];
};
static_assert(sizeof(_SERDES_REQ_RESP_STRUCT) == 16, "the SerDes record is 16 bytes");

// The state of a hardware diagnostic test as the caller's callback sees it.
struct HARDWARE_DIAG_STATUS_STRUCT {
    uint32_t testId;
    uint32_t hardwareType;
    uint32_t subTask;
    uint32_t testStatus;
    uint32_t timeBudget; // seconds
};


namespace QorHardware {

// Hardware types.
constexpr EnumHardwareType BackupUnit = static_cast<EnumHardwareType>(1);
constexpr EnumHardwareType CacheMemory = static_cast<EnumHardwareType>(2);
constexpr EnumHardwareType Nvsram = static_cast<EnumHardwareType>(3);

// Diagnostic sub-tasks.
constexpr EnumHardwareDiagSubTask VerifyTask = static_cast<EnumHardwareDiagSubTask>(1);
constexpr EnumHardwareDiagSubTask LearnTask = static_cast<EnumHardwareDiagSubTask>(2);

// Test states.
constexpr uint32_t TestStarted = 2;
constexpr uint32_t TestInProgress = 3;
constexpr uint32_t TestUnknownState = 255;

// The report method that has the caller poll for the test's state.
constexpr uint16_t ReportByPolling = 2;
// Seconds between two status requests.
constexpr uint32_t PollInterval = 5;

// SerDes sub-command 255 and DFE/SerDes version 1.
constexpr uint32_t RefusedSubCommand = 255;
constexpr uint8_t RecordVersion = 1;

// The callback that receives the diagnostic test's state.
using DiagnosticStatusCallback = void (*)(HARDWARE_DIAG_STATUS_STRUCT*);

} // namespace QorHardware
