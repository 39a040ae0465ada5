// The enumerations of the object model. Each is a 32-bit type: values the
// controllers report that have no name here still pass through unchanged.
#pragma once

#include "RaidModel/Interface/tree/FeatureFlags.h"

#include <cstdint>

// An id, index, speed or count that is not set.
constexpr int32_t UnsetValue = 0x7fffffff;

enum EnumRaidLevel : int32_t {
    RAID_0 = 0,
    RAID_1 = 1,
    RAID_1E = 2,
    RAID_3 = 3,
    RAID_4 = 4,
    RAID_5 = 5,
    RAID_5E = 6,
    RAID_5EE = 7,
    RAID_00 = 8,
    RAID_10 = 9,
    RAID_1E0 = 10,
    RAID_50 = 11,
    RAID_5E0 = 12,
    RAID_SPANNED_VOLUME = 13,
    RAID_RAID_VOLUME = 14,
    RAID_SIMPLE_VOLUME = 15,
    RAID_6 = 16,
    RAID_60 = 17,
    RAID_6_REED_SOLOMON = 18,
    RAID_60_REED_SOLOMON = 19,
    RAID_1ZDQ = 20,
    RAID_10ZDQ = 21,
    RAID_51 = 22,
    RAID_61 = 23,
    RAID_LEVEL_NONE = UnsetValue,
};

enum EnumAlarmState : int32_t {
    ALARM_NOT_AVAILABLE = 0,
    ALARM_ENABLED = 1,
    ALARM_DISABLED = 2,
    ALARM_SILENCED = 3,
    ALARM_SOUNDING = 4,
};

// Starting (0) or stopping (any other value) the identification of a
// device by blinking.
enum EnumIdentifyOption : int32_t {
    IDENTIFY_START = 0,
    IDENTIFY_STOP = 1,
};

// SES diagnostic page codes an SES-2 enclosure device reads and sends.
enum EnumSESPageCodes : int32_t {
    SES_PAGE_SUPPORTED_DIAGNOSTIC_PAGES = 0x00,
    SES_PAGE_CONFIGURATION = 0x01,
    SES_PAGE_ENCLOSURE_STATUS_CONTROL = 0x02,
    SES_PAGE_STRING_IN_OUT = 0x04,
    SES_PAGE_ELEMENT_DESCRIPTOR = 0x07,
    SES_PAGE_ADDITIONAL_ELEMENT_STATUS = 0x0a,
    SES_PAGE_DOWNLOAD_MICROCODE = 0x0e,
};

// The kind of image an SES-2 enclosure's firmware update loads.
enum EnumSES2EnclosureUpgradeType : int32_t {
    SES2_UPGRADE_EXPANDER_FIRMWARE = 1,
    SES2_UPGRADE_MANUFACTURING_IMAGE = 2,
    SES2_UPGRADE_CPLD_IMAGE = 3,
};

// The functional mode of a controller connector.
enum EnumConnFunctionalMode : int32_t {
    CONN_MODE_RAID_EXPOSE_RAW = 0,
    CONN_MODE_HBA = 1,
    CONN_MODE_RAID_HIDE_RAW = 2,
    CONN_MODE_MIXED = 3,
};

// SAS link rates use the SAS standard's codes: 8 1.5 Gbps, 9 3 Gbps,
// 10 6 Gbps, 11 12 Gbps; the negotiated rate also 1 disabled, 2 failed and
// 3 SATA spin-up hold.
enum EnumSASNegotiatedLinkRate : int32_t {
    SAS_LINK_PHY_DISABLED = 1,
    SAS_LINK_PHY_FAILED = 2,
    SAS_LINK_SATA_SPINUP_HOLD = 3,
    SAS_LINK_1_5_GBPS = 8,
    SAS_LINK_3_GBPS = 9,
    SAS_LINK_6_GBPS = 10,
    SAS_LINK_12_GBPS = 11,
};
enum EnumSASProgrammedLinkRate : int32_t {};
enum EnumSASHardwareLinkRate : int32_t {};
// The SAS standard's attached-device-type code.
enum EnumSASDeviceType : int32_t {};
// The routing attribute of an expander phy.
enum EnumSASRoutingType : int32_t {};

// Selects one limit of a controller (Adapter::getLimit).
enum Limit : int32_t {
    LIMIT_MAX_LOGICAL_DRIVES = 1,
    LIMIT_MAX_ARRAYS = 2,
    LIMIT_MAX_SPANNED_ARRAYS = 3,
    LIMIT_MAX_CHANNELS = 4,
    LIMIT_MAX_ID = 5,
    LIMIT_MAX_DEVICES_PER_ARRAY = 6,
    LIMIT_MAX_CONTROLLERS = 7,
    LIMIT_MAX_GLOBAL_SPARES = 10,
    LIMIT_MAX_SIMPLE_VOLUMES = 12,
    LIMIT_MAX_RAID0_PER_ADAPTER = 13,
    LIMIT_MAX_POOLED_SPARES = 28,
    LIMIT_MAX_ARRAYS_PER_DRIVE = 29,
    LIMIT_MAX_PARALLEL_CONSISTENCY_CHECKS = 30,
};

// Controller types, states, settings and request codes that the back ends
// define and interpret; the model stores and passes them unchanged.
enum EnumAdapterType : int32_t {};
enum EnumControllerStatus : int32_t {};
enum EnumPriorityLevel : int32_t {};
enum EnumHardDriveCacheMode : int32_t {};
enum EnumPerformanceMode : int32_t {};
enum EnumFunctionalMode : int32_t {};
enum EnumBackplaneMode : int32_t {};
enum EnumHistoryBufferLogSevLevel : int32_t {};
enum EnumErrorTunableProfile : int32_t {};
enum EnumVerifyWriteSetting : int32_t {};
enum EnumConsistencyCheckMode : int32_t {};
enum EnumLatencySetting : int32_t {};
enum EnumBiosMode : int32_t {};
enum EnumLogTypeRequest : int32_t {};
enum EnumHardwareType : int32_t {};
enum EnumDeviceLogErrorCounter : int32_t {};
enum EnumCpldCommand : int32_t {};
enum EnumUARTControlSubCommand : int32_t {};
enum EnumSetBiosParamsCommand : int32_t {};
enum EnumAdapterDiagType : int32_t {};
enum EnumGlobalPhysicalDevicesWriteCachePolicy : int32_t {};
enum EnumFairnessMode : int32_t {};
enum EnumGlobalMaxSASPhyLinkRate : int32_t {};
enum EnumDeleteAllLDForceOption : int32_t {};
enum EnumQueueDepth : int32_t {};
enum EnumPowerMode : int32_t {};
enum EnumHardwareDiagSubTask : int32_t {};
enum EnumBackupUnitCommand : int32_t {};
enum EnumBackupUnitSubComamnd : int32_t {};
