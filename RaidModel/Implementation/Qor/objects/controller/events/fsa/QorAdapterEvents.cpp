// Draining a firmware-API controller's event queue: every pending event
// rendered as one "event" element of an "eventlog" text, or read back into
// an event collection.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"

#include "RaidLib/locks/OsUtil.h"
#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/objects/controller/events/fsa/QorEvent.h"
#include "RaidModel/Implementation/Qor/objects/controller/events/fsa/QorEventDispatch.h"
#include "RaidModel/Implementation/Qor/objects/controller/events/fsa/QorEventFields.h"
#include "RaidModel/Interface/tree/ModelEnums.h"
#include "RaidModel/Interface/records/controller/StorEvent.h"
#include "RaidModel/Interface/writers/XMLWriter.h"
#include "fsaapi/adapter/FsaHostOsCalls.h"
#include "fsaapi/aif/FsaEventPoll.h"
#include "fsaapi/events/FsaEventRecords.h"
#include "fsaapi/aif/AifStatuses.h"

#include <cstring>
#include <string>

namespace {

// Empties the controller's event queue into XML text and, for callers that want objects, parses
// that text into a collection. The collection form of getEvents calls the text form, which polls
// one event at a time and hands it to GetXmlFromFsaEvent, where QorDecodeEvent writes the
// attributes. The NVRAM log listing uses the same renderer. m_bFirstEventPoll is kept on the
// adapter between calls and permits a single wait for an empty queue. Since polling removes an
// event, text already rendered is kept when a later step fails.
constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorAdapter";
constexpr long FirstPollWaitMs = 1000;
// These two kinds equal the positions of the insertion and removal names in the enclosure
// decoder's table.
constexpr uint32_t DriveInsertion = 24;
constexpr uint32_t DriveRemoval = 25;

// The address parts the event's group names, when the controller groups
// its notifications.
void applyGroup(const tag_FSA_EVENT& event, Addr& address)
{
    using namespace QorEventFields;
    // For any group other than these two the address is left as it was, so no channel, device or
    // logical drive is claimed.
    const uint32_t group = word(event, GroupCodeOffset);
    if (group == FSA_EVENT_GROUP_PHYSICALDRIVE) {
        address.setChannelID(word(event, GroupChannelOffset));
        address.setDeviceID(word(event, GroupDeviceOffset));
    } else if (group == FSA_EVENT_GROUP_LOGICALDRIVE) {
        address.setLogicalDriveID(word(event, GroupLogicalDriveOffset));
    }
}

} // namespace

// The element is opened as raw text, the decoders append attributes, and the address is written
// last because a decoder may still fill parts of it.
void QorAdapter::GetXmlFromFsaEvent(tag_FSA_EVENT const& event, XMLWriter* writer, Ret& ret)
{
    using namespace QorEventFields;
    writer->writeRawString("\t<event");
    Addr address;
    address.setAdapterID(getAddr().getAdapterID());
    // Runs before decoding, so a decoder that sets the same part of the address replaces the
    // group's value.
    if (getFeature(featAifNotificationGrouping) != 0)
        applyGroup(event, address);
    const char* type = nullptr;
    try {
        // If decoding throws, type stays null and the event is not reported as unknown below.
        type = QorDecodeEvent(event, address, writer);
        const uint32_t kind = word(event, 16);
        if (word(event, 0) == FSA_EM_ENCLOSURE_MANAGEMENT && (kind == DriveInsertion || kind == DriveRemoval)) {
            uint32_t bus = 0, target = 0, lun = 0;
            // The word at offset 12 is a device handle, translated here into bus and target. When
            // the lookup fails both attributes are left out and the event is still written. The
            // lun is received only because the call returns it.
            if (FsaGetBusTargetLunFromDevHandle(m_hAdapter, word(event, 12), &bus, &target, &lun) ==
                FSA_STS_SUCCESS) {
                writer->writeInt("channelID", static_cast<int32_t>(bus));
                writer->writeInt("deviceID", static_cast<int32_t>(target));
            }
        }
    } catch (...) {
        // The element is closed with its address all the same.
    }
    writer->writeAddrDefinedIDsOnly(address);
    writer->writeRawString("/>\n");
    // An unknown event is a failure for the caller even though its element is complete: code -5
    // stops the loops that call this method. The API code is 0 because no API call failed.
    if (type != nullptr && std::strcmp(type, QorEvent::UnknownType) == 0) {
        ret = Ret(-5);
        ret.APIReturnCode = 0;
        QorErrorPrintf(SourceFile, __LINE__, "*** FSA API Error: %s fsaStatus=%d ***", "UNKNOWN event", 0);
    }
}

