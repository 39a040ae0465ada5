// The operation codes (byte 0 of a command descriptor block) of the SCSI
// commands the program builds, reads or passes through, and the modes of
// WRITE BUFFER (byte 1 of its block): the values named once for every
// layer, read by each builder of a block.
#pragma once

#include <cstdint>

namespace StructureLayouts {

namespace ScsiOperation {
inline constexpr uint8_t TestUnitReady = 0x00;
inline constexpr uint8_t RequestSense = 0x03;
inline constexpr uint8_t Read6 = 0x08;
inline constexpr uint8_t Write6 = 0x0A;
inline constexpr uint8_t Inquiry = 0x12;
inline constexpr uint8_t ModeSelect6 = 0x15;
inline constexpr uint8_t ModeSense6 = 0x1A;
inline constexpr uint8_t StartStopUnit = 0x1B;
inline constexpr uint8_t ReceiveDiagnosticResults = 0x1C;
inline constexpr uint8_t SendDiagnostic = 0x1D;
inline constexpr uint8_t ReadCapacity10 = 0x25;
// The controller's vendor-specific BMIC read and write, which carry a BMIC
// command in byte 6.
inline constexpr uint8_t BmicRead = 0x26;
inline constexpr uint8_t BmicWrite = 0x27;
inline constexpr uint8_t Read10 = 0x28;
inline constexpr uint8_t Write10 = 0x2A;
inline constexpr uint8_t WriteAndVerify10 = 0x2E;
inline constexpr uint8_t Verify10 = 0x2F;
inline constexpr uint8_t ReadDefectData10 = 0x37;
inline constexpr uint8_t WriteBuffer = 0x3B;
inline constexpr uint8_t ReadBuffer = 0x3C;
inline constexpr uint8_t Sanitize = 0x48;
inline constexpr uint8_t LogSelect = 0x4C;
inline constexpr uint8_t LogSense = 0x4D;
inline constexpr uint8_t ModeSelect10 = 0x55;
inline constexpr uint8_t ModeSense10 = 0x5A;
inline constexpr uint8_t PersistentReserveIn = 0x5E;
inline constexpr uint8_t PersistentReserveOut = 0x5F;
inline constexpr uint8_t AtaPassThrough16 = 0x85;
inline constexpr uint8_t Read16 = 0x88;
inline constexpr uint8_t Write16 = 0x8A;
inline constexpr uint8_t WriteAndVerify16 = 0x8E;
inline constexpr uint8_t Verify16 = 0x8F;
// SERVICE ACTION IN(16): READ CAPACITY(16) is its service action 10h.
inline constexpr uint8_t ServiceActionIn16 = 0x9E;
inline constexpr uint8_t ReportLuns = 0xA0;
inline constexpr uint8_t AtaPassThrough12 = 0xA1;
// MAINTENANCE IN: REPORT SUPPORTED OPERATION CODES is its service action 0Ch.
inline constexpr uint8_t MaintenanceIn = 0xA3;
inline constexpr uint8_t Read12 = 0xA8;
inline constexpr uint8_t Write12 = 0xAA;
inline constexpr uint8_t WriteAndVerify12 = 0xAE;
inline constexpr uint8_t ReadDefectData12 = 0xB7;
} // namespace ScsiOperation

// The service actions (the low five bits of byte 1) of the two commands
// above that carry one.
namespace ScsiServiceAction {
inline constexpr uint8_t ReadCapacity16 = 0x10;
inline constexpr uint8_t ReportSupportedOperationCodes = 0x0C;
} // namespace ScsiServiceAction

namespace WriteBufferMode {
inline constexpr uint8_t VendorSpecific = 0x01;
inline constexpr uint8_t Data = 0x02;
inline constexpr uint8_t DownloadAndActivate = 0x04;
inline constexpr uint8_t DownloadSaveAndActivate = 0x05;
inline constexpr uint8_t DownloadWithOffsetsAndActivate = 0x06;
inline constexpr uint8_t DownloadWithOffsetsSaveAndActivate = 0x07;
inline constexpr uint8_t EchoBuffer = 0x0A;
inline constexpr uint8_t DownloadWithOffsetsSelectActivationSaveDefer = 0x0D;
inline constexpr uint8_t DownloadWithOffsetsSaveDeferActivate = 0x0E;
inline constexpr uint8_t ActivateDeferred = 0x0F;
// Not a mode the drive reads: the program's choice of sending the image
// in mode 0Eh and then activating it with mode 0Fh.
inline constexpr uint8_t DeferredThenActivate = 0xEF;
} // namespace WriteBufferMode

} // namespace StructureLayouts
