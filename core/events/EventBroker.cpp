/*
 * Connects subscriptions for devices to the shared event sources in the registry. The constructor
 * takes a use of each registered source its settings name, RegisterForEvents passes a request to
 * the sources that support the device and remembers the pair, and the destructor undoes both. The
 * records and their use counts are shared between brokers, so each of these steps runs under the
 * one brokerMutex.
 */
#include "core/events/EventBroker.h"

#include "common/synchronization/ScopedMutexLock.h"
#include "core/events/EventSource.h"
#include "core/events/EventSourceRegistry.h"

namespace Core {

namespace {

using BrokerLock = Common::Synchronization::ScopedMutexLock<Common::Synchronization::RecursiveProcessMutex>;

// The live device source registered under the name, or null.
DeviceEventSource* deviceSourceNamed(const std::string& name)
{
    _EVENT_SOURCE_CREATOR* record = nullptr;
    if (!getEventSourceCreator(name, record) || record->pSource == nullptr)
        return nullptr;
    // A source that is not a device source gives null as well, and callers pass over it.
    return dynamic_cast<DeviceEventSource*>(record->pSource);
}

} // namespace

Common::shared_ptr<EventBroker> EventBroker::getEventBrokerPtrFor(const Settings& settings)
{
    // The constructor locks the same mutex again on this thread, which works only because the
    // mutex is recursive.
    BrokerLock lock(*brokerMutex());
    return Common::shared_ptr<EventBroker>(new EventBroker(settings));
}

EventBroker::EventBroker(const Settings& settings) : m_settings(settings)
{
    BrokerLock lock(*brokerMutex());
    for (Settings::const_iterator it = m_settings.begin(); it != m_settings.end(); ++it) {
        _EVENT_SOURCE_CREATOR* record = nullptr;
        if (!getEventSourceCreator(it->first, record))
            continue;
        // A count of 0 means no broker holds the source yet. A second broker finds 1, skips the
        // creation and shares the existing object.
        if (record->sourceUseCount == 0)
            record->pSource = record->pCreator ? record->pCreator->createPtr() : nullptr;
        ++record->sourceUseCount;
    }
}

EventBroker::~EventBroker()
{
    BrokerLock lock(*brokerMutex());
    for (Settings::const_iterator it = m_settings.begin(); it != m_settings.end(); ++it) {
        _EVENT_SOURCE_CREATOR* record = nullptr;
        if (!getEventSourceCreator(it->first, record))
            continue;
        // The cast of a null source gives null, so a record without a live source skips the
        // unregistering but still has its count lowered.
        if (DeviceEventSource* source = dynamic_cast<DeviceEventSource*>(record->pSource)) {
            for (Common::list<_BROKERED_DEVICE_SUBSCRIBER_PAIR>::const_iterator pair = m_brokeredPairs.begin();
                 pair != m_brokeredPairs.end(); ++pair) {
                if (source->supportsEventsFor(pair->pDevice))
                    source->UnregisterForEvents(pair->pDevice, pair->pSubscriber);
            }
        }
        // The comparison sees the count before the decrement: 1 means this was the last user and
        // the source is deleted, while 2 drops to 1 and the source stays.
        if (record->sourceUseCount-- == 1) {
            delete record->pSource;
            // Without this, deviceSourceNamed would return the deleted object.
            record->pSource = nullptr;
        }
    }
}

void EventBroker::RegisterForEvents(Common::shared_ptr<Device> device, Common::shared_ptr<EventSubscriber> subscriber,
                                    Common::shared_ptr<EventFilterPredicate> predicate)
{
    BrokerLock lock(*brokerMutex());
    for (Settings::iterator it = m_settings.begin(); it != m_settings.end(); ++it) {
        DeviceEventSource* source = deviceSourceNamed(it->first);
        if (source == nullptr || !source->supportsEventsFor(device))
            continue;
        m_brokeredPairs.push_back(_BROKERED_DEVICE_SUBSCRIBER_PAIR{device, subscriber});
        // The settings go by reference into m_settings, so keys the source adds remain there for
        // later registrations through this broker.
        source->RegisterForEvents(it->second, device, subscriber, predicate);
    }
}

bool EventBroker::supportsEventsFor(Common::shared_ptr<Device> device) const
{
    BrokerLock lock(*brokerMutex());
    for (Settings::const_iterator it = m_settings.begin(); it != m_settings.end(); ++it) {
        DeviceEventSource* source = deviceSourceNamed(it->first);
        if (source != nullptr && source->supportsEventsFor(device))
            return true;
    }
    return false;
}

} // namespace Core
