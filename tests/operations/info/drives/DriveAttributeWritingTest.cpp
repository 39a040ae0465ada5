#include "core/memo/DeviceSearchMemo.h"
#include "operations/discovery/module/AttributeWriting.h"
#include "tests/operations/info/drives/DriveRig.h"

#include <gtest/gtest.h>

#include <string>

using namespace Operations::AttributeWriting;

namespace {

constexpr const char* Absent = "<absent>";

std::string stateOf(const Core::Device& device, const char* name)
{
    return device.hasAttribute(name) ? device.getValueFor(name) : Absent;
}

} // namespace

// Published attributes skip empty texts, set ones store them, republished
// ones are published unless the text is already held; a name given
// as a string and as a C string is the same attribute; each write lands in
// the bag on its own, whatever the writes after it.
TEST(DriveAttributeWriting, PublishAndSetWriteWhatTheyPromise)
{
    struct Case {
        const char* what;
        void (*write)(Core::Device&, const char*, const Core::AttributeValue&);
        const char* before;
        const char* value;
        const char* after;
    };
    const Case cases[] = {
        {"publish adds", &publish, nullptr, "ATTR_VALUE_X_TRUE", "ATTR_VALUE_X_TRUE"},
        {"publish replaces", &publish, "old", "new", "new"},
        {"publish of empty text keeps", &publish, "old", "", "old"},
        {"publish of empty text adds nothing", &publish, nullptr, "", Absent},
        {"set replaces", &set, "old", "new", "new"},
        {"set stores empty text", &set, "old", "", ""},
        {"republish adds", &republish, nullptr, "new", "new"},
        {"republish replaces", &republish, "old", "new", "new"},
        {"republish of the held text keeps it", &republish, "same", "same", "same"},
        {"republish of empty text keeps", &republish, "old", "", "old"},
    };
    for (const Case& c : cases) {
        InfoTest::DriveRig rig;
        Core::Device& drive = *rig.drive;
        if (c.before != nullptr)
            drive.Receive(Core::Attribute("ATTR_NAME_UNDER_TEST", c.before));
        c.write(drive, "ATTR_NAME_UNDER_TEST", c.value);
        publish(drive, std::string("ATTR_NAME_NEIGHBOUR"), "other");
        set(drive, std::string("ATTR_NAME_SET_NEIGHBOUR"), "third");
        EXPECT_EQ(c.after, stateOf(drive, "ATTR_NAME_UNDER_TEST")) << c.what;
        EXPECT_EQ("other", stateOf(drive, "ATTR_NAME_NEIGHBOUR")) << c.what;
        EXPECT_EQ("third", stateOf(drive, "ATTR_NAME_SET_NEIGHBOUR")) << c.what;
    }
}

// Vocabulary texts given as C strings are written as texts like any other;
// a removal takes the named attribute and nothing else.
TEST(DriveAttributeWriting, TextValuesAndRemovals)
{
    InfoTest::DriveRig rig;
    Core::Device& drive = *rig.drive;
    publish(drive, "ATTR_NAME_A", "ATTR_VALUE_A_ON");
    publish(drive, std::string("ATTR_NAME_B"), "ATTR_VALUE_B_ON");
    set(drive, "ATTR_NAME_C", "");
    publish(drive, "ATTR_NAME_C", "");
    set(drive, std::string("ATTR_NAME_D"), "ATTR_VALUE_D_ON");
    EXPECT_EQ("ATTR_VALUE_A_ON", stateOf(drive, "ATTR_NAME_A"));
    EXPECT_EQ("ATTR_VALUE_B_ON", stateOf(drive, "ATTR_NAME_B"));
    EXPECT_EQ("", stateOf(drive, "ATTR_NAME_C"));
    EXPECT_EQ("ATTR_VALUE_D_ON", stateOf(drive, "ATTR_NAME_D"));
    const Core::AttributeValue held = drive.getPublicValueFor("ATTR_NAME_A");
    ASSERT_NE(nullptr, held.any().ptr<std::string>());

    remove(drive, "ATTR_NAME_B");
    remove(drive, "ATTR_NAME_ABSENT");
    EXPECT_EQ(Absent, stateOf(drive, "ATTR_NAME_B"));
    EXPECT_EQ("ATTR_VALUE_A_ON", stateOf(drive, "ATTR_NAME_A"));
    EXPECT_EQ("ATTR_VALUE_D_ON", stateOf(drive, "ATTR_NAME_D"));
}

TEST(DriveAttributeWriting, ValuesAreFormedFromTheAttributeName)
{
    EXPECT_EQ("ATTR_VALUE_NCQ_CAPABLE_TRUE", flagOf("ATTR_NAME_NCQ_CAPABLE", true).text());
    EXPECT_EQ("ATTR_VALUE_NCQ_CAPABLE_FALSE", flagOf("ATTR_NAME_NCQ_CAPABLE", false).text());
    EXPECT_EQ("ATTR_VALUE_STAMPED_YES", valueOf("ATTR_NAME_STAMPED", "YES").text());
    EXPECT_EQ("ATTR_VALUE_PLAIN_OK", valueOf("PLAIN", "OK").text());
    EXPECT_EQ("ATTR_VALUE_ATTR_NAME_TRUE", valueOf("ATTR_NAME_ATTR_NAME", "TRUE").text()) << "only the prefix goes";
    // A one-byte number stays a number, whichever came first.
    for (const unsigned number : {0u, 7u, 255u, 7u}) {
        const Core::AttributeValue& value = byteValue(static_cast<unsigned char>(number));
        ASSERT_TRUE(value.holds<unsigned char>()) << number;
        EXPECT_EQ(number, value.get<unsigned char>());
        EXPECT_EQ(Core::AttributeValue(static_cast<unsigned char>(number)), value);
    }
}

