// The PBSI sideband interface configuration as callers of the controller
// operations exchange it (8 bytes): the sub-command (0 read, 1 write; 255
// is refused), the configuration byte and the slave address.
//
// Configuration byte: bits 0 and 1 the bus frequency (2: 100 kHz, 3:
// 400 kHz, any other value: the interface is not enabled), bit 3 clock
// stretching enabled, bit 4 the MCTP protocol is supported (clear: plain
// PBSI).
#pragma once

#include <cstdint>

struct _PBSI_REQ_RESP_STRUCT {
    uint32_t subCommand;
    uint8_t configuration;
    uint8_t slaveAddress;
    uint8_t reserved[2];
};
static_assert(sizeof(_PBSI_REQ_RESP_STRUCT) == 8, "the PBSI record is 8 bytes");

namespace PbsiConfiguration {
constexpr uint8_t FrequencyMask = 0x03;
constexpr uint8_t Frequency100kHz = 2;
constexpr uint8_t Frequency400kHz = 3;
constexpr uint8_t ClockStretching = 0x08;
constexpr uint8_t MctpSupported = 0x10;
} // namespace PbsiConfiguration
