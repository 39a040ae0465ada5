/*
 * Builds a small tree of fake controllers, channels and drives and checks the lists
 * FilterCollection makes of it: the whole tree level by level, one class in tree order or sorted,
 * and what a caller's own filter lets through. The fixture adds objects in an order that differs
 * from the sorted one, so a sort that did nothing would fail. Results are compared as names, which
 * listed() looks up by object address in a map that SetUp fills.
 */
#include "RaidLib/library/FilterCollection.h"
#include "tests/RaidLib/FakeBackEnd.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace RaidLibTest {
namespace {

// The name "ld 2147483647" expected below is this value; it exceeds the IDs used here, so an
// ascending sort puts such objects last.
constexpr uint64_t U = Addr::Unset;
constexpr uint64_t UC = Addr::UnsetChunk;

Addr device(uint64_t channel, uint64_t id) { return Addr(0, U, U, channel, id, UC, U, U); }

// A controller with channel 1 before channel 0, each holding drives in
// falling device order, a tape drive on channel 0, three logical drives and
// two SAS connectors.
class Filtering : public ::testing::Test {
protected:
    void SetUp() override
    {
        controller = root.add({"Adapter"}, Addr(0));
        channel1 = addChannel({"SATAChannel", "Channel"}, 1);
        channel0 = addChannel({"SASChannel", "Channel"}, 0);
        addDevice(channel1, {"HardDrive", "PhysicalDevice"}, "hd 1:5", device(1, 5));
        addDevice(channel1, {"HardDrive", "PhysicalDevice"}, "hd 1:2", device(1, 2));
        addDevice(channel0, {"HardDrive", "PhysicalDevice"}, "hd 0:7", device(0, 7));
        // Its own address carries no channel: its channel object counts.
        addDevice(channel0, {"HardDrive", "PhysicalDevice"}, "hd 0:1", device(U, 1));
        // Device 4 lies between drives 1 and 7 of the same channel, so sorting all physical
        // devices has to mix the classes: hd 0:1, tape 0:4, hd 0:7.
        addDevice(channel0, {"TapeDrive", "PhysicalDevice"}, "tape 0:4", device(0, 4));
        for (uint64_t id : {2ull, static_cast<unsigned long long>(U), 0ull})
            named(controller->add({"BasicLogicalDrive", "LogicalDrive"}, Addr(0, U, id, U, U, UC, U, U)),
                  "ld " + std::to_string(id));
        // Both connectors have the same address, so only sortNumber tells them apart; sorted, -1
        // comes before 0.
        for (int64_t id : {0, -1})
            named(controller->add({"SASConnector"}, Addr(0)), "connector " + std::to_string(id))
                ->sortNumber = id;
    }
    FakeObject* named(FakeObject* object, const std::string& name)
    {
        names[object] = name;
        return object;
    }
    FakeObject* addChannel(std::vector<std::string> classes, uint64_t id)
    {
        return named(controller->add(classes, Addr(0, U, U, id, U, UC, U, U)),
                     classes[0] + " " + std::to_string(id));
    }
    void addDevice(FakeObject* onChannel, std::vector<std::string> classes, const std::string& name,
                   const Addr& addr)
    {
        named(onChannel->add(classes, addr), name)->channel = onChannel;
    }
    std::vector<std::string> listed(const FilterCollection& c)
    {
        std::vector<std::string> out;
        // The count comes before the lookup because operator[] would insert an empty name for an
        // unknown object; such an object shows as "?".
        for (int i = 0; i < c.size(); ++i)
            out.push_back(names.count(c.elementAt(i)) ? names[c.elementAt(i)] : "?");
        return out;
    }