// A shared value and the attribute written with it keep their text while
// the thread's shared texts fill up, start again and are formed anew.
TEST(DriveAttributeWriting, SharedValuesOutliveTheThreadsTexts)
{
    InfoTest::DriveRig rig;
    const Core::AttributeValue kept = sharedText("ATTR_VALUE_KEPT_TEXT");
    publish(*rig.drive, "ATTR_NAME_KEPT", kept);
    for (int i = 0; i < 10000; ++i) {
        const std::string stem = std::to_string(i);
        ASSERT_EQ("ATTR_VALUE_" + stem + "_ON", valueOf(stem, "ON").text());
    }
    EXPECT_EQ("ATTR_VALUE_KEPT_TEXT", kept.text());
    EXPECT_EQ("ATTR_VALUE_KEPT_TEXT", stateOf(*rig.drive, "ATTR_NAME_KEPT"));
    EXPECT_EQ("ATTR_VALUE_KEPT_TEXT", sharedText("ATTR_VALUE_KEPT_TEXT").text());
}

// A re-enumeration's end lets go of the thread's shared texts: a value
// handed out keeps its text, and the same text is then formed anew; the
// writers work on as before.
TEST(DriveAttributeWriting, AReenumerationsEndLetsGoOfTheSharedTexts)
{
    InfoTest::DriveRig rig;
    const Core::AttributeValue kept = sharedText("ATTR_VALUE_PASS_TEXT");
    EXPECT_EQ(kept.any().content(), sharedText("ATTR_VALUE_PASS_TEXT").any().content());
    publish(*rig.drive, "ATTR_NAME_PASS", kept);
    Core::endOfPass();
    EXPECT_EQ("ATTR_VALUE_PASS_TEXT", kept.text());
    EXPECT_EQ("ATTR_VALUE_PASS_TEXT", stateOf(*rig.drive, "ATTR_NAME_PASS"));
    const Core::AttributeValue again = sharedText("ATTR_VALUE_PASS_TEXT");
    EXPECT_EQ("ATTR_VALUE_PASS_TEXT", again.text());
    EXPECT_NE(kept.any().content(), again.any().content());
    EXPECT_EQ("ATTR_VALUE_STAMPED_NO", valueOf("ATTR_NAME_STAMPED", "NO").text());
    publish(*rig.drive, "ATTR_NAME_PASS", "ATTR_VALUE_OTHER");
    EXPECT_EQ("ATTR_VALUE_OTHER", stateOf(*rig.drive, "ATTR_NAME_PASS"));
    remove(*rig.drive, "ATTR_NAME_PASS");
    EXPECT_FALSE(rig.drive->hasAttribute("ATTR_NAME_PASS"));
}

// A flag test without copies answers as the bag's own test does, whatever
// the value holds; a decimal is a shared text.
TEST(DriveAttributeWriting, FlagTestsAndDecimalTexts)
{
    const Core::AttributeValue cases[] = {
        Core::AttributeValue("ATTR_VALUE_FLAG_TRUE"),
        Core::AttributeValue("ATTR_VALUE_FLAG_FALSE"),
        Core::AttributeValue("XXXX_VALUE_FLAG_TRUE"), // only the tail counts
        Core::AttributeValue("ATTR_VALUE_FLAGTRUE"),
        Core::AttributeValue("_TRUE"),
        Core::AttributeValue(""),
        Core::AttributeValue(static_cast<unsigned short>(7)),
    };
    for (const Core::AttributeValue& value : cases) {
        InfoTest::DriveRig rig;
        rig.drive->Receive(Core::Attribute("ATTR_NAME_FLAG", value));
        EXPECT_EQ(rig.drive->hasAttributeAndIsTrue("ATTR_NAME_FLAG"), holdsTrue(*rig.drive, "ATTR_NAME_FLAG"))
            << value.text();
    }
    InfoTest::DriveRig rig;
    EXPECT_FALSE(holdsTrue(*rig.drive, "ATTR_NAME_FLAG"));
    rig.drive->Receive(Core::Attribute("ATTR_NAME_FLAG", "ATTR_VALUE_FLAG_TRUE"));
    EXPECT_TRUE(holdsTrue(*rig.drive, "ATTR_NAME_FLAG"));

    EXPECT_EQ("0", sharedDecimal(0).text());
    EXPECT_EQ("18446744073709551615", sharedDecimal(~0ull).text());
    EXPECT_EQ(sharedDecimal(512).any().content(), sharedText("512").any().content());
}
