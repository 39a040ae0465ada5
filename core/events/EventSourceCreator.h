// Factories of event sources, registered by name (see EventSourceRegistry.h).
#pragma once

namespace Core {

class EventSource;

class EventSourceCreatorBase {
public:
    virtual ~EventSourceCreatorBase() = default;
    // A new source; the caller owns it.
    virtual EventSource* createPtr() = 0;
};

template <class T>
class EventSourceCreator : public EventSourceCreatorBase {
public:
    EventSource* createPtr() override { return new T(); }
};

} // namespace Core
