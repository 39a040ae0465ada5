// Event records built field by field and the exact "event" element each
// renders to, on a controller opened on the simulated adapter.
#include "tests/RaidModel/Implementation/Qor/FirmwareControllerWorld.h"

#include "RaidModel/Interface/tree/ModelEnums.h"
#include "RaidModel/Interface/writers/XMLWriter.h"
#include "fsaapi/aif/FsaEventPoll.h"
#include "platform/Kernel.h"

#include <gmock/gmock.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

using ::testing::HasSubstr;

// A 392-byte event record with fields set at byte offsets.
struct EventRecord {
    // The decoder reads this raw record. The tests use offsets 0 for the type, 8 to 327 for the
    // details, 328 for the date and 332 onward for the notification group and its address.
    tag_FSA_EVENT event;
    // Starts from an all-zero record, so a case names just the fields it needs and the rest decode
    // as 0. The default date of 1000 is nonzero on purpose: a record dated 0 is rendered with the
    // current time, which no fixed expected text could match.
    explicit EventRecord(uint32_t type, uint32_t stamp = 1000)
    {
        // Has to come before the field writes below, which it would otherwise wipe out.
        std::memset(&event, 0, sizeof event);
        u32(0, type).u32(328, stamp);
    }
    // Offsets count from the start of the whole record, not from the details at byte 8. Nothing
    // checks them, so offset plus width must stay within the record.
    unsigned char* at(size_t offset) { return reinterpret_cast<unsigned char*>(&event) + offset; }
    // Stores the low byte first, so type 0x8001008 at offset 0 becomes the bytes 08 10 00 08.
    // Writing byte by byte also leaves the offset free of any alignment need. Returning the record
    // lets a case chain its fields in one expression.
    EventRecord& u32(size_t offset, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            at(offset)[i] = static_cast<unsigned char>(value >> (8 * i));
        return *this;
    }
    // Touches two bytes only, so neighbouring 16-bit fields can be set apart: the enhanced battery
    // case writes 0xFFFB at 24 and 0xFFFF at 26 without one disturbing the other.
    EventRecord& u16(size_t offset, uint16_t value)
    {
        at(offset)[0] = static_cast<unsigned char>(value);
        at(offset)[1] = static_cast<unsigned char>(value >> 8);
        return *this;
    }
    EventRecord& u8(size_t offset, uint8_t value)
    {
        *at(offset) = value;
        return *this;
    }
    // Copies the bytes without a terminator; a short text such as "hi" ends at the zeros left by
    // the constructor. Two cases use this to fill a field to its edge: 320 letters from offset 8
    // end at 327, right before the date, and 16 letters from offset 20 end at 35, right before the
    // line number at 36. A decoder that ran past either edge would show extra characters.
    EventRecord& fill(size_t offset, const std::string& bytes)
    {
        std::memcpy(at(offset), bytes.data(), bytes.size());
        return *this;
    }
};

// The base attributes of a record dated 1000.
std::string base(const char* typeName, const char* code, const char* group = "FSA_EVENT_GROUP_NONE",
                 const char* groupCode = "0x0")
{
    // Attribute order matters because whole elements are compared as text. The date is a literal
    // that has to agree with the default of EventRecord. The code is passed as text, in the
    // lower-case, unpadded hex the renderer writes: type 0x8000000B is expected as "0x8000000b".
    return std::string(" eventGroupType=\"") + group + "\" eventGroupCode=\"" + groupCode +
           "\" Date=\"1000\" eventType=\"" + typeName + "\" eventCode=\"" + code + "\"";
}

// One row of the table: a record to decode and the text it must give.
struct DecoderCase {
    const char* name;
    // A function instead of a finished record, so the chained setters can be used in the table and
    // the record is built when the loop reaches its row.
    std::function<EventRecord()> record;
    std::string attributes; // between "\t<event" and the closing "/>\n"
};

