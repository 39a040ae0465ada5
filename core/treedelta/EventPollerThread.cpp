#include "core/treedelta/EventPollerThread.h"

#include "common/synchronization/ScopedMutexLock.h"
#include "common/synchronization/Sleep.h"
#include "core/devicemodel/Device.h"
#include "core/search/DeviceFinder.h"
#include "core/treedelta/EventSourceKAVUModTreeDelta.h"
#include "core/module/KAVUModVocabulary.h"
#include "platform/Kernel.h"

namespace Interface {
namespace KAVUMod {

namespace {

thread_local bool tl_onPollerThread = false;

// A refresh of the snapshot: no associations, and write operations are not
// registered.
class EventRefreshPredicate : public Core::Device::ReenumeratePredicate {
public:
    bool canPerformAssociateFor(Common::shared_ptr<Core::Device>, const std::string&) const override
    {
        return false;
    }
    bool deferWriteOperationRegistration() const override { return true; }
};

Common::shared_ptr<Core::Device> findFrom(Common::shared_ptr<Core::Device> start, const char* name,
                                          const std::string& value, Core::DeviceFinder::EnDirection direction)
{
    Core::DeviceFinder finder(start);
    finder.AddAttribute(Core::Attribute(name, value));
    return finder.find(direction);
}

// The device has left the live tree: no parent, and not a root. The type
// is read once when the watch starts: a device's type never changes, and
// the live bag may be written by another thread between cycles.
bool removedFromTree(const Core::Device& live, const std::string& type)
{
    return !live.hasParent() && type != ModRoot::ATTR_VALUE_TYPE_MOD_ROOT;
}

bool stillSubscribed(const EventSourceManager::SubscriberList& subscribers,
                     const Common::shared_ptr<Core::EventSubscriber>& subscriber)
{
    for (EventSourceManager::SubscriberList::const_iterator it = subscribers.begin(); it != subscribers.end(); ++it) {
        if (it->pSubscriber.get() == subscriber.get())
            return true;
    }
    return false;
}

uint32_t wallSeconds() { return static_cast<uint32_t>(Platform::current().wallClock()); }

} // namespace

EventPollerThread::EventPollerThread(RunFlag running, PollInterval pollIntervalDelay,
                                     Common::shared_ptr<Core::Device> device,
                                     Common::shared_ptr<EventSourceManager::SubscriberList> subscribers)
    : pRunning(running), pPollIntervalDelay(pollIntervalDelay), pDevice(device), pSubscribers(subscribers)
{
}

bool EventPollerThread::onPollerThread() { return tl_onPollerThread; }

void EventPollerThread::operator()()
{
    tl_onPollerThread = true;
    Common::shared_ptr<Core::Device> root =
        findFrom(pDevice, Device::ATTR_NAME_TYPE, ModRoot::ATTR_VALUE_TYPE_MOD_ROOT, Core::DeviceFinder::UP);
    Common::shared_ptr<Core::Device> snapshot = root ? root->clone() : Common::shared_ptr<Core::Device>();
    Common::shared_ptr<Core::Device> twin;
    if (snapshot)
        twin = findFrom(snapshot, Device::ATTR_NAME_UNIQUE_ID, pDevice->getValueFor(Device::ATTR_NAME_UNIQUE_ID),
                        Core::DeviceFinder::DOWN);
    const std::string type = pDevice->getValueFor(Device::ATTR_NAME_TYPE);

    while (twin && pRunning->load()) {
        if (removedFromTree(*pDevice, type))
            break;
        const uint32_t start = wallSeconds();
        const uint32_t interval = pPollIntervalDelay->load();
        while (pRunning->load() && (wallSeconds() - start) * 1000u < interval)
            Common::Synchronization::Sleep(500);
        if (!pRunning->load() || removedFromTree(*pDevice, type))
            continue;
        pollCycle(twin);
    }
    if (snapshot)
        snapshot->Reset();
    tl_onPollerThread = false;
}

void EventPollerThread::pollCycle(Common::shared_ptr<Core::Device> twin)
{
    Common::Synchronization::ScopedMutexLock<Common::Synchronization::RecursiveProcessMutex> lock(
        *subscriberSourceMutex());
    Common::shared_ptr<Core::Device> previous = twin->clone();
    twin->Reenumerate(EventRefreshPredicate());
    // A subscriber may unregister (itself or others) from ReceiveEvent, which
    // changes the shared list: walk a copy, and skip a subscriber that has
    // left the list by the time its turn comes.
    const EventSourceManager::SubscriberList subscribers = *pSubscribers;
    for (EventSourceManager::SubscriberList::const_iterator it = subscribers.begin(); it != subscribers.end(); ++it) {
        if (stillSubscribed(*pSubscribers, it->pSubscriber))
            GenerateEventDeltas(it->pSubscriber, previous, twin);
    }
    if (previous)
        previous->Reset();
}

} // namespace KAVUMod
} // namespace Interface
