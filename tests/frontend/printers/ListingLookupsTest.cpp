// The listing's lookups by address while a search memo is open: the same
// node the tree's own search finds, for every kind of address, and the
// texts the listing formats, short and long.
#include "RaidLib/library/FilterCollection.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "frontend/printers/PrintLines.h"
#include "frontend/tree/ObjectsBelow.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <climits>

#include <string>
#include <vector>

namespace {

// A root with two controllers. Controller 0 holds a channel with two
// nodes of one address (the deeper one first in pre-order), a logical
// drive of controller 1 and one of its own; controller 1 holds one of its
// own with the ID of controller 0's, and one without a controller.
class ListingLookups : public testing::Test {
protected:
    // The order of the addChild calls matters, because tests pick nodes by index. Below first, 0
    // is channel, 1 is shallow, 2 is the drive of second and 3 is its own drive; below second, 0
    // is its own drive and 1 the orphan. A node added in between shifts these numbers.
    ListingLookups()
    {
        root.addChild(first);
        root.addChild(second);
        first->getAddr().setAdapterID(0);
        second->getAddr().setAdapterID(1);
        first->addChild(channel);
        channel->getAddr() = device(0, 5);
        // Attached under channel, which comes before shallow, so pre-order runs first, channel,
        // deep, shallow. A search for device (0, 3) therefore ends at deep although shallow lies
        // one level higher.
        channel->addChild(deep);
        deep->getAddr() = device(0, 3);
        first->addChild(shallow);
        shallow->getAddr() = device(0, 3);
        first->addChild(new LogicalDrive(second, 4));
        first->addChild(new LogicalDrive(first, 4));
        second->addChild(new LogicalDrive(second, 4));
        auto* orphan = new LogicalDrive();
        // With no controller passed to the constructor, the address is set by hand: controller 1,
        // ID 6.
        orphan->getAddr() = logical(1, 6);
        second->addChild(orphan);
    }
    // The nodes made with new are freed through root, not one by one, so a node that a test
    // creates must be hung somewhere below root.
    ~ListingLookups() override { root.deleteAllChildren(); }

    // Controller part 0 with channel and device set, the rest unset. Nodes below second get
    // controller part 0 as well, so channel and device alone tell these addresses apart.
    static Addr device(uint64_t channelID, uint64_t deviceID)
    {
        return Addr(0, Addr::Unset, Addr::Unset, channelID, deviceID, Addr::UnsetChunk, Addr::Unset,
                    Addr::Unset);
    }
    static Addr logical(uint64_t controllerID, uint64_t id)
    {
        return Addr(controllerID, Addr::Unset, id, Addr::Unset, Addr::Unset, Addr::UnsetChunk, Addr::Unset,
                    Addr::Unset);
    }

