// Marks a class that hands events to subscribers; it carries no data.
#pragma once

namespace Core {

class EventPublisher {
public:
    virtual ~EventPublisher() = default;
};

} // namespace Core
