// Events from the difference of two copies of a tree: one change event per
// differing attribute, new-device and deleted-device events carrying the
// device's attributes, in pre-order, and the time stamp's form.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "core/treedelta/EventDelta.h"
#include "core/events/EventSubscriber.h"
#include "common/text/Time.h"
#include "core/devicemodel/ModRoot.h"
#include "tests/core/TreeStubs.h"
#include "simulator/kernel/SimKernel.h"

namespace {

using Common::shared_ptr;
using Core::AttributeValue;
using Core::Device;
using TreeStubs::Controller;
using TreeStubs::Drive;
using TreeStubs::make;
namespace Event = Interface::KAVUMod::Event;

VOCABULARY_TEXT(ATTR_NAME_STATE)

using EventText = std::map<std::string, std::string>;

class RecordingSubscriber : public Core::EventSubscriber {
public:
    void ReceiveEvent(Core::AttributeSource& event) override
    {
        EventText text;
        for (auto it = event.beginAttribute(); it != event.endAttribute(); ++it)
            text[it->first] = it->second.text();
        events.push_back(text);
    }
    std::vector<EventText> events;
};

// Qualifier (without its common prefix) and device id of each event.
std::vector<std::string> outline(const std::vector<EventText>& events)
{
    std::vector<std::string> lines;
    for (const EventText& event : events) {
        const std::string qualifier = event.at(Event::ATTR_NAME_EVENT_QUALIFIER);
        lines.push_back(qualifier.substr(std::string("ATTR_VALUE_EVENT_QUALIFIER_").size()) + " " +
                        event.at(Event::ATTR_NAME_UNIQUE_ID));
    }
    return lines;
}

class EventDeltaTest : public ::testing::Test {
protected:
    EventDeltaTest()
    {
        shared_ptr<Device> controller = make<Controller>(1);
        root->receive(controller);
        shared_ptr<Device> drive = make<Drive>(1);
        drive->Receive(Core::Attribute(ATTR_NAME_STATE, "ok"));
        controller->receive(drive);
        after = root->clone();
    }
    ~EventDeltaTest() override
    {
        root->Reset();
        if (after)
            after->Reset();
    }

    // The copy's device with that identifier.
    static shared_ptr<Device> in(shared_ptr<Device> tree, const std::string& id)
    {
        if (tree->toString() == id)
            return tree;
        for (auto it = tree->beginChild(); it != tree->endChild(); ++it) {
            if (shared_ptr<Device> found = in(*it, id))
                return found;
        }
        return shared_ptr<Device>();
    }

    std::vector<EventText> compare()
    {
        Interface::KAVUMod::EventDelta delta;
        delta.GenerateEventDeltas(subscriber, root, after);
        return subscriber->events;
    }

