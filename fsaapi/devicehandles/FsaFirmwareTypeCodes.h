// Translations of the firmware's bus and device type codes.
#pragma once

#include <cstdint>

// 1 to 13 stay as they are; anything else is 0.
uint32_t TranslateFwBusTypeToFsaChannel(uint32_t code);
// 1 gives 0; 2, 3 and 4 stay; anything else is 1.
uint32_t TranslateFwDevTypeToFsaDevType(uint32_t code);
