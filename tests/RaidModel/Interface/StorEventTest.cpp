// Controller events read from the controller's XML and written back.
#include "tests/RaidModel/Interface/XmlFixture.h"

#include "RaidModel/Interface/records/controller/StorEvent.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Four children, three of them events. The first carries eight attributes with an escaped
// ampersand in the last, the second a hexadecimal code, a status_bits value and an empty
// attribute, and the third no code at all, so that the defaults show.
const char* const ControllerEvents =
    "<events>"
    "<event eventCode=\"5\" eventType=\"Container\" controllerID=\"1\" logicalDriveID=\"2\" "
    "Date=\"1700000000\" containerEventCode=\"17\" containerEventType=\"Rebuild\" "
    "note=\"A &amp; B\"/>"
    "<other eventCode=\"9\"/>"
    "<event eventCode=\"0x10\" status_bits=\"3\" empty=\"\"/>"
    "<event eventType=\"Plain\"/>"
    "</events>";

TEST(StorEvent, EventsAreReadFromTheControllersXml)
{
    StorEventCollection collection(2, 2, 16);
    collection.readEvents(ControllerEvents);
    // The element named other is passed over although it has an eventCode.
    ASSERT_EQ(collection.events.size(), 3u);

    const StorEvent& first = collection.events[0];
    EXPECT_EQ(first.eventCode, 5);
    EXPECT_STREQ(first.eventType, "Container");
    EXPECT_EQ(first.addr.getAdapterID(), 1u);
    EXPECT_EQ(first.addr.getLogicalDriveID(), 2u);
    EXPECT_EQ(first.addr.getChannelID(), Addr::Unset);
    EXPECT_EQ(first.date, 1700000000u);
    EXPECT_EQ(first.subEventCode, 17);
    EXPECT_STREQ(first.subEventType, "Rebuild");
    // The eight attributes of the text stay listed, those also held in fields included.
    EXPECT_EQ(first.attributes.size(), 8u);
    EXPECT_STREQ(first.getAttribute("note"), "A & B");

    const StorEvent& second = collection.events[1];
    // 0x10 is read as hexadecimal. With no containerEventCode, the sub-event comes from
    // status_bits: its value 3 becomes the code and its name goes into the type.
    EXPECT_EQ(second.eventCode, 16);
    EXPECT_EQ(second.subEventCode, 3);
    EXPECT_STREQ(second.subEventType, "status.status_bits");
    EXPECT_STREQ(second.getAttribute("empty"), "");

    const StorEvent& third = collection.events[2];
    EXPECT_EQ(third.subEventCode, StorEvent::NoSubEvent);
    EXPECT_STREQ(third.subEventType, "");
    EXPECT_EQ(third.eventCode, 0);
    EXPECT_EQ(third.eventNumber, 2u);
}

TEST(StorEvent, EventIsWrittenBackAsOneElement)
{
    StorEventCollection collection(0, 0, 0);
    collection.readEvents("<event eventCode=\"5\" note=\"A &amp; B\"/>");
    ASSERT_EQ(collection.events.size(), 1u);
    char* text = nullptr;
    XMLWriter writer(&text);
    collection.events[0].StorEventToXML(writer);
    // eventNumber was not in the text read. It is written first, then the attributes in the order
    // they were read, with the ampersand escaped again.
    EXPECT_STREQ(text, "<event eventNumber=\"0\" eventCode=\"5\" note=\"A &amp; B\"/>\n");
}

TEST(StorEvent, CopiesKeepTheirOwnAttributes)
{
    StorEventCollection collection(1, 1, 0);
    collection.readEvents("<event eventCode=\"5\" a=\"1\"/>");
    StorEvent copy = collection.events[0];
    // The copy holds eventCode and a. Were the list shared, adding b here would give the copy
    // three entries too.
    collection.events[0].takeAttribute("b", "2");
    EXPECT_EQ(copy.attributes.size(), 2u);
    EXPECT_EQ(collection.events[0].attributes.size(), 3u);
    // A second read replaces the events and reuses the text.
    collection.readEvents("<event eventCode=\"6\"/>");
    ASSERT_EQ(collection.events.size(), 1u);
    EXPECT_EQ(collection.events[0].eventCode, 6);
}

}  // namespace
