#include "core/AttributePublisher.h"

#include "core/AttributeSubscriber.h"

namespace Core {

void AttributePublisher::Publish(AttributeSubscriber& subscriber, const Attribute& attribute, bool publishEmpty)
{
    if (publishEmpty || !attribute.second.isEmptyText())
        subscriber.Receive(attribute);
}

} // namespace Core
