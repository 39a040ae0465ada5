// The records of an adapter event as the API hands it to its callers: the
// 32-bit event code, the 320-byte event details laid out by the code, and
// the event's group (which object of the adapter the event is about).
#pragma once

#include "common/bytes/ByteReader.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstddef>
#include <cstdint>

// The details of one event: 320 bytes whose layout depends on the event
// code. Little-endian words; `word(n)` is the u32 at byte 4n.
struct FSA_EVENT_DETAILS {
    static constexpr size_t Size = 320;
    unsigned char bytes[Size];

    // A word beyond the details reads as 0.
    uint32_t word(size_t n) const { return n >= Size / 4 ? 0 : Common::ByteReader(bytes, Size).le32(4 * n); }
};
static_assert(sizeof(FSA_EVENT_DETAILS) == 320, "event details are 320 bytes");

// Group kinds of tag_FSA_EVENT_GROUP_INFO.
enum : uint32_t {
    FSA_EVENT_GROUP_NONE = 0,
    FSA_EVENT_GROUP_ADAPTER = 1,
    FSA_EVENT_GROUP_PHYSICALDRIVE = 2,
    FSA_EVENT_GROUP_LOGICALDRIVE = 3,
    FSA_EVENT_GROUP_SYSTEM = 4,
    FSA_EVENT_GROUP_UNRECOGNISED = 5,
};

// The object an event belongs to (60 bytes): the group kind, then the
// adapter value, the device address or the logical-drive address.
struct tag_FSA_EVENT_GROUP_INFO {
    uint32_t groupKind;
    union {
        uint32_t adapterValue;
        FSA_STORAGE_DEVICE device;
        tag_FSA_CONTAINER container;
    } object;
    uint32_t reserved;
};
static_assert(sizeof(tag_FSA_EVENT_GROUP_INFO) == 60, "event group record is 60 bytes");
static_assert(offsetof(tag_FSA_EVENT_GROUP_INFO, object) == 4, "group object follows the kind");

