#include "RaidModel/Implementation/Qor/familycalls/framework/QorAttributeText.h"
#include "RaidModel/Implementation/Qor/translations/QorTextCopies.h"
#include "core/attributes/Attribute.h"
#include "core/devicemodel/Device.h"
#include "schema/controllers/Port.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(TextCopies, SafeAsciiCopyReplacesControlBytesAndTrimsBlanks)
{
    struct Case {
        const char* source;
        int sourceLength;
        int count;
        const char* expected;
    } cases[] = {
        {"ABCDEFG ", 8, 8, "ABCDEFG"},
        {"AB\r\n", 5, 8, "AB??"},        // line ends become '?' and stay
        {"A\x80\x7F" "B", 5, 8, "A?\x7F" "B"},
        {"ABCDEFGH", 8, 8, "ABCDEFGH"},   // full width: the zero-filled byte after ends it
        {"AB  \0XY", 7, 7, "AB"},
        {"    ", 5, 5, ""},
        {"ABCDEFGH", 8, 3, "ABC"},
        {"", 1, 4, ""},
    };
    for (const Case& c : cases) {
        char out[16];
        std::memset(out, 0, sizeof out);
        out[0] = 'Z';
        SafeAsciiCopy(out, c.source, c.count);
        EXPECT_STREQ(c.expected, out) << c.source;
    }
    char out[4] = {'Z', 'Z', 0, 0};
    SafeAsciiCopy(out, nullptr, 3);
    EXPECT_STREQ("", out);
    out[0] = 'Z';
    SafeAsciiCopy(out, "AB", 0);
    EXPECT_STREQ("", out);
    SafeAsciiCopy(nullptr, "AB", 2); // no destination: nothing happens
}

TEST(TextCopies, WideTextsBecomeNarrow)
{
    const wchar_t product[] = {L'R', L'A', 0x00E9, L'D', 0, L'X'};
    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    WCharToBuff(buffer, product, 8);
    EXPECT_EQ(std::string("RA?D", 4), std::string(buffer, 4));
    EXPECT_EQ('\0', buffer[4]);
    EXPECT_EQ('#', buffer[5]); // stops after the copied zero

    std::memset(buffer, '#', sizeof buffer);
    WCharToBuff(buffer, product, 2);
    EXPECT_EQ('#', buffer[2]); // no terminator at the count

    std::string text = "x";
    WCharToString(text, product, 21);
    EXPECT_EQ("xRA?D", text);
    WCharToString(text, product, 1);
    EXPECT_EQ("xRA?DR", text);
    WCharToString(text, nullptr, 5);
    EXPECT_EQ("xRA?DR", text);
}

TEST(TextCopies, RemoveEndWSAndReplace)
{
    char mixed[] = "name \t\r\n";
    EXPECT_EQ(mixed, RemoveEndWS(mixed));
    EXPECT_STREQ("name", mixed);
    char guard[] = "X    ";
    EXPECT_STREQ("", RemoveEndWS(guard + 1));
    EXPECT_EQ('X', guard[0]);
    EXPECT_EQ(nullptr, RemoveEndWS(nullptr));

    std::string text = "A_B_C";
    Replace(text, "_", " ");
    EXPECT_EQ("A B C", text);
    // A replacement that contains what it replaces ends after one pass.
    text = "a.b";
    Replace(text, ".", "..");
    EXPECT_EQ("a..b", text);
    text = "abc";
    Replace(text, "", "x");
    EXPECT_EQ("abc", text);
}

TEST(AttributeText, ReadableText)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"DEVICE_NOT_ATTACHED", "Device Not Attached"},
        {"OK", "Ok"},
        {"RAID_1_OR_RAID_10", "Raid 1 Or Raid 10"},
        {"A_B", "A B"},
        {"A\tBC", "A"},
        {"_AB", " ab"},
        {"", ""},
        {"AB\x01" "CD", "Ab"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.out, readableText1(c.in)) << c.in;
}

