// The framework's tree-delta event source: its registration by module
// initialisation, what it watches, the poll interval it keeps, watches
// shared by subscribers, and the poller that refreshes a private snapshot
// and reports what changed.
#include <gtest/gtest.h>

#include <cerrno>
#include <future>
#include <string>
#include <vector>

#include "common/synchronization/ScopedMutexLock.h"
#include "core/events/EventBroker.h"
#include "core/treedelta/EventPollerThread.h"
#include "core/treedelta/EventSourceKAVUModTreeDelta.h"
#include "core/events/EventSourceRegistry.h"
#include "core/events/EventSubscriber.h"
#include "core/entry/ModuleInitialization.h"
#include "tests/core/StubSystem.h"
#include "simulator/kernel/SimKernel.h"

namespace {

using Common::shared_ptr;
using Core::Device;
using Core::EventBroker;
using Interface::KAVUMod::EventSourceKAVUModTreeDelta;
namespace Event = Interface::KAVUMod::Event;
namespace TreeDelta = Interface::KAVUMod::EventSourceTreeDelta;

// Notes "<name> <qualifier> <device>" for each event in a log it may share
// with other subscribers, and runs `then` after each.
class LoggingSubscriber : public Core::EventSubscriber {
public:
    LoggingSubscriber(const std::string& name, std::vector<std::string>& log) : m_name(name), m_log(log) {}
    void ReceiveEvent(Core::AttributeSource& event) override
    {
        const std::string qualifier = event.getValueFor(Event::ATTR_NAME_EVENT_QUALIFIER);
        m_log.push_back(m_name + " " + qualifier.substr(std::string("ATTR_VALUE_EVENT_QUALIFIER_").size()) + " " +
                        event.getValueFor(Event::ATTR_NAME_UNIQUE_ID));
        if (then)
            then();
    }
    std::function<void()> then;

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

class TreeDeltaEvents : public TreeStubs::StubSystem {
protected:
    void SetUp() override
    {
        StubSystem::SetUp();
        model.controllers = {1};
        reenumerate();
    }

    shared_ptr<LoggingSubscriber> subscriber(const std::string& name)
    {
        return shared_ptr<LoggingSubscriber>(new LoggingSubscriber(name, log));
    }
    static Common::map<std::string, Core::AttributeValue> interval(const char* milliseconds)
    {
        Common::map<std::string, Core::AttributeValue> settings;
        if (milliseconds != nullptr)
            settings[TreeDelta::ATTR_NAME_POLL_INTERVAL_DELAY] = milliseconds;
        return settings;
    }
    void registerFor(EventSourceKAVUModTreeDelta& source, shared_ptr<Core::EventSubscriber> who,
                     const char* milliseconds = "300000")
    {
        Common::map<std::string, Core::AttributeValue> settings = interval(milliseconds);
        source.RegisterForEvents(settings, rootHandle, who, shared_ptr<EventBroker::EventFilterPredicate>());
    }

