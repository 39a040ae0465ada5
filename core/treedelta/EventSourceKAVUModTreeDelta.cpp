#include "core/treedelta/EventSourceKAVUModTreeDelta.h"

#include <utility>
#include <vector>

#include "common/text/Conversion.h"
#include "common/synchronization/ScopedMutexLock.h"
#include "core/devicemodel/Device.h"
#include "core/module/KAVUModVocabulary.h"
#include "core/devicemodel/ModRoot.h"

namespace Interface {
namespace KAVUMod {

namespace {

using SourceLock = Common::Synchronization::ScopedMutexLock<Common::Synchronization::RecursiveProcessMutex>;

// A stopped watch's thread and poller, waiting to be joined and deleted.
using StoppedWatch = std::pair<Common::Synchronization::Thread*, EventPollerThread*>;

// Stopped watches not joined yet, of every source. A watch stopped on a
// poller thread (a subscriber ending a watch from ReceiveEvent, or a source
// destroyed there) cannot be waited for on that thread, which holds
// subscriberSourceMutex and may be the very thread to wait for; it waits
// here until a thread that is no poller stops or destroys a watch, or the
// program ends.
class StoppedWatches {
public:
    ~StoppedWatches() { Join(take()); }

    // Callers hold subscriberSourceMutex.
    void Add(const StoppedWatch& watch) { m_watches.push_back(watch); }
    std::vector<StoppedWatch> take()
    {
        std::vector<StoppedWatch> taken;
        taken.swap(m_watches);
        return taken;
    }

    // Called without subscriberSourceMutex, so that a poller in its cycle
    // can finish it.
    static void Join(const std::vector<StoppedWatch>& watches)
    {
        for (const StoppedWatch& watch : watches) {
            watch.first->Join();
            delete watch.first;
            delete watch.second;
        }
    }

private:
    std::vector<StoppedWatch> m_watches;
};

StoppedWatches& stoppedWatches()
{
    static StoppedWatches watches;
    return watches;
}

// Joins every stopped watch unless the caller is a poller.
void joinStoppedWatches()
{
    if (EventPollerThread::onPollerThread())
        return;
    std::vector<StoppedWatch> watches;
    {
        SourceLock lock(*subscriberSourceMutex());
        watches = stoppedWatches().take();
    }
    StoppedWatches::Join(watches);
}

} // namespace

Common::shared_ptr<Common::Synchronization::RecursiveProcessMutex> subscriberSourceMutex()
{
    static Common::shared_ptr<Common::Synchronization::RecursiveProcessMutex> mutex(
        new Common::Synchronization::RecursiveProcessMutex());
    return mutex;
}

EventSourceKAVUModTreeDelta::EventSourceKAVUModTreeDelta()
    : m_pollIntervalDelay(new std::atomic<uint32_t>(IntervalNotSet))
{
}

EventSourceKAVUModTreeDelta::~EventSourceKAVUModTreeDelta()
{
    {
        SourceLock lock(*subscriberSourceMutex());
        while (m_manager.begin() != m_manager.end())
            stopWatch(m_manager.begin());
    }
    joinStoppedWatches();
}

bool EventSourceKAVUModTreeDelta::supportsEventsFor(Common::shared_ptr<Core::Device> device) const
{
    SourceLock lock(*subscriberSourceMutex());
    return device && dynamic_cast<const Schema::ModRoot*>(device.get()) != nullptr;
}

void EventSourceKAVUModTreeDelta::RegisterForEvents(Common::map<std::string, Core::AttributeValue>& settings,
                                                    Common::shared_ptr<Core::Device> device,
                                                    Common::shared_ptr<Core::EventSubscriber> subscriber,
                                                    Common::shared_ptr<Core::EventBroker::EventFilterPredicate> predicate)
{
    SourceLock lock(*subscriberSourceMutex());
    const uint32_t asked =
        Conversion::toNumber<uint32_t>(settings[EventSourceTreeDelta::ATTR_NAME_POLL_INTERVAL_DELAY].text());
    const uint32_t current = m_pollIntervalDelay->load();
    if ((asked != 0 && asked < current) || current == IntervalNotSet)
        m_pollIntervalDelay->store(asked);

    const EventSourceManager::_SUBSCRIBER_AND_PREDICATE item{subscriber, predicate};
    EventSourceManager::Entries::iterator watch = watchOf(device);
    if (watch != m_manager.end()) {
        watch->pSubscribers->push_back(item);
        return;
    }
    EventSourceManager::_DEVICE_AND_SUBSCRIBER entry;
    entry.pRunning = RunFlag(new std::atomic<bool>(true));
    entry.pDevice = device;
    entry.pSubscribers = Common::shared_ptr<EventSourceManager::SubscriberList>(new EventSourceManager::SubscriberList());
    entry.pSubscribers->push_back(item);
    entry.pPoller = new EventPollerThread(entry.pRunning, m_pollIntervalDelay, device, entry.pSubscribers);
    entry.pThread = new Common::Synchronization::Thread(*entry.pPoller);
    m_manager.Add(entry);
}

void EventSourceKAVUModTreeDelta::UnregisterForEvents(Common::shared_ptr<Core::Device> device,
                                                      Common::shared_ptr<Core::EventSubscriber> subscriber)
{
    {
        SourceLock lock(*subscriberSourceMutex());
        EventSourceManager::Entries::iterator watch = watchOf(device);
        if (watch == m_manager.end())
            return;
        EventSourceManager::SubscriberList& subscribers = *watch->pSubscribers;
        for (EventSourceManager::SubscriberList::iterator it = subscribers.begin(); it != subscribers.end();) {
            if (it->pSubscriber.get() == subscriber.get())
                it = subscribers.erase(it);
            else
                ++it;
        }
        if (subscribers.begin() != subscribers.end())
            return;
        stopWatch(watch);
    }
    joinStoppedWatches();
}

unsigned int EventSourceKAVUModTreeDelta::watchCount()
{
    SourceLock lock(*subscriberSourceMutex());
    unsigned int count = 0;
    for (EventSourceManager::Entries::iterator it = m_manager.begin(); it != m_manager.end(); ++it)
        ++count;
    return count;
}

EventSourceManager::Entries::iterator EventSourceKAVUModTreeDelta::watchOf(Common::shared_ptr<Core::Device> device)
{
    for (EventSourceManager::Entries::iterator it = m_manager.begin(); it != m_manager.end(); ++it) {
        if (device && *it->pDevice == *device)
            return it;
    }
    return m_manager.end();
}

void EventSourceKAVUModTreeDelta::stopWatch(EventSourceManager::Entries::iterator watch)
{
    watch->pRunning->store(false);
    stoppedWatches().Add(StoppedWatch(watch->pThread, watch->pPoller));
    m_manager.Erase(watch);
}

} // namespace KAVUMod
} // namespace Interface
