// The thread body of one watch of the tree-delta event source: it keeps a
// private snapshot of the tree, refreshes it at the source's poll interval
// and hands the differences of each refresh to the watch's subscribers.
#pragma once

#include <atomic>
#include <cstdint>

#include "common/containers/SharedPtr.h"
#include "common/synchronization/Thread.h"
#include "core/devicemodel/CloneConsumer.h"
#include "core/events/EventSourceManager.h"
#include "core/treedelta/EventDelta.h"

namespace Interface {
namespace KAVUMod {

// The interval in milliseconds between two poll cycles; written by the
// source, read by its pollers at the start of every wait.
using PollInterval = Common::shared_ptr<std::atomic<uint32_t>>;

class EventPollerThread : public Common::Synchronization::Threadable, public EventDelta, public Core::CloneConsumer {
public:
    EventPollerThread(RunFlag running, PollInterval pollIntervalDelay, Common::shared_ptr<Core::Device> device,
                      Common::shared_ptr<EventSourceManager::SubscriberList> subscribers);
    ~EventPollerThread() override = default;

    void operator()() override;

    // True on the thread of any poller while its body runs.
    static bool onPollerThread();

private:
    void pollCycle(Common::shared_ptr<Core::Device> twin);

    RunFlag pRunning;
    PollInterval pPollIntervalDelay;
    Common::shared_ptr<Core::Device> pDevice;
    Common::shared_ptr<EventSourceManager::SubscriberList> pSubscribers;
};

} // namespace KAVUMod
} // namespace Interface
