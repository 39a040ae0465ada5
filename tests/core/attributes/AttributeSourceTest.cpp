// Attribute values, the attribute bag and publishing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/containers/Map.h"
#include "core/attributes/AttributePublisher.h"
#include "core/attributes/AttributeSource.h"
#include "core/memo/DeviceTreeRevision.h"
#include "core/module/KAVUModVocabulary.h"
#include "core/operations/OperationReturn.h"
#include "tests/core/TreeStubs.h"

namespace {

using Core::Attribute;
using Core::AttributeSource;
using Core::AttributeValue;

// Checks attribute values, the bags that keep them by name and the publisher that puts them into
// bags. A value is compared by its text with a string and by type and content with another value.
// A bag lists its names in byte order, which this helper reads out for the tests to compare.
// Changes reach a bag through the virtual Receive, which the tests override to watch the calls.
// The last tests set plain bags against a device's own bag, whose changes move the tree's revision
// and which is copied even when moved from.
std::vector<std::string> namesOf(const AttributeSource& bag)
{
    std::vector<std::string> names;
    for (auto it = bag.beginAttribute(); it != bag.endAttribute(); ++it)
        names.push_back(it->first);
    return names;
}

// A bag that records what a merge pushes through its virtual Receive.
class RecordingSource : public AttributeSource {
public:
    using AttributeSource::Receive;
    // The base call does the storing; without it the bag would record names but hold nothing. The
    // using declaration above keeps the other Receive overloads visible, among them the one that
    // merges a bag, since this override would otherwise hide them.
    void Receive(const Attribute& attribute) override
    {
        received.push_back(attribute.first);
        AttributeSource::Receive(attribute);
    }
    // Keeps call order with repeats, unlike namesOf, which gives the bag's sorted order with each
    // name once.
    std::vector<std::string> received;
};

TEST(AttributeVocabulary, TextsEqualTheirNames)
{
    namespace K = Interface::KAVUMod;
    // EXPECT_STREQ compares the characters; EXPECT_EQ on two C strings would compare their
    // addresses.
    EXPECT_STREQ("ATTR_NAME_TYPE", K::Device::ATTR_NAME_TYPE);
    EXPECT_STREQ("ATTR_VALUE_TYPE_MOD_ROOT", K::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT);
    EXPECT_STREQ("ATTR_NAME_STATUS", K::OperationReturn::ATTR_NAME_STATUS);
    EXPECT_STREQ("ATTR_VALUE_STATUS_SUCCESS", K::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    EXPECT_STREQ("ATTR_VALUE_INSTANCE_RANGE_CLOSED", K::Capability::ATTR_VALUE_INSTANCE_RANGE_CLOSED);
    // The same text under two types names one attribute.
    EXPECT_EQ(std::string(K::Device::ATTR_NAME_UNIQUE_ID), K::OperationReturn::ATTR_NAME_UNIQUE_ID);
}

TEST(AttributeValue, TextForms)
{
    // Floating values print with six decimals, and the largest 64-bit unsigned number must not
    // turn negative on the way. A map or a nested attribute has no text form and reads as empty,
    // as does a null C string.
    const struct {
        AttributeValue value;
        const char* text;
    } cases[] = {
        {AttributeValue(), ""},
        {AttributeValue("abc"), "abc"},
        {AttributeValue(static_cast<const char*>(nullptr)), ""},
        {AttributeValue(std::string("x y")), "x y"},
        {AttributeValue(1.5), "1.500000"},
        {AttributeValue(-3), "-3"},
        {AttributeValue(static_cast<unsigned short>(512)), "512"},
        {AttributeValue(18446744073709551615ull), "18446744073709551615"},
        {AttributeValue(Common::map<std::string, AttributeValue>()), ""},
        {AttributeValue(Attribute("a", AttributeValue("b"))), ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.text, c.value.text());
        EXPECT_EQ(c.text, c.value.toString());
        EXPECT_TRUE(c.value == c.text);
    }
}

TEST(AttributeValue, TextComparisonIsExactAndTypedComparisonIsByType)
{
    // The comparison is between texts, not numbers: 5 reads as "5", which differs from "05".
    EXPECT_FALSE(AttributeValue(5) == "05");
    EXPECT_FALSE(AttributeValue("abc") == "ABC");
    EXPECT_FALSE(AttributeValue("abc") == "abc ");
    EXPECT_FALSE(AttributeValue("abc ") == "abc");
    // A null text is the empty text.
    EXPECT_TRUE(AttributeValue() == static_cast<const char*>(nullptr));
    EXPECT_FALSE(AttributeValue("a") == static_cast<const char*>(nullptr));
    // The text of zero is "0", so a zero is not taken for an empty value.
    EXPECT_FALSE(AttributeValue(0) == "");
    // Equal texts of different types are different values.
    EXPECT_TRUE(AttributeValue(5u) == "5");
    // One side holds an unsigned int and the other a string, so they differ although both read
    // "5".
    EXPECT_FALSE(AttributeValue(5u) == AttributeValue("5"));
    EXPECT_TRUE(AttributeValue(5u) == AttributeValue(5u));
    // A C string is held as a std::string, so both ways of building the value give the same type.
    EXPECT_TRUE(AttributeValue("5") == AttributeValue(std::string("5")));
}

TEST(AttributeValue, CopiesAreDeepAndTypedValuesReadBackExactly)
{
    AttributeValue original(static_cast<unsigned int>(7));
    AttributeValue copy = original;
    // The reassignment comes after the copy was taken, so the copy must still show 7 and its type.
    original = AttributeValue("changed");
    EXPECT_EQ("7", copy.text());
    EXPECT_TRUE(copy.holds<unsigned int>());
    EXPECT_EQ(7u, copy.get<unsigned int>());
    // Another type reads as the default, not a converted value.
    EXPECT_EQ(0, copy.get<unsigned short>());

    // A value made from an empty Any holds nothing and reads as empty text.
    AttributeValue nothing{Common::Any()};
    // An empty Any and a default value both read as empty text; only hasValue tells them apart.
    EXPECT_FALSE(nothing.hasValue());
    EXPECT_TRUE(AttributeValue().hasValue());
    EXPECT_EQ("", nothing.text());
    // An Any passed in is unwrapped: the value holds the double itself, not an Any around it.
    EXPECT_TRUE(AttributeValue(Common::Any(2.5)) == AttributeValue(2.5));
}

// Copies share one held text; wiping one leaves the others their text.
TEST(AttributeValue, WipingACopyLeavesTheOtherCopies)
{
    // At 35 characters the text exceeds the in-object buffer of the common string implementations,
    // so it lies on the heap, where an overwrite through one copy would show in the others.
    const std::string secret("Secret-Password-That-Is-Long-Enough");
    // A temporary copy is handed over so that secret stays whole for the comparisons below.
    AttributeValue value{std::string(secret)};
    AttributeValue copy = value;
    AttributeValue third(copy);
    copy.wipe();
    EXPECT_EQ("", copy.text());
    // Wiping empties the text but keeps the type: the value still holds a string, not nothing.
    EXPECT_TRUE(copy.holds<std::string>());
    EXPECT_EQ(secret, value.text());
    EXPECT_EQ(secret, third.text());
    value.wipe();
    third.wipe();
    EXPECT_EQ("", third.text());
    // Both are now empty strings, equal in type and content.
    EXPECT_TRUE(value == third);
}

TEST(AttributeSource, EntriesStandInAscendingByteOrder)
{
    AttributeSource bag;
    bag.Receive(Attribute("ATTR_NAME_TYPE", "t"));
    bag.Receive(Attribute("ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM", "m"));
    bag.Receive(Attribute("ATTR_NAME_CARDINALITY", "c"));
    bag.Receive(Attribute("ATTR_NAME_Cardinality", "lower case sorts after upper case"));
    // Names arrive unsorted and are compared byte by byte. A name comes before a longer one that
    // begins with it, and "CA" comes before "Ca" because upper case letters have the smaller
    // codes.
    EXPECT_EQ((std::vector<std::string>{"ATTR_NAME_CARDINALITY", "ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM",
                                        "ATTR_NAME_Cardinality", "ATTR_NAME_TYPE"}),
              namesOf(bag));
}

TEST(AttributeSource, SettingANameAgainReplacesItsValueInPlace)
{
    AttributeSource bag;
    bag.Receive(Attribute("A", "1"));
    bag.Receive(Attribute("B", "2"));
    bag.Receive(Attribute("A", "3"));
    // A keeps its first place and is listed once, although it was received both before and after
    // B.
    EXPECT_EQ((std::vector<std::string>{"A", "B"}), namesOf(bag));
    EXPECT_EQ("3", bag.getValueFor("A"));
}

TEST(AttributeSource, LookupsOfAbsentAndEmptyAttributes)
{
    AttributeSource bag;
    bag.Receive(Attribute("EMPTY", ""));
    bag.Receive(Attribute("NAME", "value"));

    // Absent and empty attributes both read as empty text here, so a caller that must tell them
    // apart has to ask hasAttribute.
    EXPECT_EQ("", bag.getValueFor("ABSENT"));
    EXPECT_FALSE(bag.hasAttribute("ABSENT"));
    // Presence is required first: an absent attribute does not match even the empty text.
    EXPECT_FALSE(bag.hasAttributeAndIs("ABSENT", ""));
    EXPECT_TRUE(bag.hasAttribute("EMPTY"));
    EXPECT_TRUE(bag.hasAttributeAndIs("EMPTY", ""));
    // Names differ by case, not equal.
    EXPECT_FALSE(bag.hasAttribute("name"));
    EXPECT_FALSE(bag.hasAttributeAndIs("NAME", "Value"));
    EXPECT_TRUE(bag.hasAttributeAndIs("NAME", "value"));
    // The lookup memory must not answer for another name.
    EXPECT_TRUE(bag.hasAttribute("NAME"));
    // This name starts with the one just found and is one letter longer, so a comparison over the
    // shorter length would wrongly match.
    EXPECT_FALSE(bag.hasAttribute("NAMES"));
    EXPECT_EQ("value", bag.getValueFor("NAME"));
}

// Names and texts given as strings or C strings answer alike; a null C
// string stands for the empty text.
TEST(AttributeSource, StringAndCStringLookupsAnswerAlike)
{
    AttributeSource bag;
    bag.Receive(Attribute("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"));
    bag.Receive(Attribute("ATTR_NAME_COUNT", Core::AttributeValue(7u)));
    // An empty name is a name like any other; the null lookup at the end of this test relies on
    // this entry.
    bag.Receive(Attribute("", "unnamed"));
    // Besides names that are present, the list has one cut short by a letter, an absent one and
    // the empty one.
    for (const char* name : {"ATTR_NAME_STATUS", "ATTR_NAME_COUNT", "ATTR_NAME_STATU", "ABSENT", ""}) {
        const std::string text = name;
        EXPECT_EQ(bag.hasAttribute(name), bag.hasAttribute(text)) << name;
        EXPECT_EQ(bag.getValueFor(name), bag.getValueFor(text)) << name;
        // The held value, where it lies, is the public value's.
        const AttributeValue* held = bag.heldValue(name);
        // For an absent name heldValue gives null, whereas getPublicValueFor gives an empty text,
        // so the two are compared only when something is held.
        ASSERT_EQ(held != nullptr, bag.hasAttribute(name)) << name;
        if (held != nullptr) {
            EXPECT_TRUE(*held == bag.getPublicValueFor(name)) << name;
        }
        for (const char* value : {"ATTR_VALUE_STATUS_OK", "7", "unnamed", ""}) {
            const std::string valueText = value;
            // The form taking two strings is the yardstick for the three forms that take at least
            // one C string.
            const bool expected = bag.hasAttributeAndIs(text, valueText);
            EXPECT_EQ(bag.hasAttributeAndIs(name, value), expected) << name << " " << value;
            EXPECT_EQ(bag.hasAttributeAndIs(name, valueText), expected) << name << " " << value;
            EXPECT_EQ(bag.hasAttributeAndIs(text, value), expected) << name << " " << value;
        }
    }
    // The held number is compared through its text, so 7u matches "7".
    EXPECT_TRUE(bag.hasAttributeAndIs("ATTR_NAME_COUNT", "7"));
    const char* none = nullptr;
    // A null name counts as the empty name and finds the unnamed entry; a null value counts as
    // empty text, which the status is not.
    EXPECT_EQ(bag.getValueFor(none), "unnamed");
    EXPECT_FALSE(bag.hasAttributeAndIs("ATTR_NAME_STATUS", none));
}

TEST(AttributeSource, ClearRemovesOneOrAll)
{
    AttributeSource bag;
    bag.Receive(Attribute("A", "1"));
    bag.Receive(Attribute("B", "2"));
    EXPECT_TRUE(bag.hasAttribute("A"));
    bag.Clear("A");
    // The name was looked up just before it was cleared, so an answer remembered from that lookup
    // would show here.
    EXPECT_FALSE(bag.hasAttribute("A"));
    EXPECT_EQ("", bag.getValueFor("A"));
    // Clearing a name that is not there changes nothing; B stays the only entry.
    bag.Clear("ABSENT");
    EXPECT_EQ((std::vector<std::string>{"B"}), namesOf(bag));
    bag.Clear();
    EXPECT_FALSE(bag.hasAttribute("B"));
    EXPECT_TRUE(namesOf(bag).empty());
}

TEST(AttributeSource, TwoStateTestsCompareOnlyTheTail)
{
    // The name is 29 characters long. Its values start with ATTR_VALUE_ where it has ATTR_NAME_,
    // one character more, so the tail that decides begins at position 30.
    const std::string name = "ATTR_NAME_IO_BYPASS_SUPPORTED";
    const struct {
        // True and false are not opposites: the last five rows are neither. The tail must match to
        // its end and in case, and a value shorter than the name must be turned down, not read
        // beyond its end.
        const char* value;
        bool isTrue;
        bool isFalse;
    } cases[] = {
        {"ATTR_VALUE_IO_BYPASS_SUPPORTED_TRUE", true, false},
        {"ATTR_VALUE_IO_BYPASS_SUPPORTED_FALSE", false, true},
        // Another stem of the same length still counts: only the tail matters.
        {"ATTR_VALUE_IO_BYPASS_SUPPORTEX_TRUE", true, false},
        {"ATTR_VALUE_IO_BYPASS_SUPPORTED_TRUE_X", false, false},
        {"ATTR_VALUE_IO_BYPASS_SUPPORTED_true", false, false},
        {"ATTR_VALUE_IO_BYPASS_SUPPORTED", false, false}, // exactly name + 1 long
        {"_TRUE", false, false},                          // shorter than the name
        {"", false, false},
    };
    for (const auto& c : cases) {
        AttributeSource bag;
        bag.Receive(Attribute(name, c.value));
        EXPECT_EQ(c.isTrue, bag.hasAttributeAndIsTrue(name)) << c.value;
        EXPECT_EQ(c.isFalse, bag.hasAttributeAndIsFalse(name)) << c.value;
    }
    AttributeSource empty;
    // An absent attribute is neither true nor false as well.
    EXPECT_FALSE(empty.hasAttributeAndIsTrue(name));
    EXPECT_FALSE(empty.hasAttributeAndIsFalse(name));
}

TEST(AttributeSource, PublicValuesAreIndependentTypedCopies)
{
    AttributeSource bag;
    bag.Receive(Attribute("COUNT", static_cast<unsigned short>(3)));
    AttributeValue value = bag.getPublicValueFor("COUNT");
    bag.Receive(Attribute("COUNT", static_cast<unsigned short>(4)));
    // The value was taken before the count became 4, so it still reads 3, and it keeps the type
    // unsigned short, not just the text.
    EXPECT_TRUE(value.holds<unsigned short>());
    EXPECT_EQ(3, value.get<unsigned short>());

    AttributeValue absent = bag.getPublicValueFor("ABSENT");
    // An absent name yields an empty string value, not one that holds nothing, so callers can read
    // it as text.
    EXPECT_TRUE(absent.holds<std::string>());
    EXPECT_EQ("", absent.text());
}

TEST(AttributeSource, CopiesAndMergesAreIndependentOfTheirSource)
{
    AttributeSource source;
    source.Receive(Attribute("A", "1"));
    AttributeSource copy(source);
    AttributeSource assigned;
    assigned.Receive(Attribute("OLD", "x"));
    assigned = source;
    const AttributeSource& itself = assigned;
    // Assigning a bag to itself must leave its content alone; a clear before the copy would lose
    // A, which is read back below.
    assigned = itself;
    source.Receive(Attribute("A", "2"));
    EXPECT_EQ("1", copy.getValueFor("A"));
    EXPECT_EQ("1", assigned.getValueFor("A"));
    EXPECT_FALSE(assigned.hasAttribute("OLD"));

    // A merge goes through the virtual Receive, in the other bag's order,
    // replaces same names and keeps the rest.
    RecordingSource target;
    target.Receive(Attribute("A", "old"));
    target.Receive(Attribute("KEEP", "k"));
    // Forgets the two calls that filled the target, so that the record shows just what the merge
    // pushes.
    target.received.clear();
    source.Receive(Attribute("B", "3"));
    target.Receive(source);
    // KEEP is not in the record: the merge passes on the source's names and does not touch the
    // others.
    EXPECT_EQ((std::vector<std::string>{"A", "B"}), target.received);
    EXPECT_EQ("2", target.getValueFor("A"));
    EXPECT_EQ("k", target.getValueFor("KEEP"));
}

// An attribute handed over (received or published as a temporary) still
// passes through an override of Receive, and lands whole.
TEST(AttributeSource, HandedOverAttributesPassThroughAnOverride)
{
    // Forty characters, so a text cut short or lost in the handover would be noticed.
    const std::string longText(40, 'v');
    RecordingSource bag;
    bag.Receive(Attribute("ATTR_NAME_SECOND_OF_THE_NAMES", "2"));
    Core::AttributePublisher::Publish(bag, Attribute("ATTR_NAME_FIRST_OF_THE_NAMES", AttributeValue(longText)), false);
    // An empty text that is not forced is dropped before Receive is called, so this name is in
    // neither list below.
    Core::AttributePublisher::Publish(bag, Attribute("ATTR_NAME_EMPTY_ONE", ""), false);
    bag.Receive(Attribute("ATTR_NAME_SECOND_OF_THE_NAMES", "again"));
    // The recorded names follow the calls, with the second name twice; the bag's own list is
    // sorted and has it once.
    EXPECT_EQ((std::vector<std::string>{"ATTR_NAME_SECOND_OF_THE_NAMES", "ATTR_NAME_FIRST_OF_THE_NAMES",
                                        "ATTR_NAME_SECOND_OF_THE_NAMES"}),
              bag.received);
    EXPECT_EQ((std::vector<std::string>{"ATTR_NAME_FIRST_OF_THE_NAMES", "ATTR_NAME_SECOND_OF_THE_NAMES"}),
              namesOf(bag));
    EXPECT_EQ(longText, bag.getValueFor("ATTR_NAME_FIRST_OF_THE_NAMES"));
    EXPECT_EQ("again", bag.getValueFor("ATTR_NAME_SECOND_OF_THE_NAMES"));

    // An override that hands the attribute to another bag as well: that bag
    // gets a copy, this one the attribute itself.
    struct Forwarding : AttributeSource {
        using AttributeSource::Receive;
        void Receive(const Attribute& attribute) override
        {
            // The other bag is served first, while the attribute is sure to be whole; the base
            // call after it is the one that may take the content.
            other.Receive(attribute);
            AttributeSource::Receive(attribute);
        }
        AttributeSource other;
    } forwarding;
    forwarding.Receive(Attribute("ATTR_NAME_FORWARDED_NAME", AttributeValue(longText)));
    EXPECT_EQ(longText, forwarding.getValueFor("ATTR_NAME_FORWARDED_NAME"));
    EXPECT_EQ(longText, forwarding.other.getValueFor("ATTR_NAME_FORWARDED_NAME"));

    // An attribute kept by the caller is copied, never taken.
    const Attribute kept("ATTR_NAME_KEPT_BY_THE_CALLER", AttributeValue(longText));
    AttributeSource plain;
    plain.Receive(kept);
    Core::AttributePublisher::Publish(plain, kept, false);
    // Both Receive and Publish were given this attribute by name, not as a temporary, so its text
    // and its name must be intact after the two calls.
    EXPECT_EQ(longText, kept.second.text());
    EXPECT_EQ("ATTR_NAME_KEPT_BY_THE_CALLER", kept.first);
    EXPECT_EQ(longText, plain.getValueFor("ATTR_NAME_KEPT_BY_THE_CALLER"));
}

TEST(AttributePublisher, EmptyTextIsDroppedUnlessForced)
{
    AttributeSource bag;
    bag.Receive(Attribute("NAME", "earlier"));
    Core::AttributePublisher::Publish(bag, Attribute("NAME", ""), false);
    // The dropped publication does not clear the attribute either; the earlier value stays.
    EXPECT_EQ("earlier", bag.getValueFor("NAME"));
    // An empty map reads as empty text too, so it is dropped in the same way.
    Core::AttributePublisher::Publish(bag, Attribute("MAP", Common::map<std::string, AttributeValue>()), false);
    EXPECT_FALSE(bag.hasAttribute("MAP"));

    Core::AttributePublisher::Publish(bag, Attribute("NAME", "later"), false);
    EXPECT_EQ("later", bag.getValueFor("NAME"));
    // The last argument forces the empty text through, and it replaces the value already there.
    Core::AttributePublisher::Publish(bag, Attribute("NAME", ""), true);
    EXPECT_TRUE(bag.hasAttributeAndIs("NAME", ""));
}

// Searches remember their answers while the tree's revision stands still:
// every change of a device's own bag moves it, a change of any other bag
// (a result, a filter answer, a copy taken of a device's bag) does not.
TEST(AttributeSource, OnlyADevicesOwnBagMovesTheTreeRevision)
{
    // The watch is opened before the first revision is read and closed after the last comparison.
    Core::openDeviceTreeWatch();
    Common::shared_ptr<Core::Device> device = TreeStubs::make<TreeStubs::Drive>(1);
    AttributeSource plain;
    struct Change {
        const char* what;
        // Takes the common base, so the same change can be made to a plain bag and to a device.
        std::function<void(AttributeSource&)> make;
    };
    // The changes build on one another and must stay in order: NAME has to be set before it is
    // cleared alone, and the entries merged and published in between are what the final clear
    // removes.
    const Change changes[] = {
        {"set", [](AttributeSource& bag) { bag.Receive(Attribute("NAME", "value")); }},
        {"replaced", [](AttributeSource& bag) { bag.Receive(Attribute("NAME", "other")); }},
        {"merged", [](AttributeSource& bag) {
             AttributeSource more;
             more.Receive(Attribute("MORE", "1"));
             bag.Receive(more);
         }},
        {"published", [](AttributeSource& bag) {
             Core::AttributePublisher::Publish(bag, Attribute("PUBLISHED", "1"), false);
         }},
        {"one cleared", [](AttributeSource& bag) { bag.Clear(std::string("NAME")); }},
        {"all cleared", [](AttributeSource& bag) { bag.Clear(); }},
    };
    for (const Change& change : changes) {
        // One reading serves both checks: as the plain bag must not move the revision, any
        // difference seen afterwards comes from the device.
        const unsigned long long before = Core::deviceTreeRevision();
        change.make(plain);
        EXPECT_EQ(before, Core::deviceTreeRevision()) << "plain bag " << change.what;
        change.make(*device);
        EXPECT_NE(before, Core::deviceTreeRevision()) << "device bag " << change.what;
    }
    const unsigned long long before = Core::deviceTreeRevision();
    AttributeSource copy;
    // The device's bag is only read here; the bag that changes is a plain one.
    copy = *device;
    EXPECT_EQ(before, Core::deviceTreeRevision()) << "a copy of a device's bag";
    Core::closeDeviceTreeWatch();
}

// A moved bag hands its attributes over and is left empty; a device's own
// bag is copied, never emptied, and a bag moved into a device's place moves
// the tree's revision.
TEST(AttributeSource, MovesEmptyAPlainBagButNeverADevicesBag)
{
    AttributeSource plain;
    plain.Receive(Attribute("A", "1"));
    plain.Receive(Attribute("B", "2"));
    AttributeSource taken(std::move(plain));
    EXPECT_EQ((std::vector<std::string>{"A", "B"}), namesOf(taken));
    EXPECT_TRUE(namesOf(plain).empty());
    // Lookups must agree with the listing after the move, so nothing remembered from before may
    // still answer.
    EXPECT_FALSE(plain.hasAttribute("A"));
    // A bag that was moved from can be filled and read again like a new one.
    plain.Receive(Attribute("C", "3"));
    EXPECT_EQ("3", plain.getValueFor("C"));

    AttributeSource assigned;
    assigned.Receive(Attribute("OLD", "x"));
    // The target drops its old entry and takes over both new ones, and the source is left empty
    // once more.
    assigned = std::move(taken);
    EXPECT_EQ("2", assigned.getValueFor("B"));
    EXPECT_FALSE(assigned.hasAttribute("OLD"));
    EXPECT_TRUE(namesOf(taken).empty());

    Common::shared_ptr<Core::Device> device = TreeStubs::make<TreeStubs::Drive>(1);
    device->Receive(Attribute("KEPT", "1"));
    // The cast names just the bag part of the device. Although it is offered for moving, the
    // device must keep its attribute, so both sides show it afterwards; the move assignment below
    // follows the same rule.
    AttributeSource fromDevice(std::move(static_cast<AttributeSource&>(*device)));
    EXPECT_EQ("1", fromDevice.getValueFor("KEPT"));
    EXPECT_EQ("1", device->getValueFor("KEPT"));
    AttributeSource assignedFromDevice;
    assignedFromDevice = std::move(static_cast<AttributeSource&>(*device));
    EXPECT_EQ("1", assignedFromDevice.getValueFor("KEPT"));
    EXPECT_EQ("1", device->getValueFor("KEPT"));

    Core::openDeviceTreeWatch();
    // Read after the device's earlier changes, so the difference can come only from the assignment
    // that follows.
    const unsigned long long before = Core::deviceTreeRevision();
    // In this direction the bag being replaced belongs to a device, so the assignment counts as a
    // change of the tree.
    static_cast<AttributeSource&>(*device) = std::move(assigned);
    EXPECT_NE(before, Core::deviceTreeRevision());
    EXPECT_EQ("2", device->getValueFor("B"));
    Core::closeDeviceTreeWatch();

    Core::OperationReturn result("ATTR_VALUE_STATUS_SUCCESS");
    result.Receive(Attribute("DETAIL", "d"));
    Core::OperationReturn movedResult(std::move(result));
    // The success status given at construction travels with the move, so the new result still
    // converts to true.
    EXPECT_TRUE(bool(movedResult));
    EXPECT_EQ("d", movedResult.getValueFor("DETAIL"));
    // A result is no device, so its bag is emptied by the move like a plain one.
    EXPECT_FALSE(result.hasAttribute("DETAIL"));
}

} // namespace
