// The decoders of the firmware's event records: each turns one 392-byte
// tag_FSA_EVENT into the attributes of one "event" XML element. The base
// class writes what every event has (group, date, type and code); each
// derived class adds the attributes of its kind of event after those. All
// the work is done by the constructors; the object is made for one event,
// read for its event-type text and dropped.
//
// Some decoders also fill parts of the event's address (logical drive,
// channel, device), which the caller writes at the end of the element.
#pragma once

#include "RaidLib/types/Addr.h"
#include "fsaapi/aif/FsaEventPoll.h"

#include <cstdint>

class XMLWriter;

class QorEvent {
public:
    // The event-type text of a type the decoders do not know.
    static constexpr const char* UnknownType = "UNKNOWN";

    QorEvent(tag_FSA_EVENT const& event, XMLWriter* writer);

    uint32_t getEventCode() const { return m_eventCode; }
    const char* getEventType() const { return m_eventType; }
    uint32_t getGroupCode() const { return m_groupCode; }
    const char* getGroupType() const { return m_groupType; }

private:
    uint32_t m_eventCode;
    const char* m_eventType;
    uint32_t m_groupCode;
    const char* m_groupType;
};

// --- the small decoders ---
class QorAdapterTextEvent : public QorEvent {
public:
    QorAdapterTextEvent(tag_FSA_EVENT const& event, XMLWriter* writer);
};
class QorContainerScsiEvent : public QorEvent {
public:
    QorContainerScsiEvent(tag_FSA_EVENT const& event, XMLWriter* writer);
};
class QorHotSpareChangeEvent : public QorEvent {
public:
    QorHotSpareChangeEvent(tag_FSA_EVENT const& event, XMLWriter* writer);
};
class QorContainerCacheChangeEvent : public QorEvent {
public:
    QorContainerCacheChangeEvent(tag_FSA_EVENT const& event, XMLWriter* writer);
};
class QorControllerDDRStateChangeEvent : public QorEvent {
public:
    QorControllerDDRStateChangeEvent(tag_FSA_EVENT const& event, XMLWriter* writer);
};
class QorFwUpdateEvent : public QorEvent {
public:
    QorFwUpdateEvent(tag_FSA_EVENT const& event, XMLWriter* writer);
};
class QorUnrecognizedFwEvent : public QorEvent {
public:
    QorUnrecognizedFwEvent(tag_FSA_EVENT const& event, XMLWriter* writer);
};
class QorTembraProtectChangeEvent : public QorEvent {
public:
    QorTembraProtectChangeEvent(tag_FSA_EVENT const& event, XMLWriter* writer);
};
class QorWCacheRuntimeEvent : public QorEvent {
public:
    QorWCacheRuntimeEvent(tag_FSA_EVENT const& event, XMLWriter* writer);
};
class QorHBAConnectorModeChangeEvent : public QorEvent {
public:
    QorHBAConnectorModeChangeEvent(tag_FSA_EVENT const& event, XMLWriter* writer);
};
class QorDiskSetEvent : public QorEvent {
public:
    QorDiskSetEvent(tag_FSA_EVENT const& event, XMLWriter* writer);
};
class QorTembra3Event : public QorEvent {
public:
    QorTembra3Event(tag_FSA_EVENT const& event, XMLWriter* writer);
};

// --- logical-drive, task, battery, SMART, enclosure and update events ---
class QorContainerEvent : public QorEvent {
public:
    QorContainerEvent(tag_FSA_EVENT const& event, XMLWriter* writer);
};
class QorJobProgressEvent : public QorEvent {
public:
    QorJobProgressEvent(tag_FSA_EVENT const& event, XMLWriter* writer);
};
class QorBatteryChangeEvent : public QorEvent {
public:
    QorBatteryChangeEvent(tag_FSA_EVENT const& event, XMLWriter* writer);
};
class QorEnhancedBatteryChangeEvent : public QorEvent {
public:
    QorEnhancedBatteryChangeEvent(tag_FSA_EVENT const& event, XMLWriter* writer);
};
class QorSuperCapManagerEvent : public QorEvent {
public:
    QorSuperCapManagerEvent(tag_FSA_EVENT const& event, XMLWriter* writer);
};
class QorSmartEvent : public QorEvent {
public:
    QorSmartEvent(tag_FSA_EVENT const& event, XMLWriter* writer);
};
class QorEnclosureManagementEvent : public QorEvent {
public:
    QorEnclosureManagementEvent(tag_FSA_EVENT const& event, XMLWriter* writer);
};
class QorGeneralUpdateEvent : public QorEvent {
public:
    QorGeneralUpdateEvent(tag_FSA_EVENT const& event, Addr& address, XMLWriter* writer);
};

// --- expanded events: a group and, within it, a sub-type ---
class QorExpandedEvent : public QorEvent {
public:
    QorExpandedEvent(tag_FSA_EVENT const& event, XMLWriter* writer);
};
class QorExpandedFirmwareEvent : public QorExpandedEvent {
public:
    QorExpandedFirmwareEvent(tag_FSA_EVENT const& event, XMLWriter* writer);
};
class QorExpandedScsiEvent : public QorExpandedEvent {
public:
    QorExpandedScsiEvent(tag_FSA_EVENT const& event, Addr& address, XMLWriter* writer);
};
class QorExpandedContainerEvent : public QorExpandedEvent {
public:
    QorExpandedContainerEvent(tag_FSA_EVENT const& event, Addr& address, XMLWriter* writer);
};
class QorExpandedClusterEvent : public QorExpandedEvent {
public:
    QorExpandedClusterEvent(tag_FSA_EVENT const& event, Addr& address, XMLWriter* writer);
};
class QorExpandedEnclosureEvent : public QorExpandedEvent {
public:
    QorExpandedEnclosureEvent(tag_FSA_EVENT const& event, Addr& address, XMLWriter* writer);
};
class QorExpandedGenericEvent : public QorExpandedEvent {
public:
    QorExpandedGenericEvent(tag_FSA_EVENT const& event, Addr& address, XMLWriter* writer);
};