// The first argument is unnamed and has no effect. The caller's string is replaced only if the
// writer produced a buffer.
Ret QorAdapter::getEvents(unsigned long, std::string& events)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::EventReading, "QorAdapter::getEvents()");
    Ret ret(0);
    try {
        char* text = nullptr;
        XMLWriter writer(&text);
        tag_FSA_EVENT event;
        std::memset(&event, 0, sizeof event);
        writer.writeRawString("<eventlog>\n");
        // Declared outside the loop because the checks after it must tell an empty queue from a
        // failed poll.
        FSA_STATUS status = FSA_STS_SUCCESS;
        unsigned long rendered = 0;
        try {
            for (;;) {
                status = FsaPollForEvent(m_hAdapter, sizeof event, &event);
                if (status == FSA_STS_SUCCESS) {
                    // Once an event has arrived, an empty queue ends the loop without the wait.
                    m_bFirstEventPoll = false;
                    event.reserved1 = 0; // dated when rendered
                    GetXmlFromFsaEvent(event, &writer, ret);
                    // Counted before the result is tested, so an unknown event that stops the loop
                    // is still sent to the event trace.
                    ++rendered;
                    if (ret.ReturnCode != 0)
                        break;
                    continue;
                }
                // Example: on the first call with an empty queue, the poll finds nothing, the
                // thread sleeps 1000 ms, the flag is cleared and a second poll decides. A later
                // call on an empty queue returns after one poll.
                if (status == FSA_STS_NO_PENDING_EVENTS && m_bFirstEventPoll) {
                    MilliSleep(FirstPollWaitMs);
                    m_bFirstEventPoll = false;
                    continue;
                }
                break;
            }
        } catch (...) {
            // What was written stays.
        }
        writer.writeRawString("</eventlog>\n");
        const std::string xml = text != nullptr ? std::string(text, writer.getStrSize()) : std::string();
        if (rendered != 0)
            StorEventPrintf(getAddr().getNexlorType(), xml.c_str());
        if (text == nullptr)
            QorTracePrintf("getevents():XmlData is null");
        else
            events = xml;
        // Only a failed poll gets here, and by then the text has been handed over, so the caller
        // receives both the events and the error. After an unknown event status is still success,
        // so the -5 set by the renderer stands.
        if (status != FSA_STS_SUCCESS && status != FSA_STS_NO_PENDING_EVENTS) {
            ret = Ret(-5);
            ret.APIReturnCode = status;
            QorErrorPrintf(SourceFile, __LINE__, "*** FSA API Error: %s fsaStatus=%d ***", "FsaPollForEvent(x,x,x)",
                           static_cast<int>(status));
        }
    } catch (...) {
        ret = Ret(-13);
        QorErrorPrintf(SourceFile, __LINE__, "*** Exception Caught ***");
    }
    return ret;
}

// The events already taken from the queue stay in the collection when the
// text form stops at a failure (an unknown event, a closed channel): they
// cannot be polled again.
Ret QorAdapter::getEvents(StorEventCollection& events)
{
    Ret ret(0);
    // Cleared first, so a failure cannot leave events of an earlier call in the collection.
    events.clear();
    try {
        std::string xml;
        ret = getEvents(0, xml);
        if (!xml.empty())
            events.readEvents(xml);
    } catch (...) {
        ret = Ret(-13);
        QorErrorPrintf(SourceFile, __LINE__, "*** Exception Caught ***");
    }
    return ret;
}