// Adds to the opened controller of the base fixture a way to decode one record on its own, without
// queueing it on an event channel.
class QorEventDecodersTest : public QorTest::FirmwareControllerWorld {
protected:
    // Runs the controller's decoder into a fresh writer and returns what it wrote. The outcome
    // goes to the caller's Ret, so a caller that renders twice with one Ret sees both calls'
    // effect on it.
    std::string render(const tag_FSA_EVENT& event, Ret& ret)
    {
        char* text = nullptr;
        XMLWriter writer(&text);
        controller->GetXmlFromFsaEvent(event, &writer, ret);
        // The length comes from the writer, not from a terminator, and the text is copied while
        // the writer still exists. If nothing was written the pointer is still null and the result
        // is empty, which shows as a mismatch instead of a crash.
        return text == nullptr ? std::string() : std::string(text, writer.getStrSize());
    }
};

// Begins with a space so it can be appended directly. It must stay above the table, whose rows use
// it while they are initialized: objects in one source file are constructed in the order of their
// definition.
const std::string C0 = " controllerID=\"0\"";

// Several rows check how a number is unpacked. In the copy-back row 0x85 is 133 = 1 * 128 + 5,
// hence channel 1 and device 5, and 0x183 is 387 = 3 * 128 + 3. In the row for a job on a device,
// 5 at offset 28 and 1 at offset 32 give 1 * 65536 + 5 = 65541. The 16-bit battery temperature
// 0xFFFB is -5, printed as the unsigned 32-bit value 4294967291, while the Tembra status 0xFFFF
// stays 65535.
const DecoderCase DecoderCases[] = {
    {"ContainerSubKind31", [] { return EventRecord(0x100).u32(8, 4).u32(20, 31); },
     base("FSA_EM_CONTAINER_EVENT", "0x100") + " containerEventType=\"FSA_CE_BCC_END\" containerEventCode=\"31\"" +
         C0 + " logicalDriveID=\"4\""},
    {"ContainerSubKind32", [] { return EventRecord(0x100).u32(20, 32); },
     base("FSA_EM_CONTAINER_EVENT", "0x100") +
         " containerEventType=\"INVALID_CONTAINER_EVENT\" containerEventCode=\"32\"" + C0 + " logicalDriveID=\"0\""},
    {"DiskFailureAddressesTheDrive", [] { return EventRecord(0x8).u32(16, 2).u32(20, 7); },
     base("FSA_EM_DISK_FAILURE", "0x8") + C0 + " channelID=\"2\" deviceID=\"7\""},
    {"UnrecognizedFwParametersSigned",
     [] { return EventRecord(0x80000000).u32(8, 2).u32(12, 5).u32(16, 0xFFFFFFFF); },
     base("FSA_EM_UNRECOGNIZED_FW_EVENT", "0x80000000") + " fwParam0=\"5\" fwParam1=\"-1\"" + C0},
    {"UnrecognizedFwCountZero", [] { return EventRecord(0x80000000); },
     base("FSA_EM_UNRECOGNIZED_FW_EVENT", "0x80000000") + C0},
    {"DiskSetCode100AndHandleCut", [] { return EventRecord(0x400000).u32(40, 100).u32(8, 2).u32(12, 1).u32(16, 9); },
     base("FSA_EM_DISK_SET", "0x400000") +
         " diskSetEventType=\"FSA_DSE_OS_MANAGED_CHANGE\" diskSetEventCode=\"100\" handle=\"2\" creatorId=\"9\"" + C0},
    {"DiskSetCode16", [] { return EventRecord(0x400000).u32(40, 16); },
     base("FSA_EM_DISK_SET", "0x400000") +
         " diskSetEventType=\"INVALID_DISKSET_EVENT\" diskSetEventCode=\"16\" handle=\"0\" creatorId=\"0\"" + C0},
    {"ContainerCacheState3", [] { return EventRecord(0x8000000B).u32(8, 1).u32(12, 3); },
     base("FSA_CONTAINER_CACHE_CHANGE", "0x8000000b") +
         " containerCacheState=\"FSA_CONTAINER_CACHE_CHANGE_STATE_UNKNOWN\"" + C0 + " logicalDriveID=\"1\""},
    {"FwUpdateKind2HasBaseOnly", [] { return EventRecord(0x8001008).u32(8, 2); },
     base("FSA_EM_FW_UPDATE", "0x8001008") + C0},
    {"HotSpareAddress", [] { return EventRecord(0x1001).u32(8, 3).u32(20, 9).u32(36, 1).u32(40, 4); },
     base("FSA_CONFIG_HOT_SPARE_CHANGE", "0x1001") +
         " hotSpareEventType=\"FSA_EVENT_HOTSPARE_UNKNOWN\" hotSpareEventCode=\"5\"" + C0 +
         " logicalDriveID=\"3\" channelID=\"1\" deviceID=\"4\""},
    {"Tembra3Status16Bit", [] { return EventRecord(0x2000A000).u32(8, 2).u32(12, 3).u32(16, 0xFFFF); },
     base("FSA_EM_TEMBRA_VERIFY", "0x2000a000") +
         " Tembra3Event=\"TEMBRA_COHERENCY_STATE_CHANGE\" Tembra3EventCode=\"2\" container=\"3\" status=\"65535\"" + C0},
    {"AdapterTextEndsAtTheDetails", [] { return EventRecord(0x10).fill(8, std::string(320, 'a')); },
     base("FSA_EM_ADAPTER_TEXT", "0x10") + " adapterText=\"" + std::string(320, 'a') + "\"" + C0},
    {"CopyBackSourceAndDestination",
     [] { return EventRecord(0x8000).u32(12, 22).u32(16, 1).u32(68, 2).u32(92, 0x183).u32(96, 0x85); },
     base("FSA_EM_JOB_PROGRESS", "0x8000") +
         " taskFunctionType=\"FSA_TF_CTR_COPYBACK\" srcChannelID=\"3\" srcDeviceID=\"3\" destChannelID=\"1\""
         " destDeviceID=\"5\" taskFunctionCode=\"22\" taskID=\"0\" taskState=\"0\" tenthsOfAPercent=\"0\""
         " taskSpecific1=\"387\" taskSpecific2=\"133\"" +
         C0 + " logicalDriveID=\"2\""},
    {"JobWithoutContainer", [] { return EventRecord(0x8000).u32(12, 21).u32(16, 1).u32(68, 0xFFFFFFFF); },
     base("FSA_EM_JOB_PROGRESS", "0x8000") +
         " taskFunctionType=\"FSA_TF_CTR_FORMAT_FAT32\" taskFunctionCode=\"21\" taskID=\"0\" taskState=\"0\""
         " tenthsOfAPercent=\"0\" taskSpecific1=\"0\" taskSpecific2=\"0\"" +
         C0},
    {"JobOnADevice", [] { return EventRecord(0x8000).u32(12, 1).u32(24, 2).u32(28, 5).u32(32, 1); },
     base("FSA_EM_JOB_PROGRESS", "0x8000") +
         " taskFunctionType=\"FSA_TF_SD_VERIFY\" taskFunctionCode=\"1\" taskID=\"0\" taskState=\"0\""
         " tenthsOfAPercent=\"0\" taskSpecific1=\"0\" taskSpecific2=\"0\"" +
         C0 + " channelID=\"2\" deviceID=\"65541\""},
    {"BatterySubKind0", [] { return EventRecord(0x4000).u32(8, 1).u32(12, 2); },
     base("FSA_EM_BATTERY_CHANGE", "0x4000") +
         " batteryEventType=\"INVALID_BATTERY_CHANGE_EVENT\" batteryEventCode=\"0\"" + C0},
    {"BatteryGood", [] { return EventRecord(0x4000).u32(8, 1).u32(12, 2).u32(16, 4); },
     base("FSA_EM_BATTERY_CHANGE", "0x4000") +
         " batteryEventType=\"FSA_BATTERY_GOOD\" batteryEventCode=\"4\" priorState=\"1\" currentState=\"2\"" + C0},
    {"EnhancedBatteryNegativeCurrent",
     [] { return EventRecord(0x8000000).u16(24, 0xFFFB).u16(26, 0xFFFF).u8(48, 7).u16(62, 9); },
     base("FSA_EM_ENHANCED_BATTERY_CHANGE", "0x8000000") +
         " capabilities_bits=\"0\" event_bits=\"0\" status_bits=\"0\" temperature=\"4294967291\""
         " current=\"4294967295\" designCapacity=\"0\" fullCapacity=\"0\" remainingCapacity=\"0\""
         " DramCurrentDraw=\"0\" nextReconDate=\"0\" lastReconDate=\"0\" tabStatusRegisterBits=\"7\""
         " tabControlRegisterBits=\"0\" rombStatusRegisterBits=\"0\" rombControlRegisterBits=\"0\""
         " max_temperature=\"0\" voltage=\"0\" batSubSysColdStartedDays=\"0\" batSubSysColdStartedHours=\"0\""
         " batSubSysColdStartedMinutes=\"0\" batSubSysColdStartedSeconds=\"9\"" +
         C0},
    {"BackupUnitOutOfRange", [] { return EventRecord(0x8001000).u32(8, 11).u32(12, 20); },
     base("FSA_EM_QBK310_BU_MGR_EVENT", "0x8001000") +
         " buManagerEvent=\"UNKNOWN_QBK310_BU_EVENT\" buManagerEventCode=\"11\""
         " buManagerEventReason=\"UNKNOWN_FSA_QBK310_REASON\" buManagerEventReasonCode=\"20\"" +
         C0},
    {"SmartTemperature", [] { return EventRecord(0x100000).u32(16, 1).u32(20, 2).u32(60, 3); },
     base("FSA_EM_SMART", "0x100000") +
         " smartEventType=\"FSA_SMART_WARNING_TEMPERATURE\" smartEventCode=\"3\"" + C0 +
         " channelID=\"1\" deviceID=\"2\""},
    {"SmartSubKind6", [] { return EventRecord(0x100000).u32(60, 6); },
     base("FSA_EM_SMART", "0x100000") + " smartEventType=\"INVALID_SMART_EVENT\" smartEventCode=\"6\"" + C0 +
         " channelID=\"0\" deviceID=\"0\""},
    {"EnclosureInsertionUnit", [] { return EventRecord(0x2000).u32(12, 7).u32(16, 24); },
     base("FSA_EM_ENCLOSURE_MANAGEMENT", "0x2000") +
         " enclosureEventType=\"FSA_ECM_DRIVE_INSERTION\" unitID=\"7\" enclosureEventCode=\"24\""
         " channelID=\"0\" deviceID=\"7\"" + C0},
    {"GeneralUpdatePowerType3", [] { return EventRecord(0x20000000).u32(8, 5).u16(12, 3).u32(16, 4); },
     base("FSA_EM_GENERAL_UPDATE_EVENT", "0x20000000") +
         " generalUpdateEventType=\"FSA_GENERAL_UPDATE_POWER_MGT\" generalUpdateEventCode=\"5\" pmEventType=\"3\"" +
         C0},
    {"GeneralUpdatePowerType2", [] { return EventRecord(0x20000000).u32(8, 5).u16(12, 2).u32(16, 4).u32(20, 1).u32(24, 3); },
     base("FSA_EM_GENERAL_UPDATE_EVENT", "0x20000000") +
         " generalUpdateEventType=\"FSA_GENERAL_UPDATE_POWER_MGT\" generalUpdateEventCode=\"5\" pmEventType=\"2\""
         " channelID=\"1\" deviceID=\"3\"" +
         C0 + " logicalDriveID=\"4\""},
    {"GeneralUpdateSubKind9", [] { return EventRecord(0x20000000).u32(8, 9); },
     base("FSA_EM_GENERAL_UPDATE_EVENT", "0x20000000") +
         " generalUpdateEventType=\"FSA_GENERAL_UPDATE_UNKNOWN\" generalUpdateEventCode=\"9\"" + C0},
    {"ExpandedGroup9", [] { return EventRecord(0x10000000).u32(8, 2).u32(12, 9).u32(16, 1); },
     base("FSA_EM_EXPANDED_EVENT", "0x10000000") +
         " groupType=\"INVALID_EXPANDED_EVENT\" groupCode=\"9\" priority=\"2\"" + C0},
    {"ExpandedGroup0HasNoSubType", [] { return EventRecord(0x10000000).u32(16, 1); },
     base("FSA_EM_EXPANDED_EVENT", "0x10000000") +
         " groupType=\"FSA_EXE_UNKNOWN_GROUP\" groupCode=\"0\" priority=\"0\"" + C0},
    {"ExpandedScsi17", [] { return EventRecord(0x10000000).u32(12, 2).u32(16, 17).u32(20, 1).u32(24, 5); },
     base("FSA_EM_EXPANDED_EVENT", "0x10000000") +
         " groupType=\"FSA_EXE_SCSI_GROUP\" groupCode=\"2\" priority=\"0\""
         " subType=\"UNKNOWN_EXPANDED_SCSI_EVENT_SUBTYPE\"" +
         C0},
    {"ExpandedScsiSenseCdb",
     [] { return EventRecord(0x10000000).u32(12, 2).u32(16, 12).u32(20, 1).u32(24, 5).u8(64, 0x28).u8(65, 0x0A); },
     base("FSA_EM_EXPANDED_EVENT", "0x10000000") +
         " groupType=\"FSA_EXE_SCSI_GROUP\" groupCode=\"2\" priority=\"0\" subType=\"FSA_EXE_SCSI_SENSE_DATA\""
         " subTypeCode=\"12\" cdb=\"28 0a 00 00 00 00 00 00 00 00 00 00\" data=\"" +
         [] {
             // Builds the 32 zero bytes of the sense data as the renderer prints them: two hex
             // digits per byte with single spaces between, none at the ends, which makes 32 * 2 +
             // 31 = 95 characters.
             std::string zeros;
             for (int i = 0; i < 32; ++i)
                 zeros += i == 0 ? "00" : " 00";
             return zeros;
         }() + "\" lun=\"0\"" + C0 + " channelID=\"1\" deviceID=\"5\""},
    {"ExpandedScsiNexusDead", [] { return EventRecord(0x10000000).u32(12, 2).u32(16, 3).u32(20, 1).u32(24, 5).u32(64, 1); },
     base("FSA_EM_EXPANDED_EVENT", "0x10000000") +
         " groupType=\"FSA_EXE_SCSI_GROUP\" groupCode=\"2\" priority=\"0\" subType=\"FSA_EXE_SCSI_NEXUS_DEAD\""
         " subTypeCode=\"3\" bus=\"1\" lun=\"0\"" +
         C0 + " channelID=\"1\" deviceID=\"5\""},
    {"ExpandedContainerReplace9", [] { return EventRecord(0x10000000).u32(12, 3).u32(16, 4).u32(20, 9).u32(68, 6); },
     base("FSA_EM_EXPANDED_EVENT", "0x10000000") +
         " groupType=\"FSA_EXE_CONTAINER_GROUP\" groupCode=\"3\" priority=\"0\""
         " subType=\"FSA_EXE_CT_REPLACED_HOTSPARE\" subTypeCode=\"4\" replaceEventType=\"UNKNOWN replaceEventType\"" +
         C0 + " logicalDriveID=\"6\""},
    {"ExpandedFirmwareGeneric",
     [] { return EventRecord(0x10000000).u32(12, 1).u32(16, 1).fill(20, "abcdefghijklmnop").u32(36, 12).fill(40, "hi"); },
     base("FSA_EM_EXPANDED_EVENT", "0x10000000") +
         " groupType=\"FSA_EXE_FIRMWARE_GROUP\" groupCode=\"1\" priority=\"0\" subType=\"FSA_EXE_FW_GENERIC\""
         " subTypeCode=\"1\" filename=\"abcdefghijklmnop\" line=\"12\" text=\"hi\"" +
         C0},
    {"GroupAboveFive", [] { return EventRecord(0x400).u32(332, 6); },
     base("FSA_EM_ADAPTER_PAUSED", "0x400", "UNKNOWN", "0x6") + C0},
};

