// Turns the difference between two copies of a device subtree into events:
// a new-device or deleted-device event per device present in one copy only,
// and a changed-device event per attribute that differs.
#pragma once

#include <string>

#include "common/containers/SharedPtr.h"
#include "core/attributes/AttributePublisher.h"
#include "core/attributes/AttributeValue.h"
#include "core/events/EventPublisher.h"

namespace Core {
class Device;
class EventSubscriber;
} // namespace Core

namespace Interface {
namespace KAVUMod {

class EventDelta : public Core::AttributePublisher, public Core::EventPublisher {
public:
    // Pre-order: a device's own events, then those of the old copy's
    // children in their order, then those of new children that matched none.
    void GenerateEventDeltas(Common::shared_ptr<Core::EventSubscriber> subscriber,
                             Common::shared_ptr<Core::Device> oldDevice, Common::shared_ptr<Core::Device> newDevice);
    // Exactly one of the two is present.
    void GenerateNewOrDeleteEventDeltas(Common::shared_ptr<Core::EventSubscriber> subscriber,
                                        Common::shared_ptr<Core::Device> oldDevice,
                                        Common::shared_ptr<Core::Device> newDevice);
    void GenerateChangeEventDeltas(Common::shared_ptr<Core::EventSubscriber> subscriber,
                                   Common::shared_ptr<Core::Device> oldDevice,
                                   Common::shared_ptr<Core::Device> newDevice);
    // An empty attribute name makes the event carry every attribute of the
    // device as well.
    void CreateEventDelta(Common::shared_ptr<Core::EventSubscriber> subscriber,
                          Common::shared_ptr<Core::Device> device, const std::string& qualifier,
                          const std::string& attributeName, const Core::AttributeValue& oldValue,
                          const Core::AttributeValue& newValue);
};

} // namespace KAVUMod
} // namespace Interface