    RaidObject root;
    Adapter* first = new Adapter();
    Adapter* second = new Adapter();
    RaidObject* channel = new RaidObject();
    RaidObject* deep = new RaidObject();
    RaidObject* shallow = new RaidObject();
};

TEST_F(ListingLookups, AnOpenMemoFindsWhatTheTreeFinds)
{
    // Besides nodes that exist, the list asks for device (0, 9) and logical (2, 4), which no node
    // of the fixture was given, so misses are compared as well as hits.
    const std::vector<Addr> asked = {
        device(0, 3),   device(0, 5), device(0, 9), Addr(0), Addr(1), logical(0, 4),
        logical(1, 4),  logical(1, 6), logical(2, 4),
    };
    for (RaidObject* from : {static_cast<RaidObject*>(first), static_cast<RaidObject*>(second), channel}) {
        // The expected answers are collected before the memo opens, so they come from the tree's
        // own search. Each starting node gets a fresh memo, which closes at the end of the loop
        // body.
        std::vector<RaidObject*> expected;
        for (const Addr& addr : asked)
            expected.push_back(from->getObject(addr));
        const Listing::ObjectsBelowMemo searches;
        // The second pass repeats every question under the same memo, so an answer given again
        // must equal the one given first, a miss included.
        for (int pass = 0; pass < 2; ++pass)
            for (size_t i = 0; i < asked.size(); ++i)
                EXPECT_EQ(Listing::objectAt(from, asked[i]), expected[i]) << "address " << i << " pass " << pass;
    }
    EXPECT_EQ(first->getObject(device(0, 3)), deep) << "the first in pre-order";
    // Child 2 of first was built with second, whose ID is 1. It answers to logical (1, 4) although
    // it hangs below controller 0.
    EXPECT_EQ(first->getObject(logical(1, 4)), first->getChild(2)) << "found by its controller";
    EXPECT_EQ(Listing::objectAt(nullptr, Addr(0)), nullptr);
}

TEST_F(ListingLookups, AnOpenMemoFindsWhatTheTreeFindsAmongManyNodes)
{
    // Hundreds of devices on eight channels, every third address taken
    // twice (the later copy one level deeper), and addresses nobody holds.
    for (uint64_t channelID = 0; channelID < 8; ++channelID) {
        RaidObject* bus = new RaidObject();
        // The buses take channels 100 to 107, outside the 0 to 9 asked for below, so a bus never
        // answers a question meant for a device.
        bus->getAddr() = device(100 + channelID, 0);
        second->addChild(bus);
        for (uint64_t deviceID = 0; deviceID < 60; ++deviceID) {
            RaidObject* node = new RaidObject();
            node->getAddr() = device(channelID, deviceID);
            bus->addChild(node);
            // Devices 0, 3, up to 57 get a copy, 20 on each channel. The copy is a child of the
            // node it repeats, so pre-order meets the outer node first.
            if (deviceID % 3 == 0) {
                RaidObject* copy = new RaidObject();
                copy->getAddr() = device(channelID, deviceID);
                node->addChild(copy);
            }
        }
    }
    std::vector<Addr> asked;
    // 640 addresses are asked. Channels 0 to 7 with devices 0 to 59 make 480 that exist; channels
    // 8 and 9 and devices 60 to 63 make 160 misses.
    for (uint64_t channelID = 0; channelID < 10; ++channelID)
        for (uint64_t deviceID = 0; deviceID < 64; ++deviceID)
            asked.push_back(device(channelID, deviceID));
    std::vector<RaidObject*> expected;
    for (const Addr& addr : asked)
        expected.push_back(root.getObject(addr));
    const Listing::ObjectsBelowMemo searches;
    for (size_t i = 0; i < asked.size(); ++i)
        EXPECT_EQ(Listing::objectAt(&root, asked[i]), expected[i]) << "address " << i;
}

TEST_F(ListingLookups, WithoutAMemoEveryQuestionWalksTheTree)
{
    EXPECT_EQ(Listing::objectAt(first, device(0, 3)), deep);
    // Readdressing deep between two questions shows that no earlier answer is kept: (0, 3) now
    // falls to shallow, and deep is found under (0, 8).
    deep->getAddr() = device(0, 8);
    EXPECT_EQ(Listing::objectAt(first, device(0, 3)), shallow);
    EXPECT_EQ(Listing::objectAt(first, device(0, 8)), deep);
}

TEST_F(ListingLookups, AnOpenMemoNarrowsEachClassOnItsOwn)
{
    // One search narrowed to two classes, from two roots and in both orders.
    auto narrowed = [&](RaidObject* from, bool sort) {
        // Drives and controllers go into one list of base pointers, drives first, so a single
        // comparison covers the content and the order of both classes.
        std::vector<RaidObject*> both;
        for (LogicalDrive* drive : Listing::below<LogicalDrive>(from, "RaidObject", sort))
            both.push_back(drive);
        for (Adapter* controller : Listing::below<Adapter>(from, "RaidObject", sort))
            both.push_back(controller);
        return both;
    };
    const std::vector<RaidObject*> fromRoot = narrowed(&root, false);
    const std::vector<RaidObject*> fromFirst = narrowed(first, true);
    EXPECT_EQ(fromRoot.size(), 6u) << "four logical drives and two controllers";
    EXPECT_EQ(fromFirst.size(), 3u) << "its two logical drives and the controller itself";
    const Listing::ObjectsBelowMemo searches;
    // Root and sort flag alternate within a pass, so answers stored under one root or class and
    // handed out for another would change a list.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(narrowed(&root, false), fromRoot) << pass;
        EXPECT_EQ(narrowed(first, true), fromFirst) << pass;
    }
}

