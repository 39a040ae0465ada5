// The base event decoder and the decoders of the event kinds with a few
// fields each.
#include "RaidModel/Implementation/Qor/objects/controller/events/fsa/QorEvent.h"

#include "RaidModel/Implementation/Qor/objects/controller/events/fsa/QorEventFields.h"
#include "RaidModel/Interface/writers/XMLWriter.h"
#include "fsaapi/events/FsaEventRecords.h"
#include "platform/Kernel.h"

#include <cstdio>
#include <string>

using namespace QorEventFields;

namespace {

// Each constructor here turns fields at fixed byte offsets of the event record into attributes
// through the XMLWriter. The base constructor runs first, so group, date, type and code come
// before whatever a derived decoder adds. Codes become names through tables indexed by the code
// itself, with a fallback text for codes that have no name. The order of a table is therefore part
// of the record format: a new name goes at its code's position, and a gap keeps its place with
// null.
constexpr const char* GroupNames[] = {
    "FSA_EVENT_GROUP_NONE",   "FSA_EVENT_GROUP_ADAPTER", "FSA_EVENT_GROUP_PHYSICALDRIVE",
    "FSA_EVENT_GROUP_LOGICALDRIVE", "FSA_EVENT_GROUP_SYSTEM", "FSA_EVENT_GROUP_UNRECOGNISED",
};

// Kind 0 has no name; the null keeps creation of a global spare at 1.
constexpr const char* HotSpareNames[] = {
    nullptr,
    "FSA_EVENT_GLOBAL_HOTSPARE_CREATE",
    "FSA_EVENT_GLOBAL_HOTSPARE_DELETE",
    "FSA_EVENT_DEDICATED_HOTSPARE_CREATE",
    "FSA_EVENT_DEDICATED_HOTSPARE_DELETE",
};

// State 3 has no name, and the null keeps the restore failure at 4.
constexpr const char* ContainerCacheStates[] = {
    "FSA_CONTAINER_CACHE_PRESERVE_SUCESS",
    "FSA_CONTAINER_CACHE_CACHE_PRESERVE_FAILURE",
    "FSA_CONTAINER_CACHE_CACHE_RESTORE_SUCESS",
    nullptr,
    "FSA_CONTAINER_CACHE_CACHE_RESTORE_FAILURE",
};

constexpr const char* DdrStates[] = {
    "FSA_CONTROLLER_DDR_CACHE_STATUS_NORMAL",
    "FSA_CONTROLLER_DDR_CACHE_STATUS_PRESERVED",
};

// The positions 0, 1 and 2 are also the cases of the switch in QorTembra3Event.
constexpr const char* Tembra3Names[] = {
    "TEMBRA_VERIFY_ITERATION",
    "TEMBRA_VERIFY_MISMATCH",
    "TEMBRA_COHERENCY_STATE_CHANGE",
};

// The parameter words of an unrecognised firmware event: from offset 12
// to the end of the details area.
constexpr uint32_t UnrecognizedParameterWords = (DetailsEnd - 12) / 4;

} // namespace

QorEvent::QorEvent(tag_FSA_EVENT const& event, XMLWriter* writer)
{
    m_eventCode = word(event, 0);
    const char* name = FsaEventCodeName(m_eventCode);
    // The fallback is the text GetXmlFromFsaEvent compares with to report an unknown event.
    m_eventType = name != nullptr ? name : UnknownType;
    m_groupCode = word(event, GroupCodeOffset);
    // A group code without a name, such as 9, is written as UNKNOWN, while its number is kept in
    // eventGroupCode.
    m_groupType = nameOf(GroupNames, m_groupCode, UnknownType);
    const uint32_t stamp = word(event, TimeStampOffset);
    // An event carrying a stamp keeps it, so an old log entry shows its own time; a stamp of 0 is
    // replaced by the current time.
    const uint32_t date = stamp != 0 ? stamp : static_cast<uint32_t>(Platform::current().wallClock());
    writer->writeString("eventGroupType", m_groupType);
    writer->writeUIntHex("eventGroupCode", m_groupCode);
    writer->writeUInt("Date", date);
    writer->writeString("eventType", m_eventType);
    writer->writeUIntHex("eventCode", m_eventCode);
}

QorAdapterTextEvent::QorAdapterTextEvent(tag_FSA_EVENT const& event, XMLWriter* writer) : QorEvent(event, writer)
{
    // The temporary string lives until the call returns, so the pointer is valid while it is
    // written.
    writer->writeString("adapterText", text(event, 8).c_str());
}

QorContainerScsiEvent::QorContainerScsiEvent(tag_FSA_EVENT const& event, XMLWriter* writer)
    : QorEvent(event, writer)
{
    // Name and code are constants: beyond the common fields nothing of the record is read.
    writer->writeString("containerScsiEventType", "FSA_CE_MASTER_BADBLOCK_FAIL");
    writer->writeUInt("containerScsiEventCode", 0);
}

QorHotSpareChangeEvent::QorHotSpareChangeEvent(tag_FSA_EVENT const& event, XMLWriter* writer)
    : QorEvent(event, writer)
{
    const uint32_t kind = word(event, 20);
    const char* name = nameOf(HotSpareNames, kind, nullptr);
    writer->writeString("hotSpareEventType", name != nullptr ? name : "FSA_EVENT_HOTSPARE_UNKNOWN");
    // Kinds 1 to 4 keep their number. Any other kind is written as 5, so both 0 and 9 come out as
    // FSA_EVENT_HOTSPARE_UNKNOWN with code 5.
    writer->writeUInt("hotSpareEventCode", name != nullptr ? kind : 5u);
}

