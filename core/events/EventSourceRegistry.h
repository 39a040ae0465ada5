// The process-wide registry of event-source creators, and the lock that
// guards it, every broker and every source's use count.
#pragma once

#include <cstdint>
#include <string>

#include "common/containers/List.h"
#include "common/synchronization/RecursiveProcessMutex.h"
#include "common/containers/SharedPtr.h"
#include "core/events/EventSourceCreator.h"

namespace Core {

class EventSource;

struct _EVENT_SOURCE_CREATOR {
    std::string sourceName;
    Common::shared_ptr<EventSourceCreatorBase> pCreator;
    // The one source shared by every broker that names it; null while no
    // broker uses it. Owned by the brokers through sourceUseCount.
    EventSource* pSource = nullptr;
    int64_t sourceUseCount = 0;
};

// Made on first use, released at exit.
Common::shared_ptr<Common::Synchronization::RecursiveProcessMutex> brokerMutex();

// Keeps the first creator registered under a name.
void RegisterEventSource(const std::string& name, Common::shared_ptr<EventSourceCreatorBase> creator);

// The record of the creator registered under exactly that name (case
// matters). Callers hold brokerMutex. The flag has no effect.
bool getEventSourceCreator(const std::string& name, _EVENT_SOURCE_CREATOR*& record, bool unused = false);

} // namespace Core
