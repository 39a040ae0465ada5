// The event-source registry and the broker: first creator under a name
// wins, brokers share one source per name and the last one deletes it,
// registrations reach only sources that support the device and are taken
// back when the broker goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/synchronization/ScopedMutexLock.h"
#include "core/events/EventBroker.h"
#include "core/events/EventSource.h"
#include "core/events/EventSourceRegistry.h"
#include "core/events/EventSubscriber.h"
#include "tests/core/TreeStubs.h"

namespace {

using Common::shared_ptr;
using Core::Device;
using Core::EventBroker;

// All three names share one registry that lasts for the process, so each has a single role: SetUp
// registers the first, the second never gets a creator, and the third is used by the first-wins
// test alone.
VOCABULARY_TEXT(EVENT_SOURCE_TEST_RECORDING)
VOCABULARY_TEXT(EVENT_SOURCE_TEST_UNREGISTERED)
VOCABULARY_TEXT(EVENT_SOURCE_TEST_FIRST_WINS)

struct SourceLog {
    int created = 0;
    int deleted = 0;
    std::vector<std::string> calls;
};
// Global because the registry's creator builds the sources and the tests never hold a pointer to
// one; the counters and call texts are how a test sees what happened to them.
SourceLog sourceLog;

// Supports controllers only and notes every call.
class RecordingSource : public Core::DeviceEventSource {
public:
    RecordingSource() { ++sourceLog.created; }
    ~RecordingSource() override { ++sourceLog.deleted; }
    bool supportsEventsFor(shared_ptr<Device> device) const override
    {
        // The null check comes first, so an empty device pointer answers false and is never
        // dereferenced.
        return device && device->getValueFor(Interface::KAVUMod::Device::ATTR_NAME_TYPE) ==
                             TreeStubs::Names::ATTR_VALUE_TYPE_STUB_CONTROLLER;
    }
    void RegisterForEvents(Common::map<std::string, Core::AttributeValue>& settings, shared_ptr<Device> device,
                           shared_ptr<Core::EventSubscriber>,
                           shared_ptr<EventBroker::EventFilterPredicate>) override
    {
        // Puts device and setting in one text, so a single comparison checks that the settings
        // under this source's name arrived with the device: "register SC:1 setting seven".
        sourceLog.calls.push_back("register " + device->toString() + " setting " + settings["SETTING"].text());
    }
    void UnregisterForEvents(shared_ptr<Device> device, shared_ptr<Core::EventSubscriber>) override
    {
        sourceLog.calls.push_back("unregister " + device->toString());
    }
};

class NullSubscriber : public Core::EventSubscriber {
public:
    void ReceiveEvent(Core::AttributeSource&) override {}
};

class EventBrokerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clears what earlier tests counted. A broker that outlived its test would note its
        // source's deletion in the next test's log.
        sourceLog = SourceLog();
        // Runs before every test, but only the first creator is kept for the process. The later
        // ones are ignored, which does no harm because they build the same type.
        Core::RegisterEventSource(EVENT_SOURCE_TEST_RECORDING,
                                  shared_ptr<Core::EventSourceCreatorBase>(
                                      new Core::EventSourceCreator<RecordingSource>()));
    }

    static EventBroker::Settings settingsNaming(const char* source)
    {
        // The outer key names the source and the inner map holds the settings handed to that
        // source.
        EventBroker::Settings settings;
        settings[source]["SETTING"] = "seven";
        return settings;
    }

    shared_ptr<Device> controller = TreeStubs::make<TreeStubs::Controller>(1);
    shared_ptr<Device> drive = TreeStubs::make<TreeStubs::Drive>(2);
    shared_ptr<Core::EventSubscriber> subscriber{new NullSubscriber()};
    shared_ptr<EventBroker::EventFilterPredicate> predicate{new EventBroker::EventFilterPredicate()};
};

