// The operation codes of the SCSI commands the simulated targets answer
// and the WRITE BUFFER modes their firmware downloads take, named once for
// every simulated device. The simulator sits below the program's record
// tables and names them itself; the tests hold each to those.
#pragma once

#include <cstdint>

namespace Sim {

namespace ScsiOperation {
constexpr uint8_t TestUnitReady = 0x00;
constexpr uint8_t RequestSense = 0x03;
constexpr uint8_t Inquiry = 0x12;
constexpr uint8_t ModeSelect6 = 0x15;
constexpr uint8_t ModeSense6 = 0x1A;
constexpr uint8_t ReceiveDiagnosticResults = 0x1C;
constexpr uint8_t ReadCapacity10 = 0x25;
constexpr uint8_t Read10 = 0x28;
constexpr uint8_t Write10 = 0x2A;
constexpr uint8_t ReadDefectData10 = 0x37;
constexpr uint8_t WriteBuffer = 0x3B;
constexpr uint8_t ReadBuffer = 0x3C;
constexpr uint8_t Sanitize = 0x48;
constexpr uint8_t LogSelect = 0x4C;
constexpr uint8_t LogSense = 0x4D;
constexpr uint8_t ModeSelect10 = 0x55;
constexpr uint8_t ModeSense10 = 0x5A;
constexpr uint8_t AtaPassThrough16 = 0x85;
constexpr uint8_t Read16 = 0x88;
constexpr uint8_t Write16 = 0x8A;
// SERVICE ACTION IN(16), answered as READ CAPACITY(16).
constexpr uint8_t ServiceActionIn16 = 0x9E;
constexpr uint8_t AtaPassThrough12 = 0xA1;
// MAINTENANCE IN, answered as REPORT SUPPORTED OPERATION CODES.
constexpr uint8_t MaintenanceIn = 0xA3;
constexpr uint8_t ReadDefectData12 = 0xB7;
} // namespace ScsiOperation

namespace WriteBufferMode {
constexpr uint8_t DownloadAndActivate = 0x04;
constexpr uint8_t DownloadSaveAndActivate = 0x05;
constexpr uint8_t DownloadWithOffsetsAndActivate = 0x06;
constexpr uint8_t DownloadWithOffsetsSaveAndActivate = 0x07;
constexpr uint8_t DownloadWithOffsetsSelectActivationSaveDefer = 0x0D;
constexpr uint8_t DownloadWithOffsetsSaveDeferActivate = 0x0E;
constexpr uint8_t ActivateDeferred = 0x0F;
} // namespace WriteBufferMode

} // namespace Sim
