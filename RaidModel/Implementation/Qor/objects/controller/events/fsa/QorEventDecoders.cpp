// The decoders of the event kinds with long lists of sub-kinds or many
// fields: logical-drive (container) events, task progress, battery
// changes, the enhanced battery report, the backup unit manager, SMART
// warnings, enclosure management and the general update event.
#include "RaidModel/Implementation/Qor/objects/controller/events/fsa/QorEvent.h"

#include "RaidModel/Implementation/Qor/objects/controller/events/fsa/QorEventFields.h"
#include "RaidModel/Interface/writers/XMLWriter.h"

using namespace QorEventFields;

namespace {

// Decodes the event kinds that need long name tables or many fields. As in the smaller decoders,
// the base constructor writes the common attributes first, then each constructor picks its
// sub-kind from a fixed offset, looks up the name and writes it with the number. The number stays
// in the output when the sub-kind has no name, so a code newer than the tables can still be
// identified. Tables are indexed by the code, which makes their order binding. The general update
// decoder also fills the caller's address, which is written after the constructor has returned.
constexpr const char* ContainerEventNames[] = {
    "FSA_CE_GENERAL_ERROR",           "FSA_CE_M_NOT_MIRRORING",         "FSA_CE_M_NO_SPACE",
    "FSA_CE_M_NO_UNMIRROR",           "FSA_CE_M_FAILOVER_STARTED",      "FSA_CE_M_FAILOVER_FAILED",
    "FSA_CE_M_RESERVED1",             "FSA_CE_M_NO_ADP_MEM_FOR_CREATE", "FSA_CE_M_NO_FAILOVER_ASSIGNED",
    "FSA_CE_M_DRIVE_FAILURE",         "FSA_CE_R5_REBUILD_START",        "FSA_CE_R5_REBUILD_RESTART",
    "FSA_CE_R5_DRIVE_FAILURE",        "FSA_CE_R5_NO_ADP_MEM_FOR_REBLD", "FSA_CE_R5_NO_ADP_MEM_FOR_SCRUB",
    "FSA_CE_R5_NO_FAILOVER_ASSIGNED", "FSA_CE_R5_NO_SPACE",             "FSA_CE_SS_80_PERCENT_FULL",
    "FSA_CE_SS_BACKING_FULL",         "FSA_CE_R5_REBUILD_DONE",         "FSA_CE_INTERNAL_DL_CHANGE",
    "FSA_CE_R6_REBUILD_START",        "FSA_CE_R6_REBUILD_RESTART",      "FSA_CE_R6_DRIVE_FAILURE",
    "FSA_CE_R6_UNKNOWN_DRIVE_FAILURE", "FSA_CE_R6_NO_ADP_MEM_FOR_REBLD", "FSA_CE_R6_NO_ADP_MEM_FOR_SCRUB",
    "FSA_CE_R6_NO_FAILOVER_ASSIGNED", "FSA_CE_R6_NO_SPACE",             "FSA_CE_R6_REBUILD_DONE",
    "FSA_CE_BCC_START",               "FSA_CE_BCC_END",
};

// The reserved names hold their places so that later functions keep their codes.
constexpr const char* TaskFunctionNames[] = {
    "FSA_TF_SD_ZERO",          "FSA_TF_SD_VERIFY",           "FSA_TF_SD_EXERCISE",
    "FSA_TF_CTR_ZERO",         "FSA_TF_CTR_COPY",            "FSA_TF_CTR_MCREATE",
    "FSA_TF_RESERVED1",        "FSA_TF_CTR_MSCRUB",          "FSA_TF_CTR_R5REBUILD",
    "FSA_TF_CTR_R5SCRUB",      "FSA_TF_RESERVED2",           "FSA_TF_RESERVED3",
    "FSA_TF_SD_VERIFY_REPLACE", "FSA_TF_RESERVED4",          "FSA_TF_CTR_MORPH",
    "FSA_TF_CTR_FORMAT_NTFS",  "FSA_TF_CTR_FORMAT_FAT",      "FSA_TF_CTR_MREBUILD",
    "FSA_TF_CTR_UPDATE_SNAPSHOT", "FSA_TF_ADAPTER_VERIFY",   "FSA_TF_UNKNOWN",
    "FSA_TF_CTR_FORMAT_FAT32", "FSA_TF_CTR_COPYBACK",        "FSA_TF_CTR_R5EECOMPACT",
    "FSA_TF_CTR_R5EEEXPAND",   "FSA_TF_CTR_R6REBUILD",       "FSA_TF_CTR_R6SCRUB",
    "FSA_TF_CTR_SS_BACKUP",    "FSA_TF_SD_SECURE_ERASE",     "FSA_TF_CTR_TEMBRA_FLUSH",
    "FSA_TF_CTR_TEMBRA_VERIFY", "FSA_TF_SD_ATA_SECURE_ERASE",
};
// Position of FSA_TF_CTR_COPYBACK in the table above; the two must change together.
constexpr uint32_t CopyBackFunction = 22;

// Kind 0 has no name and is handled as invalid by QorBatteryChangeEvent.
constexpr const char* BatteryEventNames[] = {
    nullptr,
    "FSA_BATTERY_DEAD",
    "FSA_BATTERY_LOW_IMPROVE",
    "FSA_BATTERY_LOW_DEGRADING",
    "FSA_BATTERY_GOOD",
    "FSA_BATTERY_RECONDITION",
    "FSA_BATTERY_DEAD_DONE_RECOND",
    "FSA_BATTERY_LOW_DONE_RECOND",
    "FSA_BATTERY_GOOD_DONE_RECOND",
};

// The enhanced battery report, field by field in the order written.
enum class Width { Word, Signed16, Unsigned16, Byte };
// One row of the table below: where a value starts, how many bytes it has and whether it is
// signed, and the attribute it becomes. A new field needs only a new row, unless it has a width
// the loop does not handle.
struct BatteryField {
    // Counted from the start of the whole event record, not from its details area.
    size_t offset;
    Width width;
    const char* name;
};
// Row order is attribute order. Bytes 34 to 37 of the record are not reported, so the offset jumps
// from 32 to 38. Each offset must agree with its width: a Word covers four bytes, the 16-bit
// widths two.
constexpr BatteryField EnhancedBatteryFields[] = {
    {12, Width::Word, "capabilities_bits"},
    {16, Width::Word, "event_bits"},
    {20, Width::Word, "status_bits"},
    {24, Width::Signed16, "temperature"},
    {26, Width::Signed16, "current"},
    {28, Width::Unsigned16, "designCapacity"},
    {30, Width::Unsigned16, "fullCapacity"},
    {32, Width::Unsigned16, "remainingCapacity"},
    {38, Width::Unsigned16, "DramCurrentDraw"},
    {40, Width::Word, "nextReconDate"},
    {44, Width::Word, "lastReconDate"},
    {48, Width::Byte, "tabStatusRegisterBits"},
    {49, Width::Byte, "tabControlRegisterBits"},
    {50, Width::Byte, "rombStatusRegisterBits"},
    {51, Width::Byte, "rombControlRegisterBits"},
    {52, Width::Unsigned16, "max_temperature"},
    {54, Width::Unsigned16, "voltage"},
    {56, Width::Unsigned16, "batSubSysColdStartedDays"},
    {58, Width::Unsigned16, "batSubSysColdStartedHours"},
    {60, Width::Unsigned16, "batSubSysColdStartedMinutes"},
    {62, Width::Unsigned16, "batSubSysColdStartedSeconds"},
};

// Entry 0 has the same text as the fallback for codes past the end, so only buManagerEventCode
// tells event 0 from event 11.
constexpr const char* BackupUnitEvents[] = {
    "UNKNOWN_QBK310_BU_EVENT",      "QBK310_BU_TEMPERATURE_ALERT", "QBK310_BU_TEMPERATURE_WARN",
    "QBK310_BU_HEALTH_LOW_ALERT",   "QBK310_BU_HEALTH_BAD_ALERT",  "QBK310_BU_FATAL_ERROR_ALERT",
    "QBK310_BU_READY",              "QBK310_BU_NOT_READY",         "QBK310_BU_TEMPERATURE_NORMAL",
    "QBK310_BU_SELF_TEST_FAILED",   "QBK310_BU_CACHE_DATA_LOSS",
};
// Reasons 0 to 19 have names; from 20 on the decoder writes its unknown text.
constexpr const char* BackupUnitReasons[] = {
    "FSA_QBK310_REASON_NONE",
    "FSA_QBK310_REASON_OVER_VOLT",
    "FSA_QBK310_REASON_OVER_CURRENT",
    "FSA_QBK310_REASON_HW_ERROR",
    "FSA_QBK310_REASON_SUPERCAP_BAD",
    "FSA_QBK310_REASON_SUPERCAP1_ERROR",
    "FSA_QBK310_REASON_SUPERCAP2_ERROR",
    "FSA_QBK310_REASON_COMMUNICATION_ERROR",
    "FSA_QBK310_REASON_BKUP_FAIL_UECC",
    "FSA_QBK310_REASON_BKUP_FAIL_LACK_OF_BLOCKS",
    "FSA_QBK310_REASON_BKUPFAIL_TIMEOUT",
    "FSA_QBK310_REASON_BKUPFAIL_MD",
    "FSA_QBK310_REASON_BKUPFAIL_HW",
    "FSA_QBK310_REASON_RSTRFAIL_UECC",
    "FSA_QBK310_REASON_RSTRFAIL_TIMEOUT",
    "FSA_QBK310_REASON_RSTRFAIL_HW",
    "FSA_QBK310_REASON_ERFAIL_MD",
    "FSA_QBK310_REASON_ERFAIL_HW",
    "FSA_QBK310_REASON_INITFAIL_MD",
    "FSA_QBK310_REASON_INITFAIL_NFC",
};

constexpr const char* SmartEventNames[] = {
    "FSA_SMART_FPT_EXCEEDED",      "FSA_SMART_FPT_EXCEEDED_TEST", "FSA_SMART_WARNING",
    "FSA_SMART_WARNING_TEMPERATURE", "FSA_SMART_WARNING_DEGRADED", "FSA_SMART_CONFIG_CHANGE",
};

constexpr const char* EnclosureEventNames[] = {
    "FSA_ECM_GENERAL_ERROR",
    "FSA_ECM_FAN_FAILURE",
    "FSA_ECM_POWER_SUPPLY_FAILURE",
    "FSA_ECM_TEMPERATURE_ABNORMAL",
    "FSA_ECM_TEMPERATURE_OVER_THRESHOLD",
    "FSA_ECM_TEMPERATURE_CHANGE_THRESHOLD",
    "FSA_ECM_TEMPERATURE_CHANGED",
    "FSA_ECM_FAN_SWITCH_ON",
    "FSA_ECM_FAN_SWITCH_OFF",
    "FSA_ECM_FAN_CHANGE_SPEED",
    "FSA_ECM_POWER_SUPPLY_SWITCH_ON",
    "FSA_ECM_POWER_SUPPLY_SWITCH_OFF",
    "FSA_ECM_DOOR_LOCKED",
    "FSA_ECM_DOOR_UNLOCKED",
    "FSA_ECM_SPEAKER_SWITCH_ON",
    "FSA_ECM_SPEAKER_SWITCH_OFF",
    "FSA_ECM_SCSIID_CHANGE",
    "FSA_ECM_SLOT_STATUS_CHANGE",
    "FSA_ECM_FAN_STATUS_CHANGE",
    "FSA_ECM_POWER_SUPPLY_STATUS_CHANGE",
    "FSA_ECM_OFFLINE",
    "FSA_ECM_INCORRECT_CONFIGURATION",
    "FSA_ECM_CORRECT_CONFIGURATION",
    "FSA_ECM_TEMPERATURE_NORMAL",
    "FSA_ECM_DRIVE_INSERTION",
    "FSA_ECM_DRIVE_REMOVAL",
};
// Positions of the last two names above. The code that polls events has its own constants with the
// same values, so a change must be made in both places.
constexpr uint32_t DriveInsertion = 24;
constexpr uint32_t DriveRemoval = 25;

// The two update kinds with a layout of their own; other kinds are written by number under an
// unknown name.
constexpr uint32_t HeatSensorUpdate = 3;
constexpr uint32_t PowerManagementUpdate = 5;

} // namespace