    Sim::Environment sim;
    shared_ptr<Device> root = (new Schema::ModRoot())->getDevicePtr();
    shared_ptr<Device> after;
    shared_ptr<RecordingSubscriber> subscriber{new RecordingSubscriber()};
};

TEST_F(EventDeltaTest, AChangedAttributeIsOneEventWithTheDevicesIdentity)
{
    in(after, "SD:1")->Receive(Core::Attribute(ATTR_NAME_STATE, "failed"));
    const std::vector<EventText> events = compare();
    ASSERT_EQ(1u, events.size());
    const EventText& event = events[0];
    EXPECT_EQ(Event::ATTR_VALUE_EVENT_QUALIFIER_CHANGED_DEVICE, event.at(Event::ATTR_NAME_EVENT_QUALIFIER));
    EXPECT_EQ(TreeStubs::Names::ATTR_VALUE_TYPE_STUB_DRIVE, event.at(Event::ATTR_NAME_TYPE));
    EXPECT_EQ("SD:1", event.at(Event::ATTR_NAME_UNIQUE_ID));
    EXPECT_EQ(ATTR_NAME_STATE, event.at(Event::ATTR_NAME_ATTR_NAME));
    EXPECT_EQ("ok", event.at(Event::ATTR_NAME_OLD_VALUE));
    EXPECT_EQ("failed", event.at(Event::ATTR_NAME_NEW_VALUE));
    EXPECT_TRUE(std::regex_match(event.at(Event::ATTR_NAME_EVENT_TIME_STAMP),
                                 std::regex("[0-9]{4}(:[0-9]{2}){5}")));
    // A change event does not copy the device's bag.
    EXPECT_EQ(0u, event.count(TreeStubs::Names::ATTR_NAME_NUMBER));
}

TEST_F(EventDeltaTest, EachAttributeCaseGivesTheEventItShould)
{
    struct Case {
        const char* name;
        bool before, after;
        AttributeValue oldValue, newValue;
        std::vector<EventText> expected; // ATTR_NAME, OLD and NEW values
    };
    const std::vector<Case> cases = {
        {"unchanged", true, true, "ok", "ok", {}},
        {"changed", true, true, "ok", "failed",
         {{{Event::ATTR_NAME_ATTR_NAME, ATTR_NAME_STATE}, {Event::ATTR_NAME_OLD_VALUE, "ok"},
           {Event::ATTR_NAME_NEW_VALUE, "failed"}}}},
        {"disappeared", true, false, "ok", "", {{{Event::ATTR_NAME_ATTR_NAME, ATTR_NAME_STATE}, {Event::ATTR_NAME_OLD_VALUE, "ok"}}}},
        {"appeared", false, true, "", "ok", {{{Event::ATTR_NAME_ATTR_NAME, ATTR_NAME_STATE}, {Event::ATTR_NAME_NEW_VALUE, "ok"}}}},
        {"no value in either", true, true, AttributeValue(Common::Any()), AttributeValue(Common::Any()),
         {{{Event::ATTR_NAME_ATTR_NAME, ATTR_NAME_STATE}}}},
        {"same text, other type", true, true, AttributeValue(5u), "5",
         {{{Event::ATTR_NAME_ATTR_NAME, ATTR_NAME_STATE}, {Event::ATTR_NAME_OLD_VALUE, "5"},
           {Event::ATTR_NAME_NEW_VALUE, "5"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        subscriber->events.clear();
        shared_ptr<Device> oldDrive = in(root, "SD:1");
        shared_ptr<Device> newDrive = in(after, "SD:1");
        oldDrive->Clear(ATTR_NAME_STATE);
        newDrive->Clear(ATTR_NAME_STATE);
        if (c.before)
            oldDrive->Receive(Core::Attribute(ATTR_NAME_STATE, c.oldValue));
        if (c.after)
            newDrive->Receive(Core::Attribute(ATTR_NAME_STATE, c.newValue));

        std::vector<EventText> changes;
        for (EventText event : compare()) {
            EXPECT_EQ("SD:1", event[Event::ATTR_NAME_UNIQUE_ID]);
            EventText kept;
            for (const char* name : {Event::ATTR_NAME_ATTR_NAME, Event::ATTR_NAME_OLD_VALUE, Event::ATTR_NAME_NEW_VALUE})
                if (event.count(name))
                    kept[name] = event[name];
            changes.push_back(kept);
        }
        EXPECT_EQ(c.expected, changes);
    }
}

TEST_F(EventDeltaTest, ANewSubtreeIsOneNewDeviceEventPerDeviceParentFirstWithTheirAttributes)
{
    shared_ptr<Device> controller = make<Controller>(2);
    after->receive(controller);
    controller->receive(make<Drive>(1));
    controller->receive(make<Drive>(2));

    const std::vector<EventText> events = compare();
    EXPECT_EQ(std::vector<std::string>({"NEW_DEVICE SC:2", "NEW_DEVICE SD:1", "NEW_DEVICE SD:2"}), outline(events));
    for (const EventText& event : events) {
        EXPECT_EQ(1u, event.count(TreeStubs::Names::ATTR_NAME_NUMBER));
        EXPECT_EQ(0u, event.count(Event::ATTR_NAME_ATTR_NAME) + event.count(Event::ATTR_NAME_OLD_VALUE) +
                          event.count(Event::ATTR_NAME_NEW_VALUE));
    }
    EXPECT_EQ("2", events[2].at(TreeStubs::Names::ATTR_NAME_NUMBER));
}

TEST_F(EventDeltaTest, ARemovedDriveIsOneDeletedEventWithItsAttributesAsTheyWere)
{
    shared_ptr<Device> controller = in(after, "SC:1");
    controller->clear(in(after, "SD:1"));

    const std::vector<EventText> events = compare();
    EXPECT_EQ(std::vector<std::string>({"DELETED_DEVICE SD:1"}), outline(events));
    EXPECT_EQ(Event::ATTR_VALUE_EVENT_QUALIFIER_DELETED_DEVICE, events[0].at(Event::ATTR_NAME_EVENT_QUALIFIER));
    EXPECT_EQ("ok", events[0].at(ATTR_NAME_STATE));
}

TEST_F(EventDeltaTest, AReplacedDriveIsDeletedThenTheNewOneAppears)
{
    shared_ptr<Device> controller = in(after, "SC:1");
    controller->clear(in(after, "SD:1"));
    controller->receive(make<Drive>(3));

    const std::vector<EventText> events = compare();
    ASSERT_EQ(2u, events.size());
    EXPECT_EQ(Event::ATTR_VALUE_EVENT_QUALIFIER_DELETED_DEVICE, events[0].at(Event::ATTR_NAME_EVENT_QUALIFIER));
    EXPECT_EQ("SD:1", events[0].at(Event::ATTR_NAME_UNIQUE_ID));
    EXPECT_EQ(Event::ATTR_VALUE_EVENT_QUALIFIER_NEW_DEVICE, events[1].at(Event::ATTR_NAME_EVENT_QUALIFIER));
    EXPECT_EQ("SD:3", events[1].at(Event::ATTR_NAME_UNIQUE_ID));
}

TEST(EventTimeStamp, EverySeparatorIsAColon)
{
    struct tm local = {};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 7;
    local.tm_hour = 14;
    local.tm_min = 3;
    local.tm_sec = 5;
    local.tm_isdst = -1;
    EXPECT_EQ("2026:03:07:14:03:05", Common::time(mktime(&local)).toString());
}

} // namespace
