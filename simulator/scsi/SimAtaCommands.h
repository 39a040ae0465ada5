// The ATA command codes the simulated SATA drives answer through ATA
// PASS-THROUGH and the SMART features they read, named once for every
// simulated device. The simulator sits below the program's record tables
// and names them itself; the tests hold each to those.
#pragma once

#include <cstdint>

namespace Sim {

namespace AtaCommand {
constexpr uint8_t ReadLogExt = 0x2F;
constexpr uint8_t DownloadMicrocode = 0x92;
constexpr uint8_t Smart = 0xB0;
constexpr uint8_t SanitizeDevice = 0xB4;
constexpr uint8_t IdentifyDevice = 0xEC;
constexpr uint8_t SecuritySetPassword = 0xF1;
constexpr uint8_t SecurityDisablePassword = 0xF6;
} // namespace AtaCommand

namespace AtaSmartFeature {
constexpr uint8_t ReadData = 0xD0;
constexpr uint8_t ReturnStatus = 0xDA;
} // namespace AtaSmartFeature

} // namespace Sim
