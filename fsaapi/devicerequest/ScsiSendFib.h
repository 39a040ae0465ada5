// The device control request: a VM_Ioctl container FIB that carries one
// control command for a physical device (or for the adapter's buses), and
// the probe and bus information read through it.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/fib/FsaControlCodes.h"

#include <cstdint>

class FSAAPI_CONTEXT;

constexpr uint32_t FSA_SCSI_OBJECT_KIND = 9;
constexpr uint32_t FSA_SCSI_MAX_CONTROL_DATA = 456;


// Sends control command `command` for device `handle` with `length` bytes of
// `data`, which receives the answer data: 1 or the mapped failure (raised
// when `throwOnError` is non-zero).
FSA_STATUS SCSI_sendfib(FSAAPI_CONTEXT* context, uint32_t handle, uint32_t command, void* data, uint32_t length,
                        int throwOnError);

constexpr uint32_t ENHANCED_BUS_INFO_SIZE = 156;
constexpr uint32_t OLD_BUS_INFO_SIZE = 32;
constexpr uint32_t ENHANCED_PROBE_INFO_SIZE = 204;
constexpr uint32_t OLD_PROBE_INFO_SIZE = 108;
constexpr uint32_t FSA_MAX_BUSES = 10;

struct EnhancedGetBusInfo_CSS {
    unsigned char bytes[ENHANCED_BUS_INFO_SIZE];
};
enum : uint32_t {
    BUS_INFO_COUNT = 4,
    BUS_INFO_DEVICES_PER_BUS = 8,
    BUS_INFO_ID = 12,
    BUS_INFO_KIND = 22,
    BUS_INFO_VERSION = 32,
    BUS_INFO_TYPE = 36,
    BUS_INFO_PORTS = 76,
    BUS_INFO_SPEED = 86,
};

struct EnhancedGetDeviceProbeInfo_CSS {
    unsigned char bytes[ENHANCED_PROBE_INFO_SIZE];
};
// Fields of the probe record.
enum : uint32_t {
    PROBE_INQUIRY = 0,
    PROBE_REVISION = 24,
    PROBE_SLOT = 32,
    PROBE_PERIPHERAL = 36,
    PROBE_REMOVABLE = 44,
    PROBE_VENDOR_SPECIFIC = 60,
    PROBE_IDENT_WORD = 76,
    PROBE_FLAGS = 80,
    PROBE_BUS = 92,
    PROBE_TARGET = 96,
    PROBE_LUN = 100,
    PROBE_TRANSFER_FLAGS = 104,
    PROBE_WIDE = 105,
    PROBE_RATE_FACTOR = 106,
    PROBE_OFFSET = 107,
    PROBE_VERSION = 108,
    PROBE_SPEED = 112,
    PROBE_BUS_TYPE = 116,
    PROBE_DEVICE_TYPE = 120,
    PROBE_WWN = 124,
    PROBE_QUEUE = 148,
    PROBE_ENCLOSURE = 152,
};
// Bits and parts of the probe record's bytes.
enum : uint8_t {
    PROBE_SMART_CAPABLE = 1u << 0,   // PROBE_FLAGS
    PROBE_MEDIA_READY = 1u << 1,     // PROBE_FLAGS
    TRANSFER_CLASS_FAST = 1u << 0,   // PROBE_TRANSFER_FLAGS
    TRANSFER_CLASS_MEDIUM = 1u << 2, // PROBE_TRANSFER_FLAGS
    TRANSFER_SYNCHRONOUS = 1u << 5,  // PROBE_TRANSFER_FLAGS
    PERIPHERAL_QUALIFIER = 0xE0,     // PROBE_PERIPHERAL
    PERIPHERAL_TYPE = 0x1F,          // PROBE_PERIPHERAL
};
// Peripheral device types of PROBE_PERIPHERAL.
enum : uint32_t {
    TYPE_DIRECT_ACCESS = 0,
    TYPE_PROCESSOR = 3,
    TYPE_ENCLOSURE_SERVICES = 14,
};

FSA_STATUS SCSI_GetBusInfo(FSAAPI_CONTEXT* context, EnhancedGetBusInfo_CSS* record);
bool SCSI_GetBusInfoIsSupported(const EnhancedGetBusInfo_CSS* record, uint32_t offset);
FSA_STATUS SCSI_GetDeviceProbeInfo(FSAAPI_CONTEXT* context, uint32_t handle, EnhancedGetDeviceProbeInfo_CSS* record);
bool SCSI_GetDeviceProbeInfoIsSupported(const EnhancedGetDeviceProbeInfo_CSS* record, uint32_t offset);
