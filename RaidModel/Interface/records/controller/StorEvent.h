// A controller event as the library hands it to its callers: its codes and
// type texts, the address of the object it concerns, its date and every
// attribute of the controller's "event" element; and the events of one
// query together with the XML text they were read from.
//
// The text members and the attributes point into the collection's text
// (or at pEmpty); they stay valid while that text is neither released nor
// read again. An event's attributes are its own list: copies of an event
// hold lists of their own, released with the event.
#pragma once

#include "RaidLib/types/Addr.h"
#include "RaidLib/text/DynamicBuffer.h"
#include "RaidLib/text/XmlAttributeList.h"

#include <cstdint>
#include <string>
#include <vector>

class XMLWriter;

// The text that text members without a value point at.
extern const char* const pEmpty;

class StorEvent {
public:
    static constexpr int32_t NoSubEvent = 0x7fffffff;

    StorEvent() = default;

    // Fills the member the attribute stands for, if any, and lists the
    // attribute; `value` points into the collection's text.
    void takeAttribute(const char* name, const char* value);
    // The value of the first attribute of that name; pEmpty when missing.
    const char* getAttribute(const char* name) const;

    // One "<event .../>" element: the event number, then every attribute.
    void StorEventToXML(XMLWriter& writer) const;

    int32_t eventCode = 0;
    const char* eventType = pEmpty;
    int32_t eventGroupCode = 0;
    const char* eventGroupType = pEmpty;
    uint64_t date = 0;
    Addr addr;
    int32_t subEventCode = NoSubEvent;
    const char* subEventType = pEmpty;
    int32_t subTypeCode = 0;
    // The event's position among the events of its query.
    uint32_t eventNumber = 0;
    std::vector<SimpleXmlAttribute_S> attributes;
};

class StorEventCollection {
public:
    // Room for `initialEvents` events; a text buffer of `textSize` bytes.
    StorEventCollection(unsigned long initialEvents, unsigned long growEvents,
                        unsigned long textSize);
    StorEventCollection(const StorEventCollection&) = delete;
    StorEventCollection& operator=(const StorEventCollection&) = delete;

    // Drops the events (the text stays until it is read again).
    void clear() { events.clear(); }
    // Replaces the events with those of the controller's XML: the text is
    // copied into `text` (which grows when it is too small) and read in
    // place; every "event" element gives one event, in document order.
    void readEvents(const std::string& xml);

    std::vector<StorEvent> events;
    DynamicBuffer text;
};
