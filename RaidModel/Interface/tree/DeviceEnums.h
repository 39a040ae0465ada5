// The enumerations of the devices, chunks, arrays and logical drives of the
// object model. Each is a 32-bit type: values a controller reports that have
// no name here still pass through unchanged.
#pragma once

#include "RaidLib/types/ModelTypes.h"
#include "RaidModel/Interface/tree/ModelEnums.h"

#include <cstdint>

// The SCSI peripheral device type of a physical device.
enum EnumPhysicalDeviceType : int32_t {
    DEVICE_TYPE_HARD_DRIVE = 0,
    DEVICE_TYPE_TAPE = 1,
    DEVICE_TYPE_PRINTER = 2,
    DEVICE_TYPE_SAFTE_ENCLOSURE = 3,
    DEVICE_TYPE_WORM = 4,
    DEVICE_TYPE_CDROM = 5,
    DEVICE_TYPE_SCANNER = 6,
    DEVICE_TYPE_OPTICAL = 7,
    DEVICE_TYPE_MEDIA_CHANGER = 8,
    DEVICE_TYPE_COMMUNICATIONS = 9,
    DEVICE_TYPE_UNKNOWN = 10,
    DEVICE_TYPE_ARRAY_CONTROLLER = 12,
    DEVICE_TYPE_ENCLOSURE_SERVICES = 13,
};

enum EnumPhysicalDeviceState : int32_t {
    PD_STATE_READY = 0,
    PD_STATE_ONLINE = 1,
    PD_STATE_FAILED = 2,
    PD_STATE_STANDBY = 3,
    PD_STATE_HOT_SPARE = 4,
    PD_STATE_REBUILDING = 5,
    PD_STATE_PARTITIONED = 6,
    PD_STATE_DOES_NOT_EXIST = 7,
    PD_STATE_UNSUPPORTED = 8,
    PD_STATE_COPYING_BACK = 9,
    PD_STATE_RAW_PASS_THROUGH = 10,
    PD_STATE_RAW_HBA = 11,
    PD_STATE_ERASE_IN_PROGRESS = 13,
};

// A channel's bus kind and a physical device's transport.
enum EnumChannelType : int32_t {
    CHANNEL_TYPE_SCSI = 0,
    CHANNEL_TYPE_SATA = 1,
    CHANNEL_TYPE_IDE = 2,
    CHANNEL_TYPE_FIBRE = 3,
    CHANNEL_TYPE_SAS = 4,
    CHANNEL_TYPE_SATA_ON_SAS = 5,
    CHANNEL_TYPE_SATA_SSD = 6,
    CHANNEL_TYPE_SAS_SSD = 7,
};

// Bus speeds by family: 1..7 parallel SCSI, 100.. IDE, 200.. fibre,
// 300..303 SATA, 400..403 SAS, 500..503 SATA on SAS.
enum EnumSpeed : int32_t {
    SPEED_UNSET = UnsetValue,
};

enum EnumChunkType : int32_t {
    CHUNK_TYPE_LOGICAL_MEMBER = 0,
    CHUNK_TYPE_RESERVED = 1,
    CHUNK_TYPE_UNASSIGNED_FREE = 2,
    CHUNK_TYPE_SPARE_ASSIGNMENT = 3,
};

enum EnumChunkState : int32_t {
    CHUNK_STATE_PRESENT = 0,
    CHUNK_STATE_REBUILDING = 1,
    CHUNK_STATE_INCONSISTENT = 2,
};

enum EnumSpareType : int32_t {
    SPARE_NONE = 0,
    SPARE_GLOBAL = 1,
    SPARE_DEDICATED = 2,
    SPARE_AUTO_REPLACE = 4,
};

enum EnumBootVolumeType : int32_t {
    BOOT_UNKNOWN = 0,
    BOOT_PRIMARY = 1,
    BOOT_SECONDARY = 2,
    BOOT_NONE = 3,
};

// What a hard drive is used for on a framework-family controller.
enum EnumPDConfigurationType : int32_t {
    PD_CONFIG_DATA = 0,
    PD_CONFIG_CACHE = 1,
    PD_CONFIG_UNASSIGNED = 2,
    PD_CONFIG_HBA = 3,
    PD_CONFIG_IN_TRANSIT = 4,
    PD_CONFIG_SPARE = 5,
};

enum EnumLogicalDeviceState : int32_t {
    LD_STATE_DOES_NOT_EXIST = 0,
    LD_STATE_FAILED = 1,
    LD_STATE_OPTIMAL = 2,
    LD_STATE_DEGRADED = 3,
    LD_STATE_RECONFIGURING = 4,
    LD_STATE_SYSTEM = 5,
    LD_STATE_DEGRADED_RECONFIGURING = 6,
    LD_STATE_DEGRADED_SYSTEM = 7,
    LD_STATE_SUBOPTIMAL = 8,
    LD_STATE_SUBOPTIMAL_RECONFIGURING = 9,
    LD_STATE_SUBOPTIMAL_SYSTEM = 10,
    LD_STATE_DEGRADED_REBUILDING = 11,
    LD_STATE_FLUSHING = 12,
    LD_STATE_SUBOPTIMAL_REBUILDING = 13,
};

enum EnumLogicalDeviceSubState : int32_t {
    LD_SUBSTATE_UNINITIALIZED = 5,
    LD_SUBSTATE_CLEARING = 6,
    LD_SUBSTATE_IMPACTED = 7,
    LD_SUBSTATE_UNSET = UnsetValue,
};

enum EnumLogicalDriveCacheMode : int32_t {
    LD_CACHE_NOT_SUPPORTED = 0,
    LD_CACHE_OFF = 1,
    LD_CACHE_ON = 2,
    LD_CACHE_ON_PROTECTED = 3,
};

enum EnumInitMethod : int32_t {
    INIT_CLEAR = 1,
    INIT_DEFAULT = 2,
};

enum EnumLogicalDriveHasPartition : int32_t {
    LD_NO_PARTITION = 0,
    LD_PARTITIONED = 1,
};

// Stripe-unit sizes in KB; 1 means not applicable.
enum EnumStripeSize : int32_t {
    STRIPE_NOT_APPLICABLE = 1,
};

enum EnumLDMorphType : int32_t {
    LD_MORPH_NONE = 0,
};

enum EnumRaid5EEState : int32_t {
    RAID5EE_EXPANDED = 0,
    RAID5EE_COMPACTED = 1,
    RAID5EE_COMPACTING = 2,
    RAID5EE_EXPANDING = 3,
    RAID5EE_UNSET = UnsetValue,
};

enum EnumLogicalDevicePMState : int32_t {
    LD_PM_FROM_MEMBERS = 0,
    LD_PM_ACTIVE = 1,
    LD_PM_STANDBY = 2,
    LD_PM_OFF = 3,
    LD_PM_VERIFYING = 4,
    LD_PM_STAY_AWAKE = 5,
};

enum EnumTembraPreferredSetting : int32_t {};
enum EnumTembraWriteCachePreferredSetting : int32_t {};
enum EnumTembraWriteCachePolicySetting : int32_t {
    TEMBRA_WC_POLICY_NOT_SUPPORTED = 9,
};

// Codes the back ends define and interpret; the model passes them on.
enum EnumLogicalDeviceFOCmd : int32_t {};
enum EnumSplitMirrorAction : int32_t {};
enum EnumModifyArrayType : int32_t {};
enum EnumDiskDiagType : int32_t {};
enum EnumHardDriveTask : int32_t {};
enum EnumErasePattern : int32_t {};

constexpr uint64_t UnsetId = UnsetValue;
