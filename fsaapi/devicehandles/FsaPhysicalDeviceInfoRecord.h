// The fields of the controller's physical-device record (one entry of the
// configuration snapshot, QORIO_PHYDEV_INFO_SIZE bytes) that the device
// reads take apart: byte offsets and flag bits.
#pragma once

#include <cstdint>

enum : uint32_t {
    PHYDEV_VALIDITY = 0,      // bit 0: PHYDEV_B_FLAG3 valid; bit 1: PHYDEV_B_FLAG4 valid
    PHYDEV_BUS = 12,
    PHYDEV_TARGET = 16,
    PHYDEV_LUN = 24,          // one byte
    PHYDEV_SPEED = 32,
    PHYDEV_CHANNEL_TYPE = 36, // one byte
    PHYDEV_KIND = 37,
    PHYDEV_WRITE_CACHE = 38,
    PHYDEV_SLOT = 39,
    PHYDEV_BLOCK_COUNT = 40,
    PHYDEV_BLOCK_SIZE = 64,
    PHYDEV_FLAGS_A = 68,
    PHYDEV_FLAGS_B = 69,
    PHYDEV_FLAGS_C = 70,
    PHYDEV_WWN = 72,
    PHYDEV_PERIPHERAL = 80,
    PHYDEV_REMOVABLE = 81,
    PHYDEV_VERSION = 82,
    PHYDEV_INQUIRY = 88,
    PHYDEV_REVISION = 112,
    PHYDEV_VENDOR_SPECIFIC = 116,
    PHYDEV_IDENT_WORD = 132,
    PHYDEV_WWN_BYTES = 288,   // eight bytes, most significant first
    PHYDEV_COPIED = 304,      // 20 bytes
    PHYDEV_QUEUE = 324,
    PHYDEV_ENCLOSURE = 332,
    PHYDEV_TASK = 336,
    PHYDEV_STATE = 352,
    PHYDEV_OPTIONS = 356,
    PHYDEV_VALUE_A = 368,
    PHYDEV_VALUE_B = 372,
    PHYDEV_OS_ADDRESS = 376,  // channel, target, LUN
    PHYDEV_NIBBLES = 400,
    PHYDEV_VALUE_C = 404,
    PHYDEV_EXTRA = 408,       // six words
};

// Bits of PHYDEV_FLAGS_A.
enum : uint8_t {
    PHYDEV_A_NOT_USABLE = 1u << 0,
    PHYDEV_A_BLINKING = 1u << 1,
    PHYDEV_A_READY = 1u << 4,
    PHYDEV_A_FLAG5 = 1u << 5,
    PHYDEV_A_OS_ADDRESS_INVALID = 1u << 6,
    PHYDEV_A_FLAG7 = 1u << 7,
};
// Bits of PHYDEV_FLAGS_B.
enum : uint8_t {
    PHYDEV_B_FLAG0 = 1u << 0,
    PHYDEV_B_FLAG1 = 1u << 1,
    PHYDEV_B_FLAG3 = 1u << 3,
    PHYDEV_B_FLAG4 = 1u << 4,
    PHYDEV_B_FLAG6 = 1u << 6,
    PHYDEV_B_OS_ADDRESS = 1u << 7,
};
// Bits of PHYDEV_FLAGS_C.
enum : uint8_t {
    PHYDEV_C_OS_ADDRESS = 1u << 0,
};
