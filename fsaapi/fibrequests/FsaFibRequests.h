// Adapter requests that travel in FIB commands of their own (908 to 919)
// rather than as container commands: the backup unit, the hardware log,
// the PBSI and PCIe SerDes settings, the equalizer readings of PCIe lanes
// and SAS phys, the hardware diagnostic test, the controller's internal
// log, the SAS expander requests and the ATA pass-through.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstdint>

// Statuses of these requests.
enum : FSA_STATUS {
    FSA_STS_SAS_EXPANDER_FAILED = 660,
    FSA_STS_SAS_EXPANDER_STATUS_2 = 661,
    FSA_STS_SAS_EXPANDER_STATUS_3 = 662,
    FSA_STS_SAS_EXPANDER_STATUS_4 = 663,
    FSA_STS_INTERNAL_LOG_BAD_ANSWER = 668,
    FSA_STS_SMP_REQUEST_TOO_LONG = 670,
    FSA_STS_SMP_RESPONSE_TOO_LONG = 671,
    FSA_STS_SMP_REQUEST_INCOMPLETE = 672,
    FSA_STS_SMP_RESPONSE_INCOMPLETE = 673,
    FSA_STS_DIAGNOSTIC_FAILED = 713,
    FSA_STS_DIAGNOSTIC_SUBTASK_FAILED = 715,
    FSA_STS_EQUALIZER_BAD_VERSION = 725,
    FSA_STS_SERDES_REFUSED = 726,
    FSA_STS_SERDES_BAD_VERSION = 727,
    FSA_STS_SERDES_WRONG_SUBCOMMAND = 728,
    FSA_STS_SERDES_WRONG_SELECTOR = 729,
    FSA_STS_PBSI_STATUS_3 = 731,
    FSA_STS_PBSI_STATUS_2 = 732,
    FSA_STS_HARDWARE_LOG_INVALID = 739,
    FSA_STS_HARDWARE_LOG_WRONG_TYPE = 740,
    FSA_STS_BACKUP_UNIT_BAD_OPERATION = 741,
};

// The most data bytes one SAS expander FIB carries.
constexpr uint32_t FSA_SAS_EXPANDER_CHUNK = 452;
// Data area of the hardware-log record.
constexpr uint32_t FSA_HARDWARE_LOG_DATA_SIZE = 512;

struct FSA_HARDWARE_LOG {
    uint16_t validity; // 1 once read
    uint32_t logType;
    uint16_t logSelector;
    uint32_t answerWord;
    uint16_t answerHalf;
    uint16_t dataLength;
    uint8_t data[FSA_HARDWARE_LOG_DATA_SIZE];
};

struct FSA_PBSI_CONFIG {
    uint32_t subCommand;
    uint8_t firstSetting;
    uint8_t secondSetting;
};

struct FSA_PCI_SERDES_INFO {
    uint8_t version; // 1 after a successful get
    uint8_t laneSelector;
    uint32_t subCommand;
    uint64_t value;
};

struct FSA_PHY_DFE_INFO {
    uint8_t validity; // 1 once read
    uint8_t number;   // lane or phy
    uint32_t answerWord;
    uint8_t readings[96];
    uint32_t firstTrailer;
    uint32_t secondTrailer;
};

struct FSA_CONTROLLER_LOG_INFO {
    uint64_t first;
    uint64_t second;
    uint32_t third;
    uint16_t fourth;
    uint8_t fifth;
};

// The ATA task-file registers: each 16-bit register low byte first (bytes
// 0 to 9), then device (10), command (11) and control (12).
struct FSA_ATA_REGISTERS {
    uint8_t registers[13];
    uint32_t is48Bit; // non-zero: the 16-byte command form (set to 1)
};

// ATA transfer directions.
enum : uint32_t {
    FSA_ATA_NO_DATA = 0,
    FSA_ATA_FROM_DEVICE = 1,
    FSA_ATA_TO_DEVICE = 2,
};

FSA_STATUS FsaExecuteBackupUnitOperation(FSA_HANDLE handle, uint32_t operation, uint32_t subCommand, uint32_t* result);
FSA_STATUS FsaGetHardwareLog(FSA_HANDLE handle, FSA_HARDWARE_LOG* record);
FSA_STATUS FsaSetPbsiConfiguration(FSA_HANDLE handle, const FSA_PBSI_CONFIG* record);
FSA_STATUS FsaGetPbsiConfiguration(FSA_HANDLE handle, FSA_PBSI_CONFIG* record);
FSA_STATUS FsaSetPCISerdesInfo(FSA_HANDLE handle, const FSA_PCI_SERDES_INFO* record);
FSA_STATUS FsaGetPCISerdesInfo(FSA_HANDLE handle, FSA_PCI_SERDES_INFO* record);
FSA_STATUS FsaGetPhyPCIDfeInfo(FSA_HANDLE handle, uint32_t lane, FSA_PHY_DFE_INFO* record);
FSA_STATUS FsaGetPhySASDfeInfo(FSA_HANDLE handle, uint32_t phy, FSA_PHY_DFE_INFO* record);
FSA_STATUS FsaRunHardwareDiagnosticTest(FSA_HANDLE handle, uint32_t hardwareType, uint32_t subTask, uint32_t* result,
                                        uint32_t* parameter, uint16_t* firstResult, uint16_t* secondResult);
FSA_STATUS FsaGetControllerInternalLogInfo(FSA_HANDLE handle, uint32_t logType, FSA_CONTROLLER_LOG_INFO* record);
// The log's bytes into the buffer: success only when every byte the answer
// announces arrived; `delivered`, when given, takes their number.
FSA_STATUS FsaGetControllerInternalLogData(FSA_HANDLE handle, uint32_t logType, void* buffer, uint32_t bufferSize,
                                           uint32_t* delivered = nullptr);
FSA_STATUS FsaGetExpanderCount(FSA_HANDLE handle, uint32_t* count);
FSA_STATUS FsaGetSASAddress(FSA_HANDLE handle, uint32_t expander, const uint32_t* length, void* address);
FSA_STATUS FsaSendSMPCommand(FSA_HANDLE handle, uint32_t expander, uint32_t requestLength, const void* request,
                             void* response, uint32_t* responseSize);
FSA_STATUS FsaSendATACommand(FSA_HANDLE handle, const FSA_STORAGE_DEVICE* device, FSA_ATA_REGISTERS* registers,
                             uint32_t protocol, uint32_t direction, uint32_t modeBits, void* data,
                             uint32_t* dataLength);
