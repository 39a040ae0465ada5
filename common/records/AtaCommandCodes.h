// The ATA command codes (the command register) of the commands the program
// builds, passes through or judges, the SMART features it reads, and the
// DOWNLOAD MICROCODE subcommands (the features register): the values named
// once for every layer, read by each builder of a register block.
#pragma once

#include <cstdint>

namespace StructureLayouts {

namespace AtaCommand {
inline constexpr uint8_t RequestSenseDataExt = 0x0B;
inline constexpr uint8_t ReadNativeMaxAddressExt = 0x27;
inline constexpr uint8_t ReadLogExt = 0x2F;
inline constexpr uint8_t ReadLogDmaExt = 0x47;
inline constexpr uint8_t DownloadMicrocode = 0x92;
inline constexpr uint8_t IdentifyPacketDevice = 0xA1;
inline constexpr uint8_t Smart = 0xB0;
inline constexpr uint8_t SanitizeDevice = 0xB4;
inline constexpr uint8_t CheckPowerMode = 0xE5;
inline constexpr uint8_t IdentifyDevice = 0xEC;
inline constexpr uint8_t SecuritySetPassword = 0xF1;
inline constexpr uint8_t SecurityEraseUnit = 0xF4;
inline constexpr uint8_t SecurityDisablePassword = 0xF6;
inline constexpr uint8_t ReadNativeMaxAddress = 0xF8;
} // namespace AtaCommand

// The features of SMART the program reads.
namespace AtaSmartFeature {
inline constexpr uint8_t ReadData = 0xD0;
inline constexpr uint8_t ReadThresholds = 0xD1;
inline constexpr uint8_t ReadLog = 0xD5;
inline constexpr uint8_t ReturnStatus = 0xDA;
} // namespace AtaSmartFeature

namespace DownloadMicrocodeSubcommand {
inline constexpr uint8_t DownloadWithOffsetsSave = 0x03;
inline constexpr uint8_t DownloadAndSave = 0x07;
inline constexpr uint8_t DownloadWithOffsetsSaveForFuture = 0x0E;
inline constexpr uint8_t Activate = 0x0F;
// Not a subcommand the drive reads: the program's choice of sending the
// image with subcommand 0Eh and then activating it with 0Fh.
inline constexpr uint8_t DeferredThenActivate = 0xEF;
} // namespace DownloadMicrocodeSubcommand

} // namespace StructureLayouts
