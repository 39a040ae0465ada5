// The watches of a tree-delta event source: for each watched device, the
// poller thread watching it, its run flag and its subscribers.
#pragma once

#include <atomic>

#include "common/containers/List.h"
#include "common/containers/SharedPtr.h"
#include "common/synchronization/Thread.h"
#include "core/events/EventBroker.h"

namespace Core {
class Device;
class EventSubscriber;
} // namespace Core

namespace Interface {
namespace KAVUMod {

class EventPollerThread;

// Written by the thread that ends a watch, read by its poller.
using RunFlag = Common::shared_ptr<std::atomic<bool>>;

class EventSourceManager {
public:
    struct _SUBSCRIBER_AND_PREDICATE {
        Common::shared_ptr<Core::EventSubscriber> pSubscriber;
        Common::shared_ptr<Core::EventBroker::EventFilterPredicate> pPredicate;
    };
    using SubscriberList = Common::list<_SUBSCRIBER_AND_PREDICATE>;

    struct _DEVICE_AND_SUBSCRIBER {
        // Owned by the source, not by the manager.
        EventPollerThread* pPoller = nullptr;
        Common::Synchronization::Thread* pThread = nullptr;
        RunFlag pRunning;
        Common::shared_ptr<Core::Device> pDevice;
        Common::shared_ptr<SubscriberList> pSubscribers;
    };
    using Entries = Common::list<_DEVICE_AND_SUBSCRIBER>;

    Entries::iterator begin() { return m_entries.begin(); }
    Entries::iterator end() { return m_entries.end(); }

    void Add(const _DEVICE_AND_SUBSCRIBER& entry) { m_entries.push_back(entry); }
    // Releases the entry's shared parts; its poller and thread are left alone.
    void Erase(const Entries::iterator& position) { m_entries.erase(position); }

private:
    Entries m_entries;
};

} // namespace KAVUMod
} // namespace Interface