QorContainerEvent::QorContainerEvent(tag_FSA_EVENT const& event, XMLWriter* writer) : QorEvent(event, writer)
{
    // The sub-kind is at offset 20: a 10 there gives FSA_CE_R5_REBUILD_START, while 32 is past the
    // table and gives INVALID_CONTAINER_EVENT with code 32.
    const uint32_t kind = word(event, 20);
    writer->writeString("containerEventType", nameOf(ContainerEventNames, kind, "INVALID_CONTAINER_EVENT"));
    writer->writeUInt("containerEventCode", kind);
}

QorJobProgressEvent::QorJobProgressEvent(tag_FSA_EVENT const& event, XMLWriter* writer)
    : QorEvent(event, writer)
{
    const uint32_t function = word(event, 12);
    // The meaning of these two words depends on the function. They are written raw at the end for
    // every task, and for a copy-back also split into source and destination.
    const uint32_t specific1 = word(event, 92);
    const uint32_t specific2 = word(event, 96);
    writer->writeString("taskFunctionType", nameOf(TaskFunctionNames, function, "INVALID_JOB_PROGRESS_EVENT"));
    if (function == CopyBackFunction) {
        // Each word packs the channel in bits 7 to 12 and the device in bits 0 to 3. For 0x185 the
        // shift leaves 3 and the low four bits are 5, so channel 3, device 5. Bits 4 to 6 are not
        // looked at here but survive in taskSpecific1.
        writer->writeUInt("srcChannelID", (specific1 >> 7) & 0x3F);
        writer->writeUInt("srcDeviceID", specific1 & 0xF);
        writer->writeUInt("destChannelID", (specific2 >> 7) & 0x3F);
        writer->writeUInt("destDeviceID", specific2 & 0xF);
    }
    writer->writeUInt("taskFunctionCode", function);
    writer->writeUInt("taskID", word(event, 8));
    writer->writeUInt("taskState", word(event, 84));
    // Written unscaled: by the attribute's name, 455 stands for 45.5 percent.
    writer->writeUInt("tenthsOfAPercent", word(event, 88));
    writer->writeUInt("taskSpecific1", specific1);
    writer->writeUInt("taskSpecific2", specific2);
}