// Many rows sit on the edge of a name table: container kind 31 has a name and 32 gives the INVALID
// text, and disk set code 100 has a name although 16 has none. An unknown kind can also shorten
// the element. Battery code 0 drops priorState and currentState, and SCSI subtype 17 drops the
// subtype code and the drive address even though the record carries channel 1 and device 5.
TEST_F(QorEventDecodersTest, EachRecordRendersItsElement)
{
    for (const DecoderCase& c : DecoderCases) {
        // The assertions share the same source lines for the whole table, so the row's name is
        // what tells a failure apart.
        SCOPED_TRACE(c.name);
        // A new Ret per row, so an error left by one record cannot be blamed on the next.
        Ret ret(0);
        EXPECT_EQ("\t<event" + c.attributes + "/>\n", render(c.record().event, ret));
        // An unknown sub-kind, group or reason is no error; the code stays 0 for these rows too.
        // Only a type without a decoder is reported, as UnknownTypeIsRenderedAndReported shows.
        EXPECT_EQ(0, ret.ReturnCode);
    }
}

TEST_F(QorEventDecodersTest, UndatedEventTakesTheTimeOfRendering)
{
    // The Ret is needed by the call but not checked here; the date is the subject.
    Ret ret(0);
    sim->advanceClock(5000000);
    // Read after the clock was moved and before rendering, so the comparison relies on the
    // simulated clock standing still between the two.
    const std::string now = std::to_string(Platform::current().wallClock());
    // The explicit 0 replaces the default date of 1000 and selects the current time.
    EXPECT_THAT(render(EventRecord(0x4000, 0).event, ret), HasSubstr(" Date=\"" + now + "\""));
}

