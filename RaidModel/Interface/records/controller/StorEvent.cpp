/*
 * Reads controller event XML into StorEvent records and writes them back as elements. readEvents
 * copies the text into the collection's buffer, lets the parser work on that copy, and passes each
 * attribute of an "event" element to takeAttribute. The records keep pointers into the buffer
 * instead of copies, so they depend on the collection and on its text staying in place.
 */
#include "RaidModel/Interface/records/controller/StorEvent.h"

#include "RaidLib/text/SimpleXmlParser.h"
#include "RaidModel/Interface/writers/XMLWriter.h"

#include <cstdlib>
#include <cstring>

// The extern declaration in the header gives this constant external linkage; a const at namespace
// scope would otherwise be private to its source file.
const char* const pEmpty = "";

namespace {

bool named(const char* name, const char* wanted) { return std::strcmp(name, wanted) == 0; }

// Numbers as the parser reads them: hexadecimal after "0x", else decimal.
int baseOf(const char* value) { return value[0] == '0' && value[1] == 'x' ? 16 : 10; }

// "0x1F" gives 31 and "010" gives 10, since a leading zero alone does not mean octal. Text without
// digits gives 0.
long signedNumber(const char* value) { return std::strtol(value, nullptr, baseOf(value)); }

unsigned long unsignedNumber(const char* value)
{
    return std::strtoul(value, nullptr, baseOf(value));
}

// The attributes that carry an event's sub-event: code, and type text.
constexpr const char* SubEventCodes[] = {
    "containerEventCode", "enclosureEventCode",     "batteryEventCode",
    "smartEventCode",     "diskSetEventCode",       "containerScsiEventCode",
    "groupCode",          "taskFunctionCode",
};
constexpr const char* SubEventTypes[] = {
    "containerEventType", "enclosureEventType",     "batteryEventType",
    "smartEventType",     "diskSetEventType",       "containerScsiEventType",
    "groupType",          "taskFunctionType",
};

}  // namespace

void StorEvent::takeAttribute(const char* name, const char* value)
{
    if (name == nullptr)
        return;
    if (value == nullptr)
        value = pEmpty;
    // Listed before any name is matched, so attributes that fill no member are kept as well.
    attributes.push_back({name, value});
    if (named(name, "eventCode"))
        eventCode = static_cast<int32_t>(signedNumber(value));
    else if (named(name, "eventType"))
        eventType = value;
    else if (named(name, "eventGroupCode"))
        eventGroupCode = static_cast<int32_t>(signedNumber(value));
    else if (named(name, "eventGroupType"))
        eventGroupType = value;
    else if (named(name, "Date"))
        date = unsignedNumber(value);
    else if (named(name, "controllerID"))
        addr.setAdapterID(unsignedNumber(value));
    else if (named(name, "arrayID"))
        addr.setArrayID(unsignedNumber(value));
    else if (named(name, "logicalDriveID"))
        addr.setLogicalDriveID(unsignedNumber(value));
    else if (named(name, "channelID"))
        addr.setChannelID(unsignedNumber(value));
    else if (named(name, "deviceID"))
        addr.setDeviceID(unsignedNumber(value));
    else if (named(name, "chunkID"))
        addr.setChunkID(std::strtoull(value, nullptr, baseOf(value)));
    else if (named(name, "subTypeCode"))
        subTypeCode = static_cast<int32_t>(signedNumber(value));
    else if (named(name, "status_bits")) {
        // This attribute has no partner that carries a type text, so a fixed text is set along
        // with the code.
        subEventCode = static_cast<int32_t>(signedNumber(value));
        subEventType = "status.status_bits";
    } else {
        for (const char* code : SubEventCodes)
            if (named(name, code))
                subEventCode = static_cast<int32_t>(signedNumber(value));
        for (const char* type : SubEventTypes)
            if (named(name, type))
                subEventType = value;
    }
}

const char* StorEvent::getAttribute(const char* name) const
{
    // With a repeated name the first value is returned here, whereas the member filled by
    // takeAttribute holds the last one.
    for (const SimpleXmlAttribute_S& attribute : attributes)
        if (named(attribute.name, name))
            return attribute.value;
    return pEmpty;
}

void StorEvent::StorEventToXML(XMLWriter& writer) const
{
    writer.addTag("<event");
    writer.writeULong("eventNumber", eventNumber);
    // Output comes from the list, so changing a member such as eventCode does not change the XML.
    for (const SimpleXmlAttribute_S& attribute : attributes)
        writer.writeString(attribute.name, attribute.value);
    writer.addTag("/>\n");
}

StorEventCollection::StorEventCollection(unsigned long initialEvents, unsigned long,
                                         unsigned long textSize)
    : text(textSize)
{
    events.reserve(initialEvents);
}

void StorEventCollection::readEvents(const std::string& xml)
{
    // The old events point into the text that is about to be overwritten or reallocated, so they
    // go first.
    events.clear();
    // One byte more than the length, for the terminating null that memcpy takes along from
    // c_str().
    const unsigned long needed = static_cast<unsigned long>(xml.size()) + 1;
    if (text.getCapacity() < needed)
        text.Alloc(needed);
    // Fetched after Alloc, because growing may move the buffer.
    auto* bytes = static_cast<char*>(text.getData());
    std::memcpy(bytes, xml.c_str(), needed);
    SimpleXmlParser parser(bytes, static_cast<unsigned long>(xml.size()));
    StorEvent* current = nullptr;
    while (parser.parseNext()) {
        const char* element = parser.getTagName();
        const bool inEvent = element != nullptr && named(element, "event");
        if (parser.isTagStart()) {
            // Any new tag ends the current event, so attributes of an element nested in it are not
            // credited to it.
            current = nullptr;
            if (inEvent) {
                events.emplace_back();
                // Valid only until the next emplace_back, which may move the events; it is set
                // anew after each one.
                current = &events.back();
                // Counts from 0: the first event of the query gets 0, the third 2.
                current->eventNumber = static_cast<uint32_t>(events.size() - 1);
            }
        }
        if (current != nullptr && inEvent && parser.getAttrName() != nullptr)
            current->takeAttribute(parser.getAttrName(), parser.getAttrValue());
        if (parser.isTagEnd() && inEvent)
            current = nullptr;
    }
}