QorContainerCacheChangeEvent::QorContainerCacheChangeEvent(tag_FSA_EVENT const& event, XMLWriter* writer)
    : QorEvent(event, writer)
{
    // Only the name is written, so the number of a state without a name does not reach the XML.
    writer->writeString("containerCacheState",
                        nameOf(ContainerCacheStates, word(event, 12), "FSA_CONTAINER_CACHE_CHANGE_STATE_UNKNOWN"));
}

QorControllerDDRStateChangeEvent::QorControllerDDRStateChangeEvent(tag_FSA_EVENT const& event, XMLWriter* writer)
    : QorEvent(event, writer)
{
    writer->writeString("controllerDDRState",
                        nameOf(DdrStates, word(event, 8), "FSA_CONTROLLER_DDR_CACHE_STATUS_UNKNOWN"));
}

QorFwUpdateEvent::QorFwUpdateEvent(tag_FSA_EVENT const& event, XMLWriter* writer) : QorEvent(event, writer)
{
    const uint32_t kind = word(event, 8);
    const char* name = kind == 1 ? "FSA_EM_FW_PASS_UPD_START" : kind == 6 ? "FSA_EM_FW_DOWNGRADE" : nullptr;
    // Kinds other than 1 and 6 add nothing, and the element carries just the common attributes.
    if (name == nullptr)
        return;
    writer->writeString("fwupdateEventType", name);
    writer->writeUInt("fwupdateEventCode", kind);
}

QorUnrecognizedFwEvent::QorUnrecognizedFwEvent(tag_FSA_EVENT const& event, XMLWriter* writer)
    : QorEvent(event, writer)
{
    // The count comes from the controller: no more words than the details
    // area holds behind it.
    uint32_t count = word(event, 8);
    if (count > UnrecognizedParameterWords)
        count = UnrecognizedParameterWords;
    for (uint32_t i = 0; i < count; ++i) {
        // Large enough for any index: "fwParam" takes 7 characters, an int at most 11, and the
        // terminator one.
        char name[24];
        std::snprintf(name, sizeof name, "fwParam%d", static_cast<int>(i));
        // Parameter i starts at 12 + 4 * i, so fwParam2 comes from offset 20. Values are written
        // signed: 0xFFFFFFFF reads -1.
        writer->writeInt(name, static_cast<int32_t>(word(event, 12 + 4 * i)));
    }
}

QorTembraProtectChangeEvent::QorTembraProtectChangeEvent(tag_FSA_EVENT const& event, XMLWriter* writer)
    : QorEvent(event, writer)
{
    writer->writeUInt("status", word(event, 8));
}

QorWCacheRuntimeEvent::QorWCacheRuntimeEvent(tag_FSA_EVENT const& event, XMLWriter* writer)
    : QorEvent(event, writer)
{
    writer->writeUInt("status", word(event, 8));
}

QorHBAConnectorModeChangeEvent::QorHBAConnectorModeChangeEvent(tag_FSA_EVENT const& event, XMLWriter* writer)
    : QorEvent(event, writer)
{
    // Three single bytes, one after another, not words: connector, old mode, new mode.
    writer->writeUInt("hbaConnectorID", u8(event, 8));
    writer->writeUInt("hbaOldConnectorMode", u8(event, 9));
    writer->writeUInt("hbaNewConnectorMode", u8(event, 10));
}

QorDiskSetEvent::QorDiskSetEvent(tag_FSA_EVENT const& event, XMLWriter* writer) : QorEvent(event, writer)
{
    const uint32_t code = word(event, 40);
    // Codes 1 to 15 and 100 share one name, so only diskSetEventCode tells them apart.
    const bool known = (code >= 1 && code <= 15) || code == 100;
    writer->writeString("diskSetEventType", known ? "FSA_DSE_OS_MANAGED_CHANGE" : "INVALID_DISKSET_EVENT");
    writer->writeUInt("diskSetEventCode", code);
    // Handle and creator are 64-bit fields of which the low 32 bits are written: 0x100000005 reads
    // 5.
    writer->writeUInt("handle", static_cast<uint32_t>(u64(event, 8)));
    writer->writeUInt("creatorId", static_cast<uint32_t>(u64(event, 16)));
}

QorTembra3Event::QorTembra3Event(tag_FSA_EVENT const& event, XMLWriter* writer) : QorEvent(event, writer)
{
    const uint32_t kind = word(event, 8);
    writer->writeString("Tembra3Event", nameOf(Tembra3Names, kind, "INVALID_TEMBRA_EVENT"));
    writer->writeUInt("Tembra3EventCode", kind);
    // The layout behind the kind differs by case: the container is at 12 for kinds 0 and 2, but at
    // 20 for kind 1, where 12 and 16 hold the start address. Another kind gets only the name and
    // code written above.
    switch (kind) {
    case 0:
        writer->writeInt("container", static_cast<int32_t>(word(event, 12)));
        writer->writeInt("iteration", static_cast<int32_t>(word(event, 16)));
        break;
    case 1:
        writer->writeInt("container", static_cast<int32_t>(word(event, 20)));
        // The block address is split in two words: with hi 1 and lo 0 the start is block
        // 4294967296.
        writer->writeUInt("startLBAlo", word(event, 12));
        writer->writeUInt("startLBAhi", word(event, 16));
        writer->writeInt("sectorCount", static_cast<int32_t>(word(event, 24)));
        break;
    case 2:
        writer->writeInt("container", static_cast<int32_t>(word(event, 12)));
        // Read as an unsigned 16-bit value before widening, so it is never negative.
        writer->writeInt("status", static_cast<int32_t>(u16(event, 16)));
        break;
    default:
        break;
    }
}
