#include "core/treedelta/EventDelta.h"

#include "core/attributes/AttributeSource.h"
#include "core/devicemodel/Device.h"
#include "core/events/EventSubscriber.h"
#include "common/text/Time.h"
#include "core/module/KAVUModVocabulary.h"
#include "platform/Kernel.h"

namespace Interface {
namespace KAVUMod {

using Core::AttributeValue;
using DevicePtr = Common::shared_ptr<Core::Device>;
using SubscriberPtr = Common::shared_ptr<Core::EventSubscriber>;

void EventDelta::GenerateEventDeltas(SubscriberPtr subscriber, DevicePtr oldDevice, DevicePtr newDevice)
{
    if (oldDevice && newDevice && *oldDevice == *newDevice)
        GenerateChangeEventDeltas(subscriber, oldDevice, newDevice);
    if (!oldDevice != !newDevice)
        GenerateNewOrDeleteEventDeltas(subscriber, oldDevice, newDevice);

    Core::DeviceList unmatched;
    if (newDevice) {
        for (Core::Device::ChildIterator it = newDevice->beginChild(); it != newDevice->endChild(); ++it)
            unmatched.push_back(*it);
    }
    if (oldDevice) {
        for (Core::Device::ChildIterator it = oldDevice->beginChild(); it != oldDevice->endChild(); ++it) {
            DevicePtr match;
            Core::DeviceList::const_iterator found = oldDevice->findDevice(unmatched.begin(), unmatched.end(), *it);
            if (found != unmatched.end()) {
                match = *found;
                unmatched.erase(found);
            }
            GenerateEventDeltas(subscriber, *it, match);
        }
    }
    for (Core::DeviceList::const_iterator it = unmatched.begin(); it != unmatched.end(); ++it)
        GenerateEventDeltas(subscriber, DevicePtr(), *it);
}

void EventDelta::GenerateNewOrDeleteEventDeltas(SubscriberPtr subscriber, DevicePtr oldDevice, DevicePtr newDevice)
{
    const AttributeValue empty;
    if (oldDevice && !newDevice)
        CreateEventDelta(subscriber, oldDevice, Event::ATTR_VALUE_EVENT_QUALIFIER_DELETED_DEVICE, "", empty, empty);
    else if (!oldDevice && newDevice)
        CreateEventDelta(subscriber, newDevice, Event::ATTR_VALUE_EVENT_QUALIFIER_NEW_DEVICE, "", empty, empty);
}

void EventDelta::GenerateChangeEventDeltas(SubscriberPtr subscriber, DevicePtr oldDevice, DevicePtr newDevice)
{
    const AttributeValue empty;
    Common::map<std::string, AttributeValue> remaining;
    for (Core::AttributeSource::const_iterator it = newDevice->beginAttribute(); it != newDevice->endAttribute(); ++it)
        remaining[it->first] = it->second;

    for (Core::AttributeSource::const_iterator it = oldDevice->beginAttribute(); it != oldDevice->endAttribute();
         ++it) {
        Common::map<std::string, AttributeValue>::iterator now = remaining.find(it->first);
        if (now == remaining.end()) {
            CreateEventDelta(subscriber, oldDevice, Event::ATTR_VALUE_EVENT_QUALIFIER_CHANGED_DEVICE, it->first,
                             it->second, empty);
            continue;
        }
        // Two absent values are not known to be equal: reported as changed.
        const bool same = it->second.hasValue() && now->second.hasValue() && it->second == now->second;
        if (!same)
            CreateEventDelta(subscriber, oldDevice, Event::ATTR_VALUE_EVENT_QUALIFIER_CHANGED_DEVICE, it->first,
                             it->second, now->second);
        remaining.erase(now);
    }
    for (Common::map<std::string, AttributeValue>::const_iterator it = remaining.begin(); it != remaining.end(); ++it)
        CreateEventDelta(subscriber, newDevice, Event::ATTR_VALUE_EVENT_QUALIFIER_CHANGED_DEVICE, it->first, empty,
                         it->second);
}

void EventDelta::CreateEventDelta(SubscriberPtr subscriber, DevicePtr device, const std::string& qualifier,
                                  const std::string& attributeName, const AttributeValue& oldValue,
                                  const AttributeValue& newValue)
{
    Core::AttributeSource event;
    if (attributeName.empty()) {
        for (Core::AttributeSource::const_iterator it = device->beginAttribute(); it != device->endAttribute(); ++it)
            Publish(event, *it, false);
    }
    const Common::time now(Platform::current().wallClock());
    Publish(event, Core::Attribute(Event::ATTR_NAME_EVENT_TIME_STAMP, now.toString()), false);
    Publish(event, Core::Attribute(Event::ATTR_NAME_TYPE, device->getValueFor(Device::ATTR_NAME_TYPE)), false);
    Publish(event, Core::Attribute(Event::ATTR_NAME_EVENT_QUALIFIER, qualifier), false);
    Publish(event, Core::Attribute(Event::ATTR_NAME_UNIQUE_ID, device->getValueFor(Device::ATTR_NAME_UNIQUE_ID)),
            false);
    Publish(event, Core::Attribute(Event::ATTR_NAME_ATTR_NAME, attributeName), false);
    Publish(event, Core::Attribute(Event::ATTR_NAME_OLD_VALUE, oldValue), false);
    Publish(event, Core::Attribute(Event::ATTR_NAME_NEW_VALUE, newValue), false);
    subscriber->ReceiveEvent(event);
}

} // namespace KAVUMod
} // namespace Interface
