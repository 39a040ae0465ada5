// Receives the events of the sources it registered with, one call per event.
#pragma once

#include "core/attributes/AttributeSource.h"

namespace Core {

class EventSubscriber {
public:
    virtual ~EventSubscriber() = default;
    // The event lives only for the length of the call.
    virtual void ReceiveEvent(AttributeSource& event) = 0;
};

} // namespace Core
