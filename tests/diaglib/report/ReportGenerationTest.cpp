// The report generation walk: the new root and its header entries, the
// controllers of the id list re-enumerated, counted and handed on, the
// progress told on the way, and the id list compared item by item.
#include "diaglib/SDLCalls.h"
#include "diaglib/SDLGlobals.h"
#include "diaglib/present/CKWTPresenter.h"
#include "diaglib/report/CReportGenerator.h"
#include "diaglib/report/ControllerIdList.h"
#include "diaglib/report/Property.h"
#include "tests/diaglib/AttributeDevice.h"
#include "tests/diaglib/LibraryMachine.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace KVXSDL_PRIVATE;
using DiagLibTest::deviceWith;
using Device = Common::shared_ptr<Core::Device>;

// One reporter call, kept field for field in the parameter order of ProgressReportingCallback. The
// brace initialisation in RecordingReporter fills it by position, and the ints are interchangeable
// to the compiler, so moving a field here without moving the matching argument would swap values
// silently.
struct Progress {
    int controllerCount;
    int controllerDevicesDone;
    int controllerDeviceTotal;
    std::string controllerName;
    int reportDevicesDone;
    int reportDeviceTotal;
    std::string progressText;
};

// Keeps the arguments of each progress call for later checks and answers with a value the test
// chooses before the run. A test reads the calls only after GenerateReport has returned.
class RecordingReporter : public KWTStateReporter {
public:
    bool ProgressReportingCallback(int controllerCount, int controllerDevicesDone, int controllerDeviceTotal,
                                   std::string controllerName, int reportDevicesDone, int reportDeviceTotal,
                                   std::string progressText) override
    {
        calls.push_back({controllerCount, controllerDevicesDone, controllerDeviceTotal, controllerName,
                         reportDevicesDone, reportDeviceTotal, progressText});
        return answer;
    }
    std::vector<Progress> calls;
    // True lets the generation go on. False makes GenerateReport end with false, as
    // AReporterThatSaysStopEndsTheGenerationFalse shows.
    bool answer = true;
};

// The devices the walk handed on, by unique id ("root" for the root).
struct HandedOn {
    std::vector<std::string> ids;
    // The returned closure holds a pointer to this object, so the HandedOn must stay alive and in
    // place for as long as the generator may call the step. Tests that run the generator several
    // times set a new step before each run.
    CReportGenerator::DeviceStep step()
    {
        return [this](CReportGenerator&, Device device, PropertyPtr parent, bool, bool) {
            ids.push_back(device->getValueFor("ATTR_NAME_UNIQUE_ID"));
            // An empty name fetches the current root without replacing it, so this compares with
            // the tree of the running generation.
            EXPECT_EQ(PropertyFactory::pRoot("").get(), parent.get());
            return true;
        };
    }
};

// Reads the id and value of each child of the current report root, in order. It expects
// MetaProperty nodes and nothing else, which holds because the steps used in these tests add no
// nodes of their own.
std::vector<std::pair<std::string, std::string>> headerEntries()
{
    std::vector<std::pair<std::string, std::string>> entries;
    PropertyPtr root = PropertyFactory::pRoot("");
    for (auto it = root->beginChild(); it != root->endChild(); ++it) {
        EXPECT_EQ("MetaProperty", (*it)->name());
        entries.emplace_back((*it)->getAttribute("id"), (*it)->getAttribute("value"));
    }
    return entries;
}

