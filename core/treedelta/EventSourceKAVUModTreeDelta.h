// The framework's event source: watches a root device with one poller
// thread per watched root and tells the subscribers of every device that
// appeared, disappeared or had an attribute change.
#pragma once

#include <cstdint>

#include "common/synchronization/RecursiveProcessMutex.h"
#include "common/containers/SharedPtr.h"
#include "core/treedelta/EventPollerThread.h"
#include "core/events/EventSource.h"
#include "core/events/EventSourceManager.h"

namespace Interface {
namespace KAVUMod {

// Guards every tree-delta source and each poll cycle of every poller. Taken
// after brokerMutex when both are needed. Made on first use.
Common::shared_ptr<Common::Synchronization::RecursiveProcessMutex> subscriberSourceMutex();

class EventSourceKAVUModTreeDelta : public Core::DeviceEventSource {
public:
    // The interval value that means "not set by any registration yet".
    static constexpr uint32_t IntervalNotSet = 300001;

    EventSourceKAVUModTreeDelta();
    // Stops every remaining watch and waits for its thread.
    ~EventSourceKAVUModTreeDelta() override;

    // Roots only (the live root and its clones).
    bool supportsEventsFor(Common::shared_ptr<Core::Device> device) const override;
    // Joins the device's watch, or starts one. The first registration sets
    // the interval; later ones can only lower it to a non-zero value.
    void RegisterForEvents(Common::map<std::string, Core::AttributeValue>& settings,
                           Common::shared_ptr<Core::Device> device, Common::shared_ptr<Core::EventSubscriber> subscriber,
                           Common::shared_ptr<Core::EventBroker::EventFilterPredicate> predicate) override;
    // Removes every subscription of that subscriber object to the device;
    // the watch ends with its last subscriber.
    void UnregisterForEvents(Common::shared_ptr<Core::Device> device,
                             Common::shared_ptr<Core::EventSubscriber> subscriber) override;

    uint32_t pollIntervalDelay() const { return m_pollIntervalDelay->load(); }
    // Watches running or stopped on their own, not yet unregistered.
    unsigned int watchCount();

private:
    EventSourceManager::Entries::iterator watchOf(Common::shared_ptr<Core::Device> device);
    void stopWatch(EventSourceManager::Entries::iterator watch);

    PollInterval m_pollIntervalDelay;
    EventSourceManager m_manager;
};

} // namespace KAVUMod
} // namespace Interface
