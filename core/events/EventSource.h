// Event sources: the base of all of them, and the sources that report on
// device trees.
#pragma once

#include <string>

#include "common/containers/Map.h"
#include "common/containers/SharedPtr.h"
#include "core/attributes/AttributeValue.h"
#include "core/events/EventBroker.h"

namespace Core {

class Device;
class EventSubscriber;

class EventSource {
public:
    virtual ~EventSource() = default;
};

class DeviceEventSource : public EventSource {
public:
    virtual bool supportsEventsFor(Common::shared_ptr<Device> device) const = 0;
    // `settings` is the broker's own copy of this source's settings; the
    // source may add keys to it.
    virtual void RegisterForEvents(Common::map<std::string, AttributeValue>& settings,
                                   Common::shared_ptr<Device> device, Common::shared_ptr<EventSubscriber> subscriber,
                                   Common::shared_ptr<EventBroker::EventFilterPredicate> predicate) = 0;
    virtual void UnregisterForEvents(Common::shared_ptr<Device> device,
                                     Common::shared_ptr<EventSubscriber> subscriber) = 0;
};

} // namespace Core
