// The object model's enumerations and request records that the library
// carries between the commands and the tree's objects without reading
// them. The object model (or the back end) defines each of them; here they
// are only declared, so the library's interfaces can name them without
// depending on the layers above.
//
// Every enumeration is a 32-bit type: its definition must say
// `: int32_t`, which the compiler checks against these declarations. The
// records are plain structs of these names.
#pragma once

#include <cstdint>

// Logical drives, chunks and tasks.
enum EnumRaidLevel : int32_t;
enum EnumStripeSize : int32_t;
enum EnumChunkType : int32_t;
enum EnumPriorityLevel : int32_t;
enum EnumInitMethod : int32_t;
enum EnumLogicalDriveCacheMode : int32_t;
enum EnumLogicalDeviceState : int32_t;
enum EnumLogicalDeviceFOCmd : int32_t;
enum EnumBootVolumeType : int32_t;
enum EnumDeleteAllLDForceOption : int32_t;
enum EnumTaskType : int32_t;
enum EnumHardDriveTask : int32_t;
enum EnumErasePattern : int32_t;

// Arrays.
enum EnumSplitMirrorAction : int32_t;
enum EnumModifyArrayType : int32_t;
enum EnumSpareType : int32_t;

// Controller settings.
enum EnumLatencySetting : int32_t;
enum EnumPowerMode : int32_t;
enum EnumQueueDepth : int32_t;
enum EnumConsistencyCheckMode : int32_t;
enum EnumErrorTunableProfile : int32_t;
enum EnumGlobalMaxSASPhyLinkRate : int32_t;
enum EnumHistoryBufferLogSevLevel : int32_t;
enum EnumGlobalPhysicalDevicesWriteCachePolicy : int32_t;
enum EnumFunctionalMode : int32_t;
enum EnumConnFunctionalMode : int32_t;
enum EnumPerformanceMode : int32_t;
enum EnumHardDriveCacheMode : int32_t;
enum EnumConfigurationSource : int32_t;
enum EnumAdapterDiagType : int32_t;
enum EnumHardwareType : int32_t;
enum EnumHardwareDiagSubTask : int32_t;

// The SSD cache pool.
enum EnumTembraPreferredSetting : int32_t;
enum EnumTembraWriteCachePreferredSetting : int32_t;
enum EnumTembraWriteCachePolicySetting : int32_t;

// Configuration playback.
enum EnumForceOption : int32_t;

// Physical devices.
enum EnumPhysicalDeviceState : int32_t;
enum EnumDiskDiagType : int32_t;
enum EnumIdentifyOption : int32_t;

// Controller logs.
enum EnumLogTypeRequest : int32_t;
enum EnumDeviceLogErrorCounter : int32_t;

// Enclosures.
enum EnumAlarmState : int32_t;
enum EnumSESPageCodes : int32_t;
enum EnumSES2EnclosureUpgradeType : int32_t;

struct _PBSI_REQ_RESP_STRUCT;
struct DISK_DIAGNOSTIC_STATE;
struct ERROR_TUNABLE_PARAM_STRUCT;
struct PERF_MODE_PARAMS;
struct HARDWARE_DIAG_STATUS_STRUCT;