TEST(ControllerIdList, WholeItemsOnly)
{
    // The list is split at commas and an id must equal a whole item: "12" does not hold "1", while
    // "3,1" does. An empty id is not held even where the list has an empty item, as in "1,,2", and
    // blanks are not trimmed, so "A1 " does not hold "A1".
    struct Case {
        std::string list;
        std::string id;
        bool held;
    };
    const std::vector<Case> cases = {
        {"12", "12", true}, {"12", "1", false}, {"1,12", "12", true}, {"3,1", "1", true},
        {"12,3", "2", false}, {"12", "", false}, {",", "", false}, {"1,,2", "", false},
        {"", "1", false},     {"A1 ", "A1", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.held, ControllerIdListHolds(c.list, c.id)) << "'" << c.list << "' '" << c.id << "'";
}

// A root that answers its own pointer, as the framework's root does.
class RootDevice : public DiagLibTest::AttributeDevice, public Common::enable_shared_from_this<RootDevice> {
public:
    // The first call on a fresh object finds no owner and creates the first shared pointer from
    // the raw one. Later calls must go through shared_from_this and share that count, because a
    // second pointer made from the raw address would delete the object twice.
    Common::shared_ptr<Core::Device> getDevicePtr() const override
    {
        // The method is const, but the handle has to point to a non-const device, so the constness
        // is dropped before shared_from_this is asked.
        RootDevice* self = const_cast<RootDevice*>(this);
        Common::shared_ptr<RootDevice> handle = self->shared_from_this();
        if (!handle)
            return Common::shared_ptr<Core::Device>(self);
        return handle;
    }
};

// A hand-made tree below the library's root: controllers "1", "12" and one
// without an id, each with an array and two drives, and a controller below
// controller "1".
class ReportWalkTree : public testing::Test {
protected:
    // Starts from fresh globals, builds the whole tree and then publishes it as the library's
    // root. The order in which the controllers are received matters: the walk meets "1" before
    // "12", and the expected hand-on order depends on it.
    void SetUp() override
    {
        SDLGlobals = _SDLGlobals();
        // This first getDevicePtr call makes the owner of the new object, so no plain shared
        // pointer may be built around it beforehand.
        root = (new RootDevice())->getDevicePtr();
        root->Receive(Core::Attribute("ATTR_NAME_TYPE", Core::AttributeValue(std::string("ATTR_VALUE_TYPE_MOD_ROOT"))));
        root->Receive(Core::Attribute("ATTR_NAME_UNIQUE_ID", Core::AttributeValue(std::string("root"))));
        for (const std::string id : {"1", "12", ""}) {
            std::map<std::string, std::string> attributes = {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"}};
            // The third controller gets no id attribute at all, rather than an empty one. It can
            // be reached with an empty list only.
            if (!id.empty())
                attributes["ATTR_NAME_UNIQUE_ID"] = id;
            Device controller = deviceWith(attributes);
            root->receive(controller);
            // The array is received before the port so that it is the controller's first child.
            // The count test fetches it through beginChild().
            Device array = deviceWith({{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY"}});
            controller->receive(array);
            for (int n = 0; n < 2; ++n)
                array->receive(deviceWith({{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_PHYSICAL_DRIVE"}}));
            // A port: not a reported type.
            controller->receive(deviceWith({{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_PORT"}}));
            controllers[id] = controller;
        }
        // Goes in after the loop, so it is the last child of controller "1" and raises the count
        // of that controller from 4 to 5.
        controllers["1"]->receive(deviceWith({{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"},
                                              {"ATTR_NAME_UNIQUE_ID", "inner"}}));
        SDLGlobals.m_pRoot = root;
    }
    // Replaces the globals again so that the tree does not stay published as the root for the next
    // test.
    void TearDown() override { SDLGlobals = _SDLGlobals(); }

    Device root;
    std::map<std::string, Device> controllers;
    CReportGenerator generator;
};

// The list is applied to the controllers directly below the root. With "" all three count, 4 + 4 +
// 4, plus 1 for the inner one, giving 13; the root and the ports add nothing. "1,12" gives 5 + 4 =
// 9. "inner" gives 0, since the inner controller is reached only through controller "1", which
// that list leaves out.
TEST_F(ReportWalkTree, DeviceCountFollowsTheWholeItemsOfTheList)
{
    struct Case {
        std::string ids;
        int count;
    };
    // Each top-level controller counts 4 (itself, the array, two drives);
    // the inner controller counts 1 without looking at the list.
    const std::vector<Case> cases = {
        {"", 13}, {"1", 5}, {"12", 4}, {"1,12", 9}, {"2", 0}, {"inner", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.count, generator.DeviceCount(root, c.ids)) << "'" << c.ids << "'";
    // The list also applies when the count starts at a top-level controller: "12" is not in "1",
    // so its whole subtree is skipped.
    EXPECT_EQ(0, generator.DeviceCount(controllers["12"], "1"));
    // Starting below the controller, the list plays no part: the array and its two drives count 3
    // although their controller "12" is not listed.
    EXPECT_EQ(3, generator.DeviceCount(*controllers["12"]->beginChild(), "1"));
    // A device without a type counts nothing, even with an empty list.
    EXPECT_EQ(0, generator.DeviceCount(deviceWith({}), ""));
}

// Listed controllers are handed on in tree order, not list order, so "12,1" gives "1" and then
// "12". An empty list hands on the root once instead of each controller, and a list that matches
// nothing hands on nothing but still ends with true.
TEST_F(ReportWalkTree, OnlyTheListedControllersAreHandedOn)
{
    struct Case {
        std::string ids;
        std::vector<std::string> handed;
    };
    const std::vector<Case> cases = {
        {"12", {"12"}}, {"1", {"1"}}, {"12,1", {"1", "12"}}, {"2", {}}, {"", {"root"}},
    };
    for (const Case& c : cases) {
        HandedOn handed;
        generator.processDevice = handed.step();
        // The generator accepts a null reporter and then runs without telling progress.
        EXPECT_TRUE(generator.GenerateReport(nullptr, c.ids, false, false));
        EXPECT_EQ(c.handed, handed.ids) << "'" << c.ids << "'";
    }
}

TEST_F(ReportWalkTree, TheHeaderEntriesComeFirstInTheirOrder)
{
    // The version entry is made from this attribute of the root. Without it the header has three
    // entries, as the other tests expect.
    root->Receive(Core::Attribute("ATTR_NAME_TORNVEX_VERSION", Core::AttributeValue(std::string("3.1"))));
    generator.GenerateReport(nullptr, "", false, false);
    const auto entries = headerEntries();
    ASSERT_EQ(4u, entries.size());
    // getAttribute gives an empty string for an attribute that is not there, so a first entry
    // without id and value reads as a pair of empty strings.
    EXPECT_EQ(std::make_pair(std::string(), std::string()), entries[0]);
    EXPECT_EQ(std::make_pair(std::string("Diagnostic Module Version"), std::string("8.4.12.5")), entries[1]);
    EXPECT_EQ(std::make_pair(std::string("TORNVEX Version"), std::string("3.1")), entries[2]);
    EXPECT_EQ("Time Generated", entries[3].first);
    // The time differs from run to run, so only its presence is checked.
    EXPECT_FALSE(entries[3].second.empty());
    EXPECT_EQ("KWTReport", PropertyFactory::pRoot("")->name());
    EXPECT_EQ("", (*PropertyFactory::pRoot("")->beginChild())->getAttribute("marketingName"));

    // The last argument selects the name of the new root: false gives "KWTReport", true
    // "WendleWearGaugeReport".
    generator.GenerateReport(nullptr, "", false, true);
    EXPECT_EQ("WendleWearGaugeReport", PropertyFactory::pRoot("")->name());
}

// The header is still complete when the reporter refuses: its three entries are in the tree
// although the result is false.
TEST_F(ReportWalkTree, AReporterThatSaysStopEndsTheGenerationFalse)
{
    RecordingReporter reporter;
    reporter.answer = false;
    HandedOn handed;
    generator.processDevice = handed.step();
    EXPECT_FALSE(generator.GenerateReport(&reporter, "", false, false));
    EXPECT_EQ(3u, headerEntries().size());
    EXPECT_FALSE(reporter.calls.empty());
}

TEST(ReportWalk, WithoutALibraryRootOnlyTheHeaderIsMade)
{
    // This test has no fixture, so it clears the globals itself; a root left by another test would
    // change both the number of calls and the totals.
    SDLGlobals = _SDLGlobals();
    RecordingReporter reporter;
    CReportGenerator generator;
    EXPECT_TRUE(generator.GenerateReport(&reporter, "", false, false));
    EXPECT_EQ(3u, headerEntries().size());
    // Initial, before re-enumeration, after counting, final.
    ASSERT_EQ(4u, reporter.calls.size());
    for (const Progress& p : reporter.calls) {
        EXPECT_EQ(0, p.controllerCount);
        EXPECT_EQ(0, p.reportDeviceTotal);
    }
}

// The comparator tells whether the first device may stay in front of the second; false makes the
// sort exchange them. Equal elements should therefore answer true, unlike with std::sort, whose
// comparator must answer false for them.
TEST(ReportWalk, ListsAreSortedByExchangingTheirValues)
{
    Device a = deviceWith({{"ATTR_NAME_UNIQUE_ID", "A"}});
    Device b = deviceWith({{"ATTR_NAME_UNIQUE_ID", "B"}});
    Device c = deviceWith({{"ATTR_NAME_UNIQUE_ID", "C"}});
    auto ids = [](const Common::list<Device>& list) {
        std::string text;
        for (const Device& d : list)
            text += d->getValueFor("ATTR_NAME_UNIQUE_ID");
        return text;
    };
    Common::list<Device> pair;
    pair.push_back(a);
    pair.push_back(b);
    // For A before B the answer is false, so they are exchanged; B before A answers true and
    // stays, which gives "BA".
    Common::sort(pair.begin(), pair.end(), [](Device first, const Device& second) {
        return !(first->getValueFor("ATTR_NAME_UNIQUE_ID") == "A" && second->getValueFor("ATTR_NAME_UNIQUE_ID") == "B");
    });
    EXPECT_EQ("BA", ids(pair));

    Common::list<Device> three;
    for (const Device& d : {c, a, b})
        three.push_back(d);
    // A comparator that accepts each pair leaves the list as it was filled, "CAB".
    Common::sort(three.begin(), three.end(), [](Device, const Device&) { return true; });
    EXPECT_EQ("CAB", ids(three));
    Common::sort(three.begin(), three.end(), [](Device first, const Device& second) {
        return first->getValueFor("ATTR_NAME_UNIQUE_ID") <= second->getValueFor("ATTR_NAME_UNIQUE_ID");
    });
    EXPECT_EQ("ABC", ids(three));

    // Swapping exchanges what the two handles point to. The handles a and b keep their devices and
    // serve as the reference.
    Device x = a;
    Device y = b;
    Common::swap(x, y);
    EXPECT_EQ(b.get(), x.get());
    EXPECT_EQ(a.get(), y.get());
}

// Two simulated controllers behind the started library.
class ReportWalkMachine : public DiagLibTest::LibraryMachine {
protected:
    // Builds and starts the machine and must run first in each test, because ids is empty until
    // then. It returns void since the ASSERT macros of Google Test need a void function.
    void startTwo()
    {
        build({DiagLibTest::frameworkController("Stellix A1", "PSIM0A1000"),
               DiagLibTest::frameworkController("Stellix A2", "PSIM0A2000")});
        ASSERT_TRUE(KVXSDL::SDLInitialize(false, false, true, nullptr));
        Common::vector<std::string> listed = KVXSDL::SDLEnumerateDiagDevices("SDLClassAllDevices");
        // Kept in enumeration order. The one-controller test relies on ids[0] naming the
        // controller that requestsTo(0) looks at.
        ids.assign(listed.begin(), listed.end());
        ASSERT_EQ(2u, ids.size());
    }
    // A running total since the machine was built. Tests compare the values before and after a
    // report to see whether a controller was spoken to.
    std::size_t requestsTo(std::size_t index) const { return machine.frameworkControllers[index]->requests().size(); }

    std::vector<std::string> ids;
    CReportGenerator generator;
};

TEST_F(ReportWalkMachine, AReportOfEveryControllerCountsBothAndHandsOnTheRoot)
{
    startTwo();
    RecordingReporter reporter;
    HandedOn handed;
    // Besides checking what is handed on, this step reports progress through the generator it is
    // given, so its result is the reporter's answer and the reporter gets a further call.
    generator.processDevice = [&](CReportGenerator& g, Device device, PropertyPtr parent, bool, bool) {
        EXPECT_EQ(SDLGlobals.m_pRoot.get(), device.get());
        EXPECT_EQ(PropertyFactory::pRoot("").get(), parent.get());
        return g.reportProgress();
    };
    // The walk's cache clear on the root leaves the cache on (and empty)
    // even when it was off: off once, then on.
    SetCommandCacheState(false);
    EXPECT_TRUE(generator.GenerateReport(&reporter, "", false, false));
    EXPECT_TRUE(GetCommandCacheState());
    EXPECT_TRUE(GetDefaultCacheFlag());

    const auto entries = headerEntries();
    ASSERT_EQ(3u, entries.size());
    EXPECT_EQ("", entries[0].first);
    EXPECT_EQ("Diagnostic Module Version", entries[1].first);
    EXPECT_EQ("8.4.12.5", entries[1].second);
    EXPECT_EQ("Time Generated", entries[2].first);

    // Counted at every walking pass of the re-enumeration that meets them.
    EXPECT_GE(generator.controllerCount, 2);
    // Counting again after the run must give the total the generator stored, so the tree may not
    // change between its count and the end of the report.
    const int total = generator.DeviceCount(SDLGlobals.m_pRoot, "");
    EXPECT_GE(total, 2);
    EXPECT_EQ(total, generator.reportDeviceTotal);
    // More than the four calls that a run without a root makes, since here controllers are met and
    // the step reports as well.
    ASSERT_GE(reporter.calls.size(), 6u);
    const Progress& first = reporter.calls.front();
    EXPECT_EQ(0, first.controllerCount);
    EXPECT_EQ(0, first.reportDeviceTotal);
    EXPECT_EQ("", first.controllerName);
    // The controllers met during the re-enumeration are named and counted.
    bool named = false;
    for (const Progress& p : reporter.calls)
        named = named || (p.controllerCount >= 1 && !p.controllerName.empty());
    EXPECT_TRUE(named);
    // The last call carries the final figures, the same ones the generator still holds after the
    // run.
    EXPECT_EQ(generator.controllerCount, reporter.calls.back().controllerCount);
    EXPECT_EQ(total, reporter.calls.back().reportDeviceTotal);
}

TEST_F(ReportWalkMachine, AOneControllerListReEnumeratesAndHandsOnThatControllerOnly)
{
    startTwo();
    HandedOn handed;
    RecordingReporter reporter;
    generator.processDevice = handed.step();
    // Taken after startTwo, so the requests of the library's start are not counted as requests of
    // the report.
    const std::size_t otherBefore = requestsTo(1);
    const std::size_t ownBefore = requestsTo(0);
    EXPECT_TRUE(generator.GenerateReport(&reporter, ids[0], false, false));
    EXPECT_EQ(std::vector<std::string>{ids[0]}, handed.ids);
    // The controller that is not listed gets no request at all, while the listed one gets new
    // ones.
    EXPECT_EQ(otherBefore, requestsTo(1));
    EXPECT_GT(requestsTo(0), ownBefore);
    EXPECT_GE(generator.controllerCount, 1);
    const std::string name = CKWTPresenter::marketingName(SDLGlobals.m_diagDevices[ids[0]]);
    // With an empty name the check in the loop below would pass without proving anything.
    ASSERT_FALSE(name.empty());
    // The name is empty in calls made before a controller is met; after that it may only be that
    // of the listed one.
    for (const Progress& p : reporter.calls)
        EXPECT_TRUE(p.controllerName.empty() || p.controllerName == name) << p.controllerName;
    EXPECT_EQ(name, generator.controllerName);
    EXPECT_EQ(generator.DeviceCount(SDLGlobals.m_pRoot, ids[0]), generator.reportDeviceTotal);
    // The total covers the listed controller alone, so it has to stay below the count of the whole
    // tree.
    EXPECT_LT(generator.reportDeviceTotal, generator.DeviceCount(SDLGlobals.m_pRoot, ""));
}

} // namespace
