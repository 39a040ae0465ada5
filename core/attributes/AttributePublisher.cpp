#include "core/attributes/AttributePublisher.h"

#include "core/attributes/AttributeSource.h"
#include "core/attributes/AttributeSubscriber.h"

#include <utility>

namespace Core {

void AttributePublisher::Publish(AttributeSubscriber& subscriber, const Attribute& attribute, bool publishEmpty)
{
    if (publishEmpty || !attribute.second.isEmptyText())
        subscriber.Receive(attribute);
}

void AttributePublisher::Publish(AttributeSource& bag, Attribute&& attribute, bool publishEmpty)
{
    if (publishEmpty || !attribute.second.isEmptyText())
        bag.Receive(std::move(attribute));
}

} // namespace Core
