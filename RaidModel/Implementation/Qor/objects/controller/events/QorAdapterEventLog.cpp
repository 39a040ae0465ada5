// The controller event log as one ControllerLog element, on both families:
// a firmware-API controller's NVRAM event log rendered entry by entry by
// the event decoders, a framework-family controller's log read event by
// event with the BMIC notify-on-event request.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"

#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaCallFrame.h"
#include "RaidModel/Implementation/Qor/objects/controller/logs/QorLogText.h"
#include "RaidModel/Interface/writers/XMLWriter.h"
#include "core/devicemodel/Device.h"
#include "fsaapi/aif/FsaEventPoll.h"
#include "fsaapi/nvram/FsaNvram.h"
#include "platform/Kernel.h"
#include "transport/bmic/BMICDevice.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "common/bytes/WireBytes.h"
#include "common/bytes/WireText.h"

#include <cstring>
#include <ctime>
#include <memory>
#include <new>

namespace {

// Both paths produce one ControllerLog element holding an eventlog with one child for each event.
// getEventLog chooses the path: a framework-family object goes to readFrameworkEventLog, which
// fetches one event per command, while other controllers have their whole NVRAM table loaded by
// one call and each entry rendered by GetXmlFromFsaEvent. Text goes to the caller's stream piece
// by piece, so the opening tags, the entries and the closing tags must be put in that order.
// QorLogText::finish comes last on either path and is given the stream, the size pointer and the
// result.
constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorAdapter";
constexpr uint32_t NotifyParameter = 0x10000;
// Added to the address of a table entry, so the copy in getEventLog skips the entry's first 16
// bytes.
constexpr size_t EventRecordOffset = 16; // the event record inside a log entry

// The framework event record's fields.
enum : size_t {
    // Byte offsets into the payload of the notify command. The time and the tag are read as 32-bit
    // little-endian values, the three codes as 16-bit ones. The tag at 154 does not sit on a
    // multiple of four, so it has to be put together from bytes.
    RelativeTime = 0,
    ClassCode = 4,
    SubClassCode = 6,
    DetailCode = 8,
    Message = 74,
    EventTag = 154,
};

// Gives the local time as text, or an empty string when either conversion fails. The reentrant
// calls fill buffers of this function, so no static buffer is shared between threads.
std::string asctimeText(std::time_t now)
{
    std::tm local{};
    char text[64] = {};
    if (localtime_r(&now, &local) == nullptr || asctime_r(&local, text) == nullptr)
        return "";
    std::string out = text;
    // asctime_r ends its text with a newline, which would otherwise land inside the time
    // attribute.
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

} // namespace

// A null stream returns at once with code 0 and leaves size untouched.
Ret QorAdapter::getEventLog(VStream* stream, unsigned long* size)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorAdapter::getEventLog()");
    Ret ret(0);
    if (stream == nullptr)
        return ret;
    if (isFrameworkFamilyObject(this)) {
        readFrameworkEventLog(*stream, size, ret);
        return ret;
    }
    const std::time_t now = Platform::current().wallClock();
    // The trailing parentheses zero the table, so an entry count the read does not fill in is 0
    // and lists nothing. The nothrow form reports lack of memory as null, which becomes code -3
    // below.
    std::unique_ptr<FSA_EVENT_LOG_ENTRY[]> table(new (std::nothrow) FSA_EVENT_LOG_ENTRY[FSA_NVRAM_EVENT_LOG_ENTRIES]());
    if (!table) {
        ret.ReturnCode = -3;
        QorErrorPrintf(SourceFile, __LINE__, "*** Resource Error: %s ***",
                       "pBuff = new char[256*sizeof(FSA_EVENT_LOG_ENTRY)]");
        return ret;
    }
    // The read comes before the first output, so a failure returns with nothing written to the
    // stream.
    const FSA_STATUS status = FsaGetNvramEventLog(m_hAdapter, table.get(),
                                                  FSA_NVRAM_EVENT_LOG_ENTRIES * sizeof(FSA_EVENT_LOG_ENTRY));
    if (status != FSA_STS_SUCCESS) {
        fsaApiError(SourceFile, __LINE__, ret, "FsaGetNvsramEventLog(x, x, x)", status);
        return ret;
    }
    using QorLogText::attribute;
    // The leading ">" ends the tag that controllerLogOpening leaves open. The time is passed on as
    // a number here, whereas the framework path writes it as text.
    QorLogText::put(*stream, QorLogText::controllerLogOpening(getAddr().getAdapterID(), 6, static_cast<uint64_t>(now)) +
                                 ">\n    <eventlog>\n");
    // The count lives in the first entry; no more entries than the table holds.
    const unsigned count = std::min<unsigned>(table[0].entryCount, FSA_NVRAM_EVENT_LOG_ENTRIES);
    try {
        for (unsigned k = 0; k < count; ++k) {
            QorLogText::put(*stream, "    ");
            tag_FSA_EVENT event;
            // The event is copied out of the table because the next step changes it.
            std::memcpy(&event, reinterpret_cast<const unsigned char*>(&table[k]) + EventRecordOffset, sizeof event);
            // Gives the event the time stored with its log entry. It must follow the copy, which
            // would overwrite it. The polling path puts 0 in this field instead, to have the event
            // dated when rendered.
            event.reserved1 = table[k].timeStamp;
            char* text = nullptr;
            XMLWriter writer(&text);
            GetXmlFromFsaEvent(event, &writer, ret);
            // An event of unknown type sets the code. The test stands before the text is put, so
            // that entry is left out and later ones are not visited, but the closing tags still
            // follow.
            if (ret.ReturnCode != 0)
                break;
            if (text != nullptr)
                QorLogText::put(*stream, std::string(text, writer.getStrSize()));
            else
                QorTracePrintf("getEventLog():XmlData is NULL");
        }
    } catch (...) {
        return ret;
    }
    QorLogText::put(*stream, "    </eventlog>\n</ControllerLog>\n");
    QorLogText::finish(*stream, size, ret, SourceFile, __LINE__, "getEventLog(): vs");
    return ret;
}

