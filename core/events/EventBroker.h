// Hands requests for events about a device to every registered event source
// named in its settings that supports the device, and takes them back when
// it is destroyed.
#pragma once

#include <string>

#include "common/containers/List.h"
#include "common/containers/Map.h"
#include "common/containers/SharedPtr.h"
#include "core/attributes/AttributeValue.h"

namespace Core {

class Device;
class EventSubscriber;

class EventBroker {
public:
    using SourceSettings = Common::map<std::string, AttributeValue>;
    using Settings = Common::map<std::string, SourceSettings>;

    // Kept with a subscription for the client; the framework never reads it.
    class EventFilterPredicate {
    };

    struct _BROKERED_DEVICE_SUBSCRIBER_PAIR {
        Common::shared_ptr<Device> pDevice;
        Common::shared_ptr<EventSubscriber> pSubscriber;
    };

    static Common::shared_ptr<EventBroker> getEventBrokerPtrFor(const Settings& settings);

    // For each event-source name of the settings that has a registered
    // creator, takes a use of that source (creating it for the first user).
    explicit EventBroker(const Settings& settings);
    EventBroker(const EventBroker&) = delete;
    EventBroker& operator=(const EventBroker&) = delete;
    // Unregisters every pair it brokered and gives up its use of each source.
    ~EventBroker();

    void RegisterForEvents(Common::shared_ptr<Device> device, Common::shared_ptr<EventSubscriber> subscriber,
                           Common::shared_ptr<EventFilterPredicate> predicate);
    bool supportsEventsFor(Common::shared_ptr<Device> device) const;

private:
    Settings m_settings;
    Common::list<_BROKERED_DEVICE_SUBSCRIBER_PAIR> m_brokeredPairs;
};

} // namespace Core