    std::shared_ptr<Log> log = std::make_shared<Log>();
    FakeObject root{{"System"}, Addr(), log};
    FakeObject* controller = nullptr;
    FakeObject* channel0 = nullptr;
    FakeObject* channel1 = nullptr;
    std::map<const RaidObjectInterface*, std::string> names = {{&root, "system"}};
};

TEST_F(Filtering, UnfilteredSetIsInLevelOrder)
{
    // SetUp leaves the controller unnamed, and here it heads the set: the object given to the
    // constructor is an element too.
    names[controller] = "controller";
    FilterCollection all(controller);
    EXPECT_EQ(listed(all),
              (std::vector<std::string>{"controller", "SATAChannel 1", "SASChannel 0", "ld 2",
                                        "ld 2147483647", "ld 0", "connector 0", "connector -1",
                                        "hd 1:5", "hd 1:2", "hd 0:7", "hd 0:1", "tape 0:4"}));
    EXPECT_EQ(all.elementAt(-1), nullptr);
    EXPECT_EQ(all.elementAt(all.size()), nullptr);
}

TEST_F(Filtering, ClassesAreKeptInTreeOrderOrSortedByTheirIds)
{
    struct Case {
        const char* typeName;
        bool sort;
        std::vector<std::string> expected;
    };
    // Sorted drives go by channel and then by device: 0:1, 0:7, 1:2, 1:5. Class names match in
    // exact case, so "harddrive" keeps nothing, and a shared class such as "Channel" brings SAS
    // and SATA channels into one order.
    const Case cases[] = {
        {"HardDrive", false, {"hd 1:5", "hd 1:2", "hd 0:7", "hd 0:1"}},
        {"HardDrive", true, {"hd 0:1", "hd 0:7", "hd 1:2", "hd 1:5"}},
        {"PhysicalDevice", true, {"hd 0:1", "tape 0:4", "hd 0:7", "hd 1:2", "hd 1:5"}},
        {"harddrive", true, {}},
        {"SATAChannel", true, {"SATAChannel 1"}},
        {"SASChannel", true, {"SASChannel 0"}},
        {"Channel", true, {"SASChannel 0", "SATAChannel 1"}},
        {"Channel", false, {"SATAChannel 1", "SASChannel 0"}},
        {"LogicalDrive", true, {"ld 0", "ld 2", "ld 2147483647"}},
        {"SASConnector", true, {"connector -1", "connector 0"}},
    };
    for (const Case& c : cases) {
        FilterCollection set(&root);
        EXPECT_EQ(listed(set.apply(c.typeName, c.sort)), c.expected) << c.typeName << c.sort;
    }
}

TEST_F(Filtering, EachApplyNarrowsWhatIsLeftAndResetBringsAllBack)
{
    FilterCollection set(&root);
    const int everything = set.size();
    EXPECT_EQ(listed(set.apply("PhysicalDevice", false).apply("HardDrive", true)),
              (std::vector<std::string>{"hd 0:1", "hd 0:7", "hd 1:2", "hd 1:5"}));
    EXPECT_EQ(set.resetFilters().size(), everything);
    EXPECT_EQ(set.elementAt(0), &root);

    FakeObject leaf({"BasicLogicalDrive", "LogicalDrive"}, Addr(0), log);
    EXPECT_EQ(FilterCollection(&leaf).size(), 1);
    EXPECT_EQ(FilterCollection(&leaf).apply("LogicalDrive", true).size(), 1);
    EXPECT_EQ(FilterCollection(&leaf).apply("Array", false).size(), 0);
}

TEST_F(Filtering, ACallersFilterIsAppliedAndDeleted)
{
    struct OddDevices : RaidFilter {
        explicit OddDevices(bool& gone) : deleted(gone) {}
        ~OddDevices() override { deleted = true; }
        bool matches(RaidObjectInterface* object) override
        {
            // Objects that are not devices can pass the first test: a channel's device ID is U,
            // 2147483647, which is odd. The class test then drops them. The cast relies on the
            // tree holding only FakeObjects.
            return dynamic_cast<FakeObject*>(object)->address.getDeviceID() % 2 == 1 &&
                   object->isInstanceOf("PhysicalDevice");
        }
        bool& deleted;
    };
    bool deleted = false;
    FilterCollection set(&root);
    EXPECT_EQ(listed(set.apply(new OddDevices(deleted))),
              (std::vector<std::string>{"hd 1:5", "hd 0:7", "hd 0:1"}));
    // The set is still in scope, so the deletion did not wait for its destructor.
    EXPECT_TRUE(deleted);
}

TEST_F(Filtering, ObjectsOfEqualIdsKeepTheirTreeOrderInALongSet)
{
    // Forty logical drives under their own controller, in pairs of one ID
    // and some without one: each pair and the unnumbered ones stay in the
    // order they were added, in a set long enough for the sort to be more
    // than an insertion sort.
    FakeObject system({"System"}, Addr(), log);
    FakeObject* adapter = system.add({"Adapter"}, Addr(1));
    std::vector<std::string> expected;
    for (int i = 0; i < 40; ++i) {
        // i / 2 gives neighbours one ID, falling from 19 to 0: objects 2 and 3 get 18. Every fifth
        // object gets U instead, so some pairs lose a member: 4 has no ID and 5 is alone with 17.
        const uint64_t id = i % 5 == 4 ? U : static_cast<uint64_t>(19 - i / 2);
        const std::string name = "ld " + std::to_string(i);
        named(adapter->add({"BasicLogicalDrive", "LogicalDrive"}, Addr(1, U, id, U, U, UC, U, U)), name);
    }
    // Builds the stable result by hand: IDs rising, and within one ID the order of adding. It
    // starts ld 38, ld 36, ld 37, ld 35, and the eight objects without an ID follow at the end.
    for (uint64_t id = 0; id < 20; ++id)
        for (int i = 0; i < 40; ++i)
            if (i % 5 != 4 && static_cast<uint64_t>(19 - i / 2) == id)
                expected.push_back("ld " + std::to_string(i));
    for (int i = 0; i < 40; ++i)
        if (i % 5 == 4)
            expected.push_back("ld " + std::to_string(i));
    FilterCollection set(&system);
    EXPECT_EQ(listed(set.apply("LogicalDrive", true)), expected);
}

TEST_F(Filtering, ObjectsWithoutSortKeysGoLast)
{
    struct Keyless : RaidObjectInterface {
        bool isInstanceOf(const char* name) const override { return std::string(name) == "Array"; }
        RaidObjectInterface* getChild(int) const override { return nullptr; }
        RaidObjectInterface* getChild(const Addr&, bool) const override { return nullptr; }
    } keyless;
    FakeObject array({"Array"}, Addr(0, 3, U, U, U, UC, U, U), log);
    for (bool keylessFirst : {true, false}) {
        RaidObjectInterface* a = keylessFirst ? static_cast<RaidObjectInterface*>(&keyless) : &array;
        RaidObjectInterface* b = keylessFirst ? static_cast<RaidObjectInterface*>(&array) : &keyless;
        // True means the first argument goes first: (keyless, array) gives false and (array,
        // keyless) gives true.
        EXPECT_EQ(compareArrays(a, b), !keylessFirst);
    }
    EXPECT_FALSE(compareArrays(&keyless, &keyless));
}

} // namespace
} // namespace RaidLibTest