// The loop never changes ret: a command that fails ends the listing just as an empty log does, and
// the closing tags are written either way.
void QorAdapter::readFrameworkEventLog(VStream& stream, unsigned long* size, Ret& ret)
{
    using QorLogText::attribute;
    const std::time_t now = Platform::current().wallClock();
    QorLogText::put(stream, "<ControllerLog" +
                                attribute("controllerID", static_cast<uint64_t>(getAddr().getAdapterID())) +
                                attribute("time", asctimeText(now)) + ">\n    <eventlog>\n");
    // The cast gives null when there is no device or it is not a BMICDevice. The loop is then
    // skipped and the eventlog stays empty.
    auto* bmic = dynamic_cast<BMICDevice*>(getFrameworkDevice().get());
    // A controller that never answers "no further event" ends the listing
    // once the caller's buffer is full.
    while (bmic != nullptr && !stream.isOverflowed()) {
        SenseControllerCommand<NotifyOnEventTrait> notify(NotifyParameter);
        // Every round sends the same request and expects another event, so a reply kept from the
        // round before would repeat one entry until the stream overflows.
        notify.NoCache(true);
        if (!notify(*bmic))
            break;
        const Common::WireBytes event(notify.payload.bytes(), notify.payload.size());
        // Class 0 means no further event, and it is tested before anything of the reply is
        // written.
        if (event.le16(ClassCode) == 0)
            break;
        const std::string message = Common::textAt(event, Message, event.size());
        // The message is free text from the controller, so it is escaped first: a bare quote or
        // ampersand would break the attribute.
        QorLogText::put(stream, "        <event" + attribute("message", QorLogText::escaped(message)) +
                                    attribute("eventTag", uint64_t{event.le32(EventTag)}) +
                                    attribute("relativeControllerTime", uint64_t{event.le32(RelativeTime)}) +
                                    attribute("eventClassCode", uint64_t{event.le16(ClassCode)}) +
                                    attribute("eventSubClassCode", uint64_t{event.le16(SubClassCode)}) +
                                    attribute("eventDetailCode", uint64_t{event.le16(DetailCode)}) + "/>\n");
    }
    QorLogText::put(stream, "    </eventlog>\n</ControllerLog>\n");
    QorLogText::finish(stream, size, ret, SourceFile, __LINE__, "getEventLog(): vs");
}