// Event codes. Events are told apart by the whole value, not by single bits.
enum : uint32_t {
    FSA_EM_ACKNOWLEDGE = 0x1,
    FSA_EM_CLOSE_HANDLE = 0x2,
    FSA_EM_CONFIG_CHANGE = 0x4,
    FSA_EM_DISK_FAILURE = 0x8,
    FSA_EM_JBOD_ADD = 0x9,
    FSA_EM_JBOD_DELETE = 0xA,
    FSA_EM_ADAPTER_TEXT = 0x10,
    FSA_EM_CONTAINER_CHANGE = 0x20,
    FSA_EM_DRIVE_LETTER_CHANGE = 0x40,
    FSA_EM_FILE_SYSTEM_CHANGE = 0x80,
    FSA_EM_CONTAINER_EVENT = 0x100,
    FSA_EM_NETWORK_FAILURE = 0x200,
    FSA_EM_ADAPTER_PAUSED = 0x400,
    FSA_EM_ADAPTER_RESUMED = 0x800,
    FSA_EM_FAILOVER_CHANGE = 0x1000,
    FSA_CONFIG_HOT_SPARE_CHANGE = 0x1001,
    FSA_EM_ENCLOSURE_MANAGEMENT = 0x2000,
    FSA_EM_BATTERY_CHANGE = 0x4000,
    FSA_EM_JOB_PROGRESS = 0x8000,
    FSA_EM_GLOBAL_CACHE_CHANGE = 0x10000,
    FSA_EM_CONTAINER_ADD = 0x20000,
    FSA_EM_CONTAINER_DELETE = 0x40000,
    FSA_EM_BATT_RECOND_REQD = 0x80000,
    FSA_EM_SMART = 0x100000,
    FSA_RAW_DRIVE_REMOVE = 0x100001,
    FSA_EM_PHY_DEV_EVENT = 0x100002,
    FSA_EM_HBA_CONN_MODE_CHANGE = 0x100003,
    FSA_EM_MIXED_MODE_DEVICE_DROP_EVENT = 0x100004,
    FSA_EM_PRIORITY_CHANGE = 0x200000,
    FSA_EM_DISK_SET = 0x400000,
    FSA_EM_SSD_WEAROUT_THRESHOLD_REACHED = 0x40000A,
    FSA_EM_DISK_CACHE_WC_CHANGE = 0x40000B,
    FSA_EM_OSTQUIN_DISK_ADD = 0x40000C,
    FSA_EM_OSTQUIN_DISK_REMOVE = 0x40000D,
    FSA_EM_SS_NO_BACKUP_PRIVILEGE = 0x800000,
    FSA_EM_NETWORK_RECONNECT = 0x1000000,
    FSA_EM_CLUSTER = 0x2000000,
    FSA_EM_CONTAINER_SCSI_EVENT = 0x4000000,
    FSA_EM_ENHANCED_BATTERY_CHANGE = 0x8000000,
    FSA_EM_QBK310_BU_MGR_EVENT = 0x8001000,
    FSA_EM_FW_UPDATE = 0x8001008,
    FSA_WC_RUNTIME_CHANGE = 0x8001009,
    FSA_TEMBRA_PROTECT_CHANGE = 0x800100A,
    FSA_EM_RESCAN_COMPLETE_EVENT = 0x800100B,
    FSA_RESET_STATISTICS_COUNTERS_EVENT = 0x800100C,
    FSA_CONTAINER_PM_CONFIG_CHANGE = 0x800100D,
    FSA_TEMBRA_POOL_UNSUPPORT_EVENT = 0x800100E,
    FSA_EM_EXPANDED_EVENT = 0x10000000,
    FSA_EM_GENERAL_UPDATE_EVENT = 0x20000000,
    FSA_EM_SSD_CONTAINER_WBC_OFFLINE = 0x2000000A,
    FSA_EM_TEMBRA_WC_ENABLE = 0x200000A0,
    FSA_EM_TEMBRA_WC_DISABLE = 0x20000A00,
    FSA_EM_TEMBRA_VERIFY = 0x2000A000,
    FSA_EM_SSD_REPLACED_IN_RRC_POOL = 0x40000000,
    FSA_EM_SSD_BIG_FOR_RRC_REPLACEMENT = 0x4000000A,
    FSA_EM_UNRECOGNIZED_FW_EVENT = 0x80000000,
    FSA_CONTROLLER_DDR_STATE_CHANGE = 0x8000000A,
    FSA_CONTAINER_CACHE_CHANGE = 0x8000000B,
};

// The name of event code `code` ("FSA_EM_SMART"), or null for a value that
// is no event code.
const char* FsaEventCodeName(uint32_t code);

// The details of an expanded event (code FSA_EM_EXPANDED_EVENT), written
// over FSA_EVENT_DETAILS: severity, class and subtype, then the class data.
struct FSA_EXPANDED_EVENT_INFO {
    uint32_t severity;
    uint32_t eventClass;
    uint32_t subtype;
    unsigned char classData[FSA_EVENT_DETAILS::Size - 12];
};
static_assert(sizeof(FSA_EXPANDED_EVENT_INFO) == sizeof(FSA_EVENT_DETAILS), "expanded info fills the details");

// Classes of an expanded event.
enum : uint32_t {
    FSA_EXPANDED_CLASS_NONE = 0,
    FSA_EXPANDED_CLASS_FIRMWARE = 1,
    FSA_EXPANDED_CLASS_DEVICE = 2,
    FSA_EXPANDED_CLASS_LOGICALDRIVE = 3,
    FSA_EXPANDED_CLASS_CLUSTER = 4,
    FSA_EXPANDED_CLASS_ENCLOSURE = 5,
    FSA_EXPANDED_CLASS_GENERIC = 6,
};

// The SCSI address an expanded device event carries: bus, target and LUN
// as its first three words, the owning adapter's serial as its eleventh.
struct FSA_SCSI_DEVICE {
    uint32_t bus;
    uint32_t target;
    uint32_t lun;
    uint32_t words[7];
    uint32_t adapterSerial;
};
static_assert(sizeof(FSA_SCSI_DEVICE) == 44, "expanded-event device address is eleven words");