TEST_F(ListingLookups, AClassBelowANodeIsListedInLevelOrderFromTheNodeItself)
{
    // Level order: every node of a depth before any deeper one.
    RaidObject* drives[] = {first->getChild(2), first->getChild(3), second->getChild(0), second->getChild(1)};
    // Depth by depth: root, its two controllers, their six children, then deep. Here deep comes
    // last, while the pre-order address search meets it before shallow.
    const std::vector<RaidObject*> all = {&root, first, second, channel, shallow, drives[0],
                                          drives[1], drives[2], drives[3], deep};
    EXPECT_EQ(Listing::objectsBelow(&root, "RaidObject", false), all);
    for (RaidObject* from : {&root, static_cast<RaidObject*>(first), channel, deep})
        for (const char* type : {"RaidObject", "LogicalDrive", "Adapter", "NoSuchClass"}) {
            // FilterCollection serves as the reference. It is given the same start node, class
            // name and flag as objectsBelow, also for a name that no class bears.
            FilterCollection collection(from);
            collection.apply(type, false);
            std::vector<RaidObject*> expected;
            for (int i = 0; i < collection.size(); ++i)
                expected.push_back(dynamic_cast<RaidObject*>(collection.elementAt(i)));
            EXPECT_EQ(Listing::objectsBelow(from, type, false), expected) << type;
        }
    EXPECT_TRUE(Listing::objectsBelow(nullptr, "RaidObject", false).empty());
}

TEST(ListingFormat, TextsOfAnyLength)
{
    // 255 characters and their NUL fill 256 bytes exactly, so the lengths from 254 to 257 lie on
    // both sides of that size. The appended "-42" moves each text three characters further.
    for (size_t length : {0u, 1u, 254u, 255u, 256u, 257u, 1000u}) {
        const std::string text(length, 'x');
        EXPECT_EQ(Listing::format("%s", text.c_str()), text) << length;
        EXPECT_EQ(Listing::format("%s-%d", text.c_str(), 42), text + "-42") << length;
    }
}

TEST(ListingFormat, DecimalsAreWrittenAsThePrintFormsWriteThem)
{
    // 4294967295 would come out as -1 if it were taken for a signed 32-bit number.
    for (unsigned value : {0u, 7u, 1048576u, 4294967295u}) {
        EXPECT_EQ(Listing::decimal(value), Listing::format("%u", value));
        EXPECT_EQ(Listing::decimal(value, " MB"), Listing::format("%u MB", value));
    }
    // LONG_MIN has no positive counterpart in a long, so a conversion that simply negates its
    // input would overflow. The "at:" prefix shows that the digits are appended and the text
    // before them stays.
    for (long value : {0L, -1L, 255L, LONG_MAX, LONG_MIN}) {
        std::string text = "at:";
        Listing::appendDecimal(text, value);
        EXPECT_EQ(text, Listing::format("at:%ld", value));
    }
}

// The conversions written without the C library (%d, %u, %ld, %s, %%) give
// its texts; any other form goes to it.
TEST(ListingFormat, PlainConversionsWriteWhatSnprintfWrites)
{
    char expected[128];
    std::snprintf(expected, sizeof expected, "%d,%d(%d:%d)", 0, -1, INT_MAX, INT_MIN);
    EXPECT_EQ(expected, Listing::format("%d,%d(%d:%d)", 0, -1, INT_MAX, INT_MIN));
    std::snprintf(expected, sizeof expected, "%u MB, %ld s", 4294967295u, LONG_MIN);
    EXPECT_EQ(expected, Listing::format("%u MB, %ld s", 4294967295u, LONG_MIN));
    std::snprintf(expected, sizeof expected, "%s: %s %d%%\n", "Label", "", 100);
    EXPECT_EQ(expected, Listing::format("%s: %s %d%%\n", "Label", "", 100));
    // Padding, hexadecimal and %lu are outside the plain set; the text is "0a|   42|7|".
    std::snprintf(expected, sizeof expected, "%02x|%5d|%lu|", 10, 42, 7ul);
    EXPECT_EQ(expected, Listing::format("%02x|%5d|%lu|", 10, 42, 7ul));
    // The expected text is written out because a null pointer for %s is undefined in the C
    // library. The volatile keeps the compiler from treating the argument as a known null.
    const char* volatile none = nullptr;
    EXPECT_EQ("[(null)]", Listing::format("[%s]", none));
    EXPECT_EQ("", Listing::format("%s", ""));
}

} // namespace
