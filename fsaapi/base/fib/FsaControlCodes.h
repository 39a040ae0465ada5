// The command codes a ContainerCommand FIB carries: its VM commands, the
// control commands of VM_Ioctl, the flash operations of FlashNewCode and
// the battery and NVRAM controls.
#pragma once

#include <cstdint>

// VM commands.
enum : uint32_t {
    VM_ContainerConfig = 2,
    VM_EnclosureMgt = 12,
    VM_DrvErrTblLog = 21,
    VM_SasNvsramAccess = 23,
    VM_GetDynAdapProps = 25,
};

constexpr uint32_t VM_Ioctl = 3;

// Control commands (VM_Ioctl subcommands).
enum : uint32_t {
    GetDeviceHandle = 1,
    GetDeviceProbeInfo = 5,
    GetDeviceCapacity = 6,
    GetBusInfo = 9,
    EnhancedGetDeviceProbeInfo = 11,
    EnhancedGetBusInfo = 12,
    ReadModePage = 17,
    Create_IO_Task = 48,
    Create_IO_Task_With_Text = 52,
    GetDeviceStatus = 67,
    TargetDeviceControl = 80,
    FlashNewCode = 82,
    GetDeviceFingerPrint = 88,
    NexusControl = 96,
};

// Flash operations.
enum : uint32_t {
    FLASH_OP_IDENTIFY = 0x11,
    FLASH_OP_BEGIN_BOOT = 0x12,
    FLASH_OP_BEGIN = 0x1205A,
    FLASH_OP_BEGIN_SECOND = 0x1206D,
    FLASH_OP_WRITE_CHUNK = 0x12033,
    FLASH_OP_END_WRITE = 0x12066,
    FLASH_OP_READ_CHUNK = 0x12078,
    FLASH_OP_READ_CHUNK_SECOND = 0x120C8,
};

// Battery and NVRAM control commands (sent to device handle 0).
enum : uint32_t {
    BATTERY_CTL_SPECIFICATION = 0x100,
    BATTERY_CTL_BASIC = 0x30000,
    BATTERY_CTL_SERIAL = 0x80000,
    BATTERY_CTL_NEXT_RECONDITION = 0xA0000,
    BATTERY_CTL_NEW_BATTERY = 0xF0000,
    BATTERY_CTL_STATUS_REPORT = 0x500000,
    BATTERY_CTL_EXTENDED = 0x700000,
};