QorBatteryChangeEvent::QorBatteryChangeEvent(tag_FSA_EVENT const& event, XMLWriter* writer)
    : QorEvent(event, writer)
{
    // The kind follows the two states in the record, at 16 behind 8 and 12, but is written before
    // them.
    const uint32_t kind = word(event, 16);
    const char* name = nameOf(BatteryEventNames, kind, nullptr);
    // For a kind without a name, such as 0 or 9, the states are left out and only the number is
    // reported.
    if (name == nullptr) {
        writer->writeString("batteryEventType", "INVALID_BATTERY_CHANGE_EVENT");
        writer->writeUInt("batteryEventCode", kind);
        return;
    }
    writer->writeString("batteryEventType", name);
    writer->writeUInt("batteryEventCode", kind);
    writer->writeUInt("priorState", word(event, 8));
    writer->writeUInt("currentState", word(event, 12));
}

QorEnhancedBatteryChangeEvent::QorEnhancedBatteryChangeEvent(tag_FSA_EVENT const& event, XMLWriter* writer)
    : QorEvent(event, writer)
{
    // The table drives the whole report: every row yields one attribute, whatever its value, so
    // zero fields appear too.
    for (const BatteryField& field : EnhancedBatteryFields) {
        uint32_t value = 0;
        switch (field.width) {
        case Width::Word:
            value = word(event, field.offset);
            break;
        case Width::Signed16:
            // Widened with its sign: -5 reads 4294967291.
            value = static_cast<uint32_t>(static_cast<int32_t>(s16(event, field.offset)));
            break;
        // Widened without a sign: the bytes that read 4294967291 as Signed16 read 65531 here.
        case Width::Unsigned16:
            value = u16(event, field.offset);
            break;
        case Width::Byte:
            value = u8(event, field.offset);
            break;
        }
        // All widths end in one unsigned write, so a reader of temperature or current must turn
        // the value back into a signed 32-bit number.
        writer->writeUInt(field.name, value);
    }
}