TEST_F(QorEventDecodersTest, UnknownTypeIsRenderedAndReported)
{
    Ret ret(0);
    // The element is still complete, with base attributes and controller, so a log keeps a trace
    // of events it cannot name.
    EXPECT_EQ("\t<event" + base("UNKNOWN", "0x200000a") + C0 + "/>\n", render(EventRecord(0x200000A).event, ret));
    EXPECT_EQ(-5, ret.ReturnCode);
    // The failure is the decoder's own, so there is no firmware status to pass on, and the message
    // below shows 0 as well.
    EXPECT_EQ(0, ret.APIReturnCode);
    EXPECT_THAT(errors(), HasSubstr("*** FSA API Error: UNKNOWN event fsaStatus=0 ***"));
}

TEST_F(QorEventDecodersTest, GroupedNotificationsAddressByTheirGroup)
{
    // Must be switched on before rendering. In the first record group 2 takes its address from
    // offsets 344 and 348, giving channel 3 and device 9. In the second, group 3 with 1 at offset
    // 336 competes with the 5 at offset 8 that the type itself uses, and the 5 is what appears.
    controller->setFeature(featAifNotificationGrouping, 1);
    Ret ret(0);
    // A physical-drive group on a type without a rule of its own.
    EXPECT_THAT(render(EventRecord(0x400).u32(332, 2).u32(344, 3).u32(348, 9).event, ret),
                HasSubstr(C0 + " channelID=\"3\" deviceID=\"9\"/>"));
    // The type's own rule wins over the group's.
    EXPECT_THAT(render(EventRecord(0x20).u32(8, 5).u32(332, 3).u32(336, 1).event, ret),
                HasSubstr(C0 + " logicalDriveID=\"5\"/>"));
}

} // namespace
