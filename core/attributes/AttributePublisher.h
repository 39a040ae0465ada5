// Base of the objects that push attributes into a subscriber (devices, read
// and discover operations, results).
#pragma once

#include "core/attributes/Attribute.h"

namespace Core {

class AttributeSource;
class AttributeSubscriber;

class AttributePublisher {
public:
    virtual ~AttributePublisher() = default;

    // Hands the attribute to the subscriber. Unless `publishEmpty` is set, an
    // attribute whose value reads as empty text is dropped and an attribute
    // of that name already in the subscriber stays as it was; so an absent
    // attribute and an empty one read the same.
    static void Publish(AttributeSubscriber& subscriber, const Attribute& attribute, bool publishEmpty);
    // The same for an attribute handed over to a bag, which takes it
    // instead of copying it.
    static void Publish(AttributeSource& bag, Attribute&& attribute, bool publishEmpty);
};

} // namespace Core