TEST_F(EventBrokerTest, TheFirstCreatorUnderANameStaysAndNamesMatchExactly)
{
    // The registry lasts for the process (nothing unregisters a name), so
    // every run of this test registers the same creator first.
    static const shared_ptr<Core::EventSourceCreatorBase> first(new Core::EventSourceCreator<RecordingSource>());
    shared_ptr<Core::EventSourceCreatorBase> second(new Core::EventSourceCreator<RecordingSource>());
    Core::RegisterEventSource(EVENT_SOURCE_TEST_FIRST_WINS, first);
    Core::RegisterEventSource(EVENT_SOURCE_TEST_FIRST_WINS, second);

    // Held until the test ends, because record is a bare pointer to state that brokers change as
    // they come and go.
    Common::Synchronization::ScopedMutexLock<Common::Synchronization::RecursiveProcessMutex> lock(
        *Core::brokerMutex());
    Core::_EVENT_SOURCE_CREATOR* record = nullptr;
    ASSERT_TRUE(Core::getEventSourceCreator(EVENT_SOURCE_TEST_FIRST_WINS, record));
    EXPECT_EQ(first.get(), record->pCreator.get());
    // Registering builds nothing: there is no source and no user until a broker names it.
    EXPECT_EQ(nullptr, record->pSource);
    EXPECT_EQ(0, record->sourceUseCount);

    Core::_EVENT_SOURCE_CREATOR* other = nullptr;
    // Differs from the registered name in letter case alone, so a lookup that ignored case would
    // fail here.
    EXPECT_FALSE(Core::getEventSourceCreator("event_source_test_first_wins", other));
    EXPECT_FALSE(Core::getEventSourceCreator(EVENT_SOURCE_TEST_UNREGISTERED, other));
    // A failed lookup leaves the caller's pointer as it was, here still null after two misses.
    EXPECT_EQ(nullptr, other);
}

TEST_F(EventBrokerTest, BrokersShareOneSourceAndTheLastOneDeletesIt)
{
    shared_ptr<EventBroker> first = EventBroker::getEventBrokerPtrFor(settingsNaming(EVENT_SOURCE_TEST_RECORDING));
    shared_ptr<EventBroker> second = EventBroker::getEventBrokerPtrFor(settingsNaming(EVENT_SOURCE_TEST_RECORDING));
    EXPECT_EQ(1, sourceLog.created);

    // Assigning an empty pointer drops the only reference and so destroys the broker. The source's
    // users go from two to one here, and to none at the next such assignment, which deletes it.
    first = shared_ptr<EventBroker>();
    EXPECT_EQ(0, sourceLog.deleted);
    second = shared_ptr<EventBroker>();
    EXPECT_EQ(1, sourceLog.deleted);

    // A later broker gets a fresh source.
    EventBroker third(settingsNaming(EVENT_SOURCE_TEST_RECORDING));
    // The creator stays registered after its source is deleted, so the name can be used again and
    // the count goes from 1 to 2.
    EXPECT_EQ(2, sourceLog.created);
}

TEST_F(EventBrokerTest, RegistrationsReachOnlySupportingSourcesAndAreTakenBackAtTheEnd)
{
    {
        EventBroker::Settings settings = settingsNaming(EVENT_SOURCE_TEST_RECORDING);
        // A name without a creator must not stop the broker from using the other sources in its
        // settings.
        settings[EVENT_SOURCE_TEST_UNREGISTERED]["SETTING"] = "ignored";
        EventBroker broker(settings);

        EXPECT_TRUE(broker.supportsEventsFor(controller));
        EXPECT_FALSE(broker.supportsEventsFor(drive));
        EXPECT_FALSE(broker.supportsEventsFor(shared_ptr<Device>()));

        // The unsupported drive goes first; if it reached the source, its text would lead the list
        // compared below.
        broker.RegisterForEvents(drive, subscriber, predicate);
        broker.RegisterForEvents(controller, subscriber, predicate);
        EXPECT_EQ(std::vector<std::string>({"register SC:1 setting seven"}), sourceLog.calls);
        // Emptied so that the check after the block sees only what the broker's destructor adds.
        sourceLog.calls.clear();
    }
    // One entry: the drive was never registered with the source, so nothing is taken back for it.
    EXPECT_EQ(std::vector<std::string>({"unregister SC:1"}), sourceLog.calls);
    EXPECT_EQ(1, sourceLog.deleted);
}

TEST_F(EventBrokerTest, ABrokerNamingNoRegisteredSourceSupportsNothing)
{
    EventBroker broker(settingsNaming(EVENT_SOURCE_TEST_UNREGISTERED));
    EXPECT_FALSE(broker.supportsEventsFor(controller));
    // Registering with a broker that has no sources is allowed and has no effect.
    broker.RegisterForEvents(controller, subscriber, predicate);
    EXPECT_TRUE(sourceLog.calls.empty());
    EXPECT_EQ(0, sourceLog.created);
}

} // namespace