    Sim::Environment sim;
    std::vector<std::string> log;
};

// Watches without threads: the simulated kernel refuses to start them.
class TreeDeltaWatches : public TreeDeltaEvents {
protected:
    void SetUp() override
    {
        TreeDeltaEvents::SetUp();
        sim->failThreadStart(EAGAIN);
    }
};

TEST(FrameworkModule, RegistersTheTreeDeltaSourceCreatorOnly)
{
    Interface::KAVUMod::InitializeModule(false, false);
    Common::Synchronization::ScopedMutexLock<Common::Synchronization::RecursiveProcessMutex> lock(
        *Core::brokerMutex());
    Core::_EVENT_SOURCE_CREATOR* record = nullptr;
    ASSERT_TRUE(Core::getEventSourceCreator(TreeDelta::EVENT_SOURCE_KAVUMOD_TREE_DELTA, record));
    EXPECT_EQ(nullptr, record->pSource);
    EXPECT_EQ(0, record->sourceUseCount);
    std::unique_ptr<Core::EventSource> made(record->pCreator->createPtr());
    EventSourceKAVUModTreeDelta* source = dynamic_cast<EventSourceKAVUModTreeDelta*>(made.get());
    ASSERT_NE(nullptr, source);
    EXPECT_EQ(300001u, source->pollIntervalDelay());
}

TEST_F(TreeDeltaWatches, ABrokerWatchesTheRootOnlyAndEndsTheWatchWhenItGoes)
{
    Interface::KAVUMod::InitializeModule(false, false);
    EventBroker::Settings settings;
    settings[TreeDelta::EVENT_SOURCE_KAVUMOD_TREE_DELTA][TreeDelta::ATTR_NAME_POLL_INTERVAL_DELAY] = "20000";
    shared_ptr<EventBroker> broker = EventBroker::getEventBrokerPtrFor(settings);
    EventSourceKAVUModTreeDelta* source = nullptr;
    {
        Common::Synchronization::ScopedMutexLock<Common::Synchronization::RecursiveProcessMutex> lock(
            *Core::brokerMutex());
        Core::_EVENT_SOURCE_CREATOR* record = nullptr;
        ASSERT_TRUE(Core::getEventSourceCreator(TreeDelta::EVENT_SOURCE_KAVUMOD_TREE_DELTA, record));
        source = dynamic_cast<EventSourceKAVUModTreeDelta*>(record->pSource);
    }
    ASSERT_NE(nullptr, source);

    shared_ptr<Device> controller = this->controller(1);
    EXPECT_FALSE(broker->supportsEventsFor(controller));
    EXPECT_TRUE(broker->supportsEventsFor(rootHandle));
    EXPECT_TRUE(broker->supportsEventsFor(rootHandle->clone()));

    broker->RegisterForEvents(controller, subscriber("a"), shared_ptr<EventBroker::EventFilterPredicate>());
    EXPECT_EQ(0u, source->watchCount());
    broker->RegisterForEvents(rootHandle, subscriber("a"), shared_ptr<EventBroker::EventFilterPredicate>());
    EXPECT_EQ(1u, source->watchCount());
    EXPECT_EQ(20000u, source->pollIntervalDelay());

    const long shares = rootHandle.use_count();
    broker = shared_ptr<EventBroker>();
    // The watch and the source are gone with the broker.
    EXPECT_GT(shares, rootHandle.use_count());
}

TEST_F(TreeDeltaWatches, TheFirstRegistrationSetsTheIntervalAndLaterOnesCanOnlyLowerIt)
{
    struct Case {
        std::vector<const char*> asked; // nullptr: no setting
        unsigned int expected;
    };
    const std::vector<Case> cases = {
        {{nullptr}, 0},
        {{nullptr, "5000"}, 0},
        {{"not a number"}, 0},
        {{"20000"}, 20000},
        {{"20000", "5000"}, 5000},
        {{"20000", "5000", "0"}, 5000},
        {{"20000", "5000", "30000"}, 5000},
        {{"20000", nullptr}, 20000},
    };
    for (const Case& c : cases) {
        EventSourceKAVUModTreeDelta source;
        std::string trace;
        for (const char* asked : c.asked) {
            trace += std::string(asked ? asked : "(none)") + " ";
            registerFor(source, subscriber("a"), asked);
        }
        EXPECT_EQ(c.expected, source.pollIntervalDelay()) << trace;
        EXPECT_EQ(1u, source.watchCount()) << trace;
    }
}

TEST_F(TreeDeltaWatches, SubscribersShareAWatchThatEndsWithTheLastOfThem)
{
    EventSourceKAVUModTreeDelta source;
    shared_ptr<Core::EventSubscriber> first = subscriber("first");
    shared_ptr<Core::EventSubscriber> second = subscriber("second");
    registerFor(source, first);
    registerFor(source, second);
    registerFor(source, second);
    EXPECT_EQ(1u, source.watchCount());

    source.UnregisterForEvents(rootHandle, first);
    EXPECT_EQ(1u, source.watchCount());
    source.UnregisterForEvents(controller(1), second);
    EXPECT_EQ(1u, source.watchCount());
    // Both registrations of the second subscriber go at once.
    source.UnregisterForEvents(rootHandle, second);
    EXPECT_EQ(0u, source.watchCount());
    source.UnregisterForEvents(rootHandle, second);
    EXPECT_EQ(0u, source.watchCount());
}

TEST_F(TreeDeltaEvents, UnregisteringWhileThePollerWaitsEndsItWithoutACycle)
{
    model.controllers = {1, 2};
    EventSourceKAVUModTreeDelta source;
    shared_ptr<Core::EventSubscriber> only = subscriber("only");
    registerFor(source, only, "300000");
    const long shares = rootHandle.use_count();
    source.UnregisterForEvents(rootHandle, only);
    // Joined: the poller has let go of the root, and no cycle reported the
    // second controller.
    EXPECT_GT(shares, rootHandle.use_count());
    EXPECT_TRUE(log.empty());
}

TEST_F(TreeDeltaEvents, ASubscriberMayEndItsOwnWatchFromAnEvent)
{
    model.controllers = {1, 2};
    std::promise<void> ended;
    EventSourceKAVUModTreeDelta source;
    shared_ptr<LoggingSubscriber> self = subscriber("self");
    LoggingSubscriber* raw = self.get();
    self->then = [&source, this, raw, &ended] {
        source.UnregisterForEvents(rootHandle,
                                   shared_ptr<Core::EventSubscriber>(raw, [](Core::EventSubscriber*) {}));
        ended.set_value();
    };
    registerFor(source, self, "1000");
    self = shared_ptr<LoggingSubscriber>();

    ended.get_future().wait();
    EXPECT_EQ(0u, source.watchCount());
    EXPECT_EQ(std::vector<std::string>({"self NEW_DEVICE SC:2"}), log);
}

TEST_F(TreeDeltaEvents, DestroyingTheSourceStopsAndJoinsItsWatches)
{
    const long shares = rootHandle.use_count();
    {
        EventSourceKAVUModTreeDelta source;
        registerFor(source, subscriber("a"), "0");
        EXPECT_LT(shares, rootHandle.use_count());
    }
    EXPECT_EQ(shares, rootHandle.use_count());
}

// The thread body run on the test's own thread: the second subscriber ends
// it after the first cycle's last event.
class PollerBody : public TreeDeltaEvents {
protected:
    void run(unsigned int intervalMilliseconds)
    {
        Interface::KAVUMod::RunFlag running(new std::atomic<bool>(true));
        Interface::KAVUMod::PollInterval interval(new std::atomic<uint32_t>(intervalMilliseconds));
        shared_ptr<Interface::KAVUMod::EventSourceManager::SubscriberList> subscribers(
            new Interface::KAVUMod::EventSourceManager::SubscriberList());
        shared_ptr<LoggingSubscriber> first = subscriber("first");
        shared_ptr<LoggingSubscriber> second = subscriber("second");
        second->then = [this, running] {
            if (log.size() == 4)
                running->store(false);
        };
        subscribers->push_back({first, shared_ptr<EventBroker::EventFilterPredicate>()});
        subscribers->push_back({second, shared_ptr<EventBroker::EventFilterPredicate>()});
        Interface::KAVUMod::EventPollerThread poller(running, interval, rootHandle, subscribers);
        poller();
    }
};

TEST_F(PollerBody, EachSubscriberGetsAllOfACyclesEventsBeforeTheNext)
{
    model.controllers = {1, 2};
    model.drives = {{2, {5}}};
    run(0);
    EXPECT_EQ(std::vector<std::string>({"first NEW_DEVICE SC:2", "first NEW_DEVICE SD:5", "second NEW_DEVICE SC:2",
                                        "second NEW_DEVICE SD:5"}),
              log);
    // The live tree is untouched: the poller refreshes its own snapshot.
    EXPECT_EQ(std::vector<std::string>({"SC:1"}), TreeStubs::childIds(*rootHandle));
}

TEST_F(PollerBody, TheIntervalIsWaitedInHalfSecondsUntilWholeSecondsCoverIt)
{
    model.controllers = {1, 2};
    model.drives = {{2, {5}}};
    const std::vector<std::pair<unsigned int, uint64_t>> cases = {
        {0, 0}, {1500, 2000000}, {2000, 2000000}, {2001, 3000000}};
    for (const auto& c : cases) {
        log.clear();
        const uint64_t before = sim->sleptMicroseconds();
        run(c.first);
        EXPECT_EQ(c.second, sim->sleptMicroseconds() - before) << c.first;
    }
}

} // namespace