QorSuperCapManagerEvent::QorSuperCapManagerEvent(tag_FSA_EVENT const& event, XMLWriter* writer)
    : QorEvent(event, writer)
{
    // Event and reason are looked up independently and written as two pairs. Event 3 with reason 4
    // gives QBK310_BU_HEALTH_LOW_ALERT and FSA_QBK310_REASON_SUPERCAP_BAD.
    const uint32_t unitEvent = word(event, 8);
    const uint32_t reason = word(event, 12);
    writer->writeString("buManagerEvent", nameOf(BackupUnitEvents, unitEvent, "UNKNOWN_QBK310_BU_EVENT"));
    writer->writeUInt("buManagerEventCode", unitEvent);
    writer->writeString("buManagerEventReason", nameOf(BackupUnitReasons, reason, "UNKNOWN_FSA_QBK310_REASON"));
    writer->writeUInt("buManagerEventReasonCode", reason);
}

QorSmartEvent::QorSmartEvent(tag_FSA_EVENT const& event, XMLWriter* writer) : QorEvent(event, writer)
{
    // The kind lies far into the record, at offset 60. Names exist for 0 to 5, so 2 gives
    // FSA_SMART_WARNING and 6 gives INVALID_SMART_EVENT.
    const uint32_t kind = word(event, 60);
    writer->writeString("smartEventType", nameOf(SmartEventNames, kind, "INVALID_SMART_EVENT"));
    writer->writeUInt("smartEventCode", kind);
}