TEST(AttributeText, TranslateAttributesPair)
{
    struct Case {
        const char* name;
        const char* value;
        const char* shownName;
        const char* shownValue;
    } cases[] = {
        {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK", "Status", "Ok"},
        {"ATTR_NAME_ROTATIONAL_SPEED", "15000", "Rotational Speed", "15000"},
        {"ATTR_NAME_STATUS", "X_ATTR_VALUE_STATUS_OK", "Status", "X Ok"},
        {"N", "N_ONE_TWO", "N", "One Two"},
        {"ATTR_NAME_STATUS", "ATTR_VALUE_OTHER_OK", "Status", "ATTR_VALUE_OTHER_OK"},
        // Every copy of the prefix goes, also one that dropping another
        // one makes.
        {"ATTR_NAME_A", "ATTR_VALUE_A_B_ATTR_VALUE_A_C", "A", "B C"},
        {"N", "NN__X", "N", "X"},
        {"XATTR_NAME", "XATTR_VALUE_OK", "Xattr Name", "Ok"},
        // A name holding the name prefix twice gives the value prefix twice.
        {"ATTR_NAME_ATTR_NAME_X", "ATTR_VALUE_ATTR_VALUE_X_Y", "X", "Y"},
        {"ATTR_NAME_ATTR_NAME_X", "ATTR_VALUE_ATTR_NAME_X_Y", "X", "ATTR_VALUE_ATTR_NAME_X_Y"},
        {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_", "Status", ""},
        // A name ending in the stem of the name prefix gives a second value
        // prefix with the '_' that follows the name.
        {"ATTR_NAME_XATTR_NAME", "ATTR_VALUE_XATTR_VALUE_Y", "Xattr Name", "Y"},
    };
    for (const Case& c : cases) {
        std::string name, value;
        TranslateAttributesPair(c.name, c.value, name, value);
        EXPECT_EQ(c.shownName, name) << c.name << "=" << c.value;
        EXPECT_EQ(c.shownValue, value) << c.name << "=" << c.value;
    }
    std::string name = "ATTR_NAME_STATUS", value = "ATTR_VALUE_STATUS_NOT_OK";
    TranslateAttributesPair(name, value, name, value);
    EXPECT_EQ("Status", name);
    EXPECT_EQ("Not Ok", value);
}

} // namespace

// A held text is read where the device holds it; a number comes as its
// text form in the caller's buffer; an absent attribute reads as none (or
// as the empty text).
TEST(AttributeText, ReadWhereTheDeviceHoldsIt)
{
    const Common::shared_ptr<Core::Device> device(new Schema::Port("text:0", 3));
    device->Receive(Core::Attribute("ATTR_NAME_PORT_NAME", "CN1"));
    device->Receive(Core::Attribute("ATTR_NAME_EMPTY", ""));
    device->Receive(Core::Attribute("ATTR_NAME_COUNT", Core::AttributeValue(7u)));
    std::string scratch = "before";

    const std::string* name = AttributeText(*device, "ATTR_NAME_PORT_NAME", scratch);
    ASSERT_NE(nullptr, name);
    EXPECT_EQ("CN1", *name);
    EXPECT_EQ(device->heldValue("ATTR_NAME_PORT_NAME")->any().ptr<std::string>(), name);
    EXPECT_EQ("before", scratch);

    const std::string* count = AttributeText(*device, "ATTR_NAME_COUNT", scratch);
    EXPECT_EQ(&scratch, count);
    EXPECT_EQ("7", scratch);

    const std::string* empty = AttributeText(*device, "ATTR_NAME_EMPTY", scratch);
    ASSERT_NE(nullptr, empty);
    EXPECT_EQ("", *empty);
    EXPECT_EQ(nullptr, AttributeText(*device, "ATTR_NAME_ABSENT", scratch));

    for (const char* attribute : {"ATTR_NAME_PORT_NAME", "ATTR_NAME_COUNT", "ATTR_NAME_EMPTY", "ATTR_NAME_ABSENT"})
        EXPECT_EQ(device->getValueFor(attribute), AttributeTextOrEmpty(*device, attribute, scratch)) << attribute;
}