QorEnclosureManagementEvent::QorEnclosureManagementEvent(tag_FSA_EVENT const& event, XMLWriter* writer)
    : QorEvent(event, writer)
{
    const uint32_t kind = word(event, 16);
    writer->writeString("enclosureEventType", nameOf(EnclosureEventNames, kind, "INVALID_ENCLOSURE_MGMT_EVENT"));
    // For these two kinds the word at 12 is the device handle that GetXmlFromFsaEvent translates
    // into channel and device. It is written only for them, between the name and the code.
    if (kind == DriveInsertion || kind == DriveRemoval)
        writer->writeInt("unitID", static_cast<int32_t>(word(event, 12)));
    writer->writeUInt("enclosureEventCode", kind);
}

// Takes the address by reference because a power-management event names its logical drive in the
// record. The caller writes the address at the end of the element, so it is set here and not
// written.
QorGeneralUpdateEvent::QorGeneralUpdateEvent(tag_FSA_EVENT const& event, Addr& address, XMLWriter* writer)
    : QorEvent(event, writer)
{
    const uint32_t kind = word(event, 8);
    if (kind == HeatSensorUpdate) {
        writer->writeString("generalUpdateEventType", "FSA_GENERAL_UPDATE_HEAT_SENSOR");
        writer->writeUInt("generalUpdateEventCode", kind);
        writer->writeUInt("overheat", word(event, 12));
        // Temperature and both thresholds are 16-bit fields packed from offset 16 on, after the
        // full word for overheat. They are read unsigned.
        writer->writeUInt("temperature", u16(event, 16));
        writer->writeUInt("thresholdLo", u16(event, 18));
        writer->writeUInt("thresholdHi", u16(event, 20));
        return;
    }
    if (kind == PowerManagementUpdate) {
        writer->writeString("generalUpdateEventType", "FSA_GENERAL_UPDATE_POWER_MGT");
        writer->writeUInt("generalUpdateEventCode", kind);
        // Type and state are two 16-bit halves of the word at 12. The type decides what follows;
        // for any value but 1 and 2 pmEventType is the last attribute added here.
        const uint16_t type = u16(event, 12);
        writer->writeUInt("pmEventType", type);
        if (type == 1) {
            // Replaces a logical drive that the event's group may already have put into the
            // address.
            address.setLogicalDriveID(word(event, 16));
            writer->writeUInt("pmState", u16(event, 14));
        } else if (type == 2) {
            // Type 2 names a logical drive as well as a channel and device. The drive goes into
            // the address, the other two are written directly, and pmState is not reported.
            address.setLogicalDriveID(word(event, 16));
            writer->writeUInt("channelID", word(event, 20));
            writer->writeUInt("deviceID", word(event, 24));
        }
        return;
    }
    // Reached only by kinds other than 3 and 5, since both branches above return.
    writer->writeString("generalUpdateEventType", "FSA_GENERAL_UPDATE_UNKNOWN");
    writer->writeUInt("generalUpdateEventCode", kind);
}
