// Finding devices up and down the tree by attributes, operations, filters
// and associations, with and without the devices marked deleted.
#include <gtest/gtest.h>

#include "core/capabilities/Capability.h"
#include "core/devicemodel/DeviceAssociation.h"
#include "core/search/DeviceFinder.h"
#include "core/memo/DeviceSearchMemo.h"
#include "core/devicemodel/ModRoot.h"
#include "tests/core/TreeStubs.h"

namespace {

using Common::shared_ptr;
using Core::Attribute;
using Core::DeletedDeviceFinder;
using Core::Device;
using Core::DeviceFinder;
using Core::DeviceList;
using TreeStubs::Controller;
using TreeStubs::Drive;
using TreeStubs::idsOf;
using TreeStubs::make;
namespace DeviceNames = Interface::KAVUMod::Device;
namespace Names = TreeStubs::Names;

Attribute typeIs(const char* type)
{
    return Attribute(DeviceNames::ATTR_NAME_TYPE, type);
}

// root
//   SC:1: SD:1 (with SD:11 below it), SD:2
//   SC:2: SD:3
class DeviceFinderTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = (new Schema::ModRoot())->getDevicePtr();
        root->receive(controller1);
        root->receive(controller2);
        controller1->receive(drive1);
        controller1->receive(drive2);
        drive1->receive(drive11);
        controller2->receive(drive3);
    }

    shared_ptr<Device> root;
    shared_ptr<Device> controller1 = make<Controller>(1);
    shared_ptr<Device> controller2 = make<Controller>(2);
    shared_ptr<Device> drive1 = make<Drive>(1);
    shared_ptr<Device> drive2 = make<Drive>(2);
    shared_ptr<Device> drive3 = make<Drive>(3);
    shared_ptr<Device> drive11 = make<Drive>(11);
};

TEST_F(DeviceFinderTree, DownWalksDepthFirstParentsBeforeChildren)
{
    DeviceFinder finder(root);
    finder.AddAttribute(typeIs(Names::ATTR_VALUE_TYPE_STUB_DRIVE));
    EXPECT_EQ(drive1.get(), finder.find(DeviceFinder::DOWN).get());
    DeviceList all;
    finder.find(all, DeviceFinder::DOWN);
    EXPECT_EQ(std::vector<std::string>({"SD:1", "SD:11", "SD:2", "SD:3"}), idsOf(all));
    // A second search appends again.
    finder.find(all, DeviceFinder::DOWN);
    EXPECT_EQ(8u, all.size());
}

TEST_F(DeviceFinderTree, UpEndsAtTheRoot)
{
    DeviceFinder fromDrive(drive11);
    fromDrive.AddAttribute(typeIs(Interface::KAVUMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT));
    EXPECT_EQ(root.get(), fromDrive.find(DeviceFinder::UP).get());
    DeviceFinder fromRoot(root);
    fromRoot.AddAttribute(typeIs(Interface::KAVUMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT));
    EXPECT_EQ(root.get(), fromRoot.find(DeviceFinder::UP).get());

    DeviceFinder controllers(drive11);
    controllers.AddAttribute(typeIs(Names::ATTR_VALUE_TYPE_STUB_CONTROLLER));
    DeviceList found;
    controllers.find(found, DeviceFinder::UP);
    EXPECT_EQ(std::vector<std::string>({"SC:1"}), idsOf(found));
}

TEST_F(DeviceFinderTree, WithoutCriteriaEveryDeviceMatches)
{
    DeviceFinder finder(drive1);
    EXPECT_EQ(drive1.get(), finder.find(DeviceFinder::UP).get());
    DeviceList down;
    DeviceFinder(controller1).find(down, DeviceFinder::DOWN);
    EXPECT_EQ(std::vector<std::string>({"SC:1", "SD:1", "SD:11", "SD:2"}), idsOf(down));
    // Any other direction looks at the start device only.
    DeviceList only;
    DeviceFinder(controller1).find(only, static_cast<DeviceFinder::EnDirection>(0));
    EXPECT_EQ(std::vector<std::string>({"SC:1"}), idsOf(only));
    EXPECT_FALSE(DeviceFinder(shared_ptr<Device>()).find(DeviceFinder::DOWN));
}

TEST_F(DeviceFinderTree, AttributeCriteriaCompareTexts)
{
    drive2->Receive(Attribute("ATTR_NAME_LABEL", ""));
    drive3->Receive(Attribute("ATTR_NAME_LABEL", "x"));
    DeviceFinder empty(root);
    empty.AddAttribute(Attribute("ATTR_NAME_LABEL", ""));
    DeviceList found;
    empty.find(found, DeviceFinder::DOWN);
    EXPECT_EQ(std::vector<std::string>({"SD:2"}), idsOf(found));

    DeviceFinder replaced(root);
    replaced.AddAttribute(Attribute(Names::ATTR_NAME_NUMBER, "1"));
    replaced.AddAttribute(Attribute(Names::ATTR_NAME_NUMBER, "3"));
    replaced.AddAttribute(typeIs(Names::ATTR_VALUE_TYPE_STUB_DRIVE));
    EXPECT_EQ(drive3.get(), replaced.find(DeviceFinder::DOWN).get());
    EXPECT_FALSE(replaced.isMatchFound(drive1));
}

class NotDrive2 : public Core::Filter {
public:
    Core::FilterReturn applyImpl(shared_ptr<Device> device) const override
    {
        Core::FilterReturn answer;
        if (device->toString() == "SD:2")
            answer = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE";
        return answer;
    }
};

TEST_F(DeviceFinderTree, OperationFilterAndAssociationCriteria)
{
    shared_ptr<Core::DeviceAssociation> association(new Core::DeviceAssociation("ASSOCIATION_DATA_DRIVE"));
    association->receive(drive1);
    drive2->receive(association);
    drive3->receive(association);

    DeviceFinder associated(root);
    associated.AddAssociation("ASSOCIATION_DATA_DRIVE");
    associated.AddFilter(shared_ptr<Core::Filter>(new NotDrive2()));
    DeviceList found;
    associated.find(found, DeviceFinder::DOWN);
    EXPECT_EQ(std::vector<std::string>({"SD:3"}), idsOf(found));

    // Operation criteria look at the operations offered now: none yet.
    DeviceFinder offering(root);
    offering.AddOperation("OPERATION_READ_STUB");
    offering.AddOperation("OPERATION_READ_STUB");
    EXPECT_FALSE(offering.find(DeviceFinder::DOWN));

    shared_ptr<TreeStubs::StubOperation> read =
        TreeStubs::makeOperation("OPERATION_READ_STUB", Core::DeviceOperation::OPERATION_TYPE_READ, 0);
    Drive::sm_operations.push_back(read);
    drive3->Reset(); // lists the drive's read operations
    Drive::sm_operations.clear();
    EXPECT_EQ(drive3.get(), offering.find(DeviceFinder::DOWN).get());
}

TEST_F(DeviceFinderTree, DeletedDevicesAndTheirSubtreesAreSkipped)
{
    // Mark drive 1 deleted while it stays attached, as between the stale
    // marking and the removal of a top-down pass.
    shared_ptr<Device> stale = make<Drive>(1);
    shared_ptr<Device> detachedParent = make<Controller>(5);
    detachedParent->receive(stale);
    shared_ptr<Device> staleChild = make<Drive>(7);
    stale->receive(staleChild);
    detachedParent->ClearChildrenFor(detachedParent); // stale is now marked deleted
    ASSERT_FALSE(stale->isValid());
    stale->receive(staleChild);
    controller2->addChildImpl(stale); // hung back without receive: keeps the mark

    DeviceList live;
    DeviceFinder(root).find(live, DeviceFinder::DOWN);
    EXPECT_EQ(std::vector<std::string>({root->toString(), "SC:1", "SD:1", "SD:11", "SD:2", "SC:2", "SD:3"}),
              idsOf(live));

    DeviceList withDeleted;
    DeletedDeviceFinder(root).find(withDeleted, DeviceFinder::DOWN);
    EXPECT_EQ(std::vector<std::string>({root->toString(), "SC:1", "SD:1", "SD:11", "SD:2", "SC:2", "SD:3", "SD:1",
                                        "SD:7"}),
              idsOf(withDeleted));

    DeletedDeviceFinder firstOf(controller2);
    firstOf.AddAttribute(Attribute(Names::ATTR_NAME_NUMBER, "7"));
    EXPECT_FALSE(firstOf.find(DeviceFinder::DOWN));

    // A deleted start finds nothing, except the deleted finder's list.
    EXPECT_FALSE(DeviceFinder(stale).find(DeviceFinder::UP));
    DeviceList fromStale;
    DeviceFinder(stale).find(fromStale, DeviceFinder::DOWN);
    EXPECT_TRUE(fromStale.empty());
    EXPECT_FALSE(DeletedDeviceFinder(stale).find(DeviceFinder::DOWN));
    DeletedDeviceFinder(stale).find(fromStale, DeviceFinder::DOWN);
    EXPECT_EQ(std::vector<std::string>({"SD:1", "SD:7"}), idsOf(fromStale));
    controller2->removeChildImpl(stale);
}

// A drive that counts how often a search examines it.
class CountedDrive : public Drive {
public:
    using Drive::Drive;
    bool isValid() const override
    {
        ++examined;
        return Drive::isValid();
    }
    mutable int examined = 0;
};

// With a memo open, a repeated downward search by attributes is answered
// from the first walk until a device changes; every change is seen by the
// next search, and searches the memo cannot answer still walk.
TEST_F(DeviceFinderTree, AnOpenMemoAnswersRepeatedSearchesUntilTheTreeChanges)
{
    CountedDrive* counted = new CountedDrive(5);
    shared_ptr<Device> drive5(counted);
    controller2->receive(drive5);
    const auto drivesBelowRoot = [&]() {
        DeviceFinder finder(root);
        finder.AddAttribute(typeIs(Names::ATTR_VALUE_TYPE_STUB_DRIVE));
        DeviceList found; // the search appends to what the list holds
        found.push_back(controller1);
        finder.find(found, DeviceFinder::DOWN);
        found.pop_front();
        return idsOf(found);
    };
    const std::vector<std::string> all{"SD:1", "SD:11", "SD:2", "SD:3", "SD:5"};

    Core::DeviceSearchMemo memo;
    EXPECT_EQ(all, drivesBelowRoot());
    const int walked = counted->examined;
    EXPECT_EQ(all, drivesBelowRoot());
    EXPECT_EQ(walked, counted->examined) << "answered without a walk";

    struct Change {
        const char* what;
        std::function<void()> make;
        std::vector<std::string> seen;
    };
    shared_ptr<Device> drive6 = make<Drive>(6);
    const Change changes[] = {
        {"an attribute changes", [&] { drive2->Receive(typeIs(Names::ATTR_VALUE_TYPE_STUB_CONTROLLER)); },
         {"SD:1", "SD:11", "SD:3", "SD:5"}},
        {"an attribute goes", [&] { drive3->Clear(DeviceNames::ATTR_NAME_TYPE); }, {"SD:1", "SD:11", "SD:5"}},
        {"a child comes", [&] { drive1->receive(drive6); }, {"SD:1", "SD:11", "SD:6", "SD:5"}},
        {"a child goes", [&] { controller1->clear(drive1); }, {"SD:5"}},
    };
    for (const Change& change : changes) {
        change.make();
        EXPECT_EQ(change.seen, drivesBelowRoot()) << change.what;
        const int before = counted->examined;
        EXPECT_EQ(change.seen, drivesBelowRoot()) << change.what;
        EXPECT_EQ(before, counted->examined) << change.what << ": remembered again";
    }

    // Upward searches and criteria beyond attribute texts always walk.
    const int before = counted->examined;
    DeviceFinder up(drive5);
    up.AddAttribute(typeIs(Names::ATTR_VALUE_TYPE_STUB_DRIVE));
    DeviceList found;
    up.find(found, DeviceFinder::UP);
    up.find(found, DeviceFinder::UP);
    DeviceFinder offering(controller2);
    offering.AddOperation("OPERATION_NOT_OFFERED");
    offering.find(found, DeviceFinder::DOWN);
    offering.find(found, DeviceFinder::DOWN);
    EXPECT_EQ(before + 4, counted->examined);
}

TEST_F(DeviceFinderTree, AnInnerMemoLeavesTheOuterServingAndAClosedMemoAnswersNothing)
{
    CountedDrive* counted = new CountedDrive(5);
    shared_ptr<Device> drive5(counted);
    controller2->receive(drive5);
    const auto search = [&]() {
        DeviceList found;
        DeviceFinder(controller2).find(found, DeviceFinder::DOWN);
        return found.size();
    };
    EXPECT_EQ(nullptr, Core::DeviceSearchMemo::current());
    {
        Core::DeviceSearchMemo outer;
        EXPECT_EQ(3u, search());
        {
            Core::DeviceSearchMemo inner;
            EXPECT_EQ(&outer, Core::DeviceSearchMemo::current());
        }
        {
            Core::DeviceSearchMemoScope scope;
            EXPECT_EQ(&outer, Core::DeviceSearchMemo::current());
        }
        EXPECT_EQ(&outer, Core::DeviceSearchMemo::current());
        const int before = counted->examined;
        EXPECT_EQ(3u, search());
        EXPECT_EQ(before, counted->examined);
    }
    EXPECT_EQ(nullptr, Core::DeviceSearchMemo::current());
    const int before = counted->examined;
    EXPECT_EQ(3u, search());
    EXPECT_EQ(before + 1, counted->examined);
    // A scope with no memo open opens one of its own, closed with it.
    {
        Core::DeviceSearchMemoScope scope;
        ASSERT_NE(nullptr, Core::DeviceSearchMemo::current());
        EXPECT_EQ(3u, search());
        EXPECT_EQ(3u, search());
        EXPECT_EQ(before + 2, counted->examined);
    }
    EXPECT_EQ(nullptr, Core::DeviceSearchMemo::current());
}

// With a memo open, a first-match search downward is answered by the first
// of the remembered matches; one that finds nothing has seen the whole
// subtree and is remembered as no match, until the tree changes.
TEST_F(DeviceFinderTree, AnOpenMemoAnswersFirstMatchesFromTheSameAnswers)
{
    CountedDrive* counted = new CountedDrive(5);
    shared_ptr<Device> drive5(counted);
    controller2->receive(drive5);
    const auto firstOfType = [&](const char* type) {
        DeviceFinder finder(root);
        finder.AddAttribute(typeIs(type));
        return finder.find(DeviceFinder::DOWN);
    };
    Core::DeviceSearchMemo memo;
    DeviceList all;
    DeviceFinder drives(root);
    drives.AddAttribute(typeIs(Names::ATTR_VALUE_TYPE_STUB_DRIVE));
    drives.find(all, DeviceFinder::DOWN);
    int before = counted->examined;
    EXPECT_EQ(drive1.get(), firstOfType(Names::ATTR_VALUE_TYPE_STUB_DRIVE).get());
    EXPECT_EQ(before, counted->examined) << "the remembered answer's first";

    // No match: one walk, then remembered as none for both kinds of search.
    EXPECT_FALSE(firstOfType("ATTR_VALUE_TYPE_NOWHERE"));
    before = counted->examined;
    EXPECT_FALSE(firstOfType("ATTR_VALUE_TYPE_NOWHERE"));
    DeviceFinder nowhere(root);
    nowhere.AddAttribute(typeIs("ATTR_VALUE_TYPE_NOWHERE"));
    DeviceList none;
    nowhere.find(none, DeviceFinder::DOWN);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(before, counted->examined);

    // A device of the type comes: both searches see it.
    drive5->Receive(typeIs("ATTR_VALUE_TYPE_NOWHERE"));
    EXPECT_EQ(drive5.get(), firstOfType("ATTR_VALUE_TYPE_NOWHERE").get());
    nowhere.find(none, DeviceFinder::DOWN);
    EXPECT_EQ(std::vector<std::string>({"SD:5"}), idsOf(none));
    // The first drive becomes a controller: the first match is the drive
    // below it.
    drive1->Receive(typeIs(Names::ATTR_VALUE_TYPE_STUB_CONTROLLER));
    EXPECT_EQ(drive11.get(), firstOfType(Names::ATTR_VALUE_TYPE_STUB_DRIVE).get());
}

// The shared list of every match is the memo's own answer while a memo is
// open, and stays as it was found when the memo forgets it.
TEST_F(DeviceFinderTree, TheSharedListOfMatchesOutlivesTheMemosAnswer)
{
    DeviceFinder drives(root);
    drives.AddAttribute(typeIs(Names::ATTR_VALUE_TYPE_STUB_DRIVE));
    const std::vector<std::string> all{"SD:1", "SD:11", "SD:2", "SD:3"};
    EXPECT_EQ(all, idsOf(*drives.findAll(DeviceFinder::DOWN)));
    EXPECT_NE(drives.findAll(DeviceFinder::DOWN).get(), drives.findAll(DeviceFinder::DOWN).get())
        << "without a memo each search walks";

    Core::DeviceSearchMemo memo;
    const Common::shared_ptr<const DeviceList> first = drives.findAll(DeviceFinder::DOWN);
    EXPECT_EQ(first.get(), drives.findAll(DeviceFinder::DOWN).get());
    controller1->clear(drive2);
    const Common::shared_ptr<const DeviceList> after = drives.findAll(DeviceFinder::DOWN);
    EXPECT_EQ((std::vector<std::string>{"SD:1", "SD:11", "SD:3"}), idsOf(*after));
    EXPECT_EQ(all, idsOf(*first));
    EXPECT_EQ(std::vector<std::string>({"SD:1", "SD:11"}), idsOf(*DeviceFinder(drive1).findAll(DeviceFinder::DOWN)));
    EXPECT_TRUE(DeviceFinder(Common::shared_ptr<Device>()).findAll(DeviceFinder::DOWN)->empty());
}

// The search by attribute texts without a finder answers what a finder
// with the same texts answers, shares the memo's list with the finder's
// searches in either order, and walks for criteria its key cannot hold.
TEST_F(DeviceFinderTree, ASearchByTextsSharesTheFindersAnswers)
{
    CountedDrive* counted = new CountedDrive(5);
    shared_ptr<Device> drive5(counted);
    controller2->receive(drive5);
    drive5->Receive(Attribute("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"));
    drive1->Receive(Attribute("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"));
    const char* drive = Names::ATTR_VALUE_TYPE_STUB_DRIVE;
    const char* type = DeviceNames::ATTR_NAME_TYPE;
    const auto byFinder = [&](std::initializer_list<Attribute> criteria) {
        DeviceFinder finder(root);
        for (const Attribute& criterion : criteria)
            finder.AddAttribute(criterion);
        return finder.findAll(DeviceFinder::DOWN);
    };
    const std::vector<std::string> okDrives{"SD:1", "SD:5"};
    EXPECT_EQ(okDrives, idsOf(*DeviceFinder::allDown(root, {{type, drive}, {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}})));
    EXPECT_TRUE(DeviceFinder::allDown(shared_ptr<Device>(), {{type, drive}})->empty());
    DeviceList appended;
    appended.push_back(drive1);
    DeviceFinder::appendAllDown(controller2, {{type, drive}}, appended);
    EXPECT_EQ((std::vector<std::string>{"SD:1", "SD:3", "SD:5"}), idsOf(appended)) << "appended, not emptied first";

    Core::DeviceSearchMemo memo;
    // The criteria in either order, and the finder's search: one answer.
    const auto first = DeviceFinder::allDown(root, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}, {type, drive}});
    const int before = counted->examined;
    EXPECT_EQ(first.get(), DeviceFinder::allDown(root, {{type, drive}, {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}}).get());
    EXPECT_EQ(first.get(), byFinder({typeIs(drive), Attribute("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK")}).get());
    EXPECT_EQ(before, counted->examined);
    const auto drives = byFinder({typeIs(drive)});
    EXPECT_EQ(drives.get(), DeviceFinder::allDown(root, {{type, drive}}).get());
    DeviceList copied;
    DeviceFinder::appendAllDown(root, {{type, drive}}, copied);
    EXPECT_EQ(idsOf(*drives), idsOf(copied));
    EXPECT_EQ(before + 1, counted->examined) << "one walk for the drives";

    // A name given twice: the later text holds, as in a finder.
    EXPECT_EQ(okDrives, idsOf(*DeviceFinder::allDown(root, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"},
                                                            {type, drive},
                                                            {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}})));
    // Criteria whose names and texts run together the same way are other
    // criteria, with answers of their own; so is an empty text.
    EXPECT_TRUE(DeviceFinder::allDown(root, {{"ATTR_NAME_STATU", "SATTR_VALUE_STATUS_OK"}})->empty());
    EXPECT_TRUE(DeviceFinder::allDown(root, {{"ATTR_NAME_STATUS", ""}, {type, drive}})->empty());
    EXPECT_EQ(okDrives, idsOf(*DeviceFinder::allDown(root, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}})));
    // A change is seen.
    drive1->Clear("ATTR_NAME_STATUS");
    EXPECT_EQ(std::vector<std::string>{"SD:5"},
              idsOf(*DeviceFinder::allDown(root, {{type, drive}, {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}})));
    EXPECT_EQ(okDrives, idsOf(*first)) << "a list handed out stays as it was";
}

} // namespace

namespace {

// A kept capability is answered again only while no device changed, only
// for its own device and name, and only while its memo is open.
TEST_F(DeviceFinderTree, AKeptCapabilityLastsAsLongAsTheTreeStandsStill)
{
    const shared_ptr<Core::Capability> menu(new Core::Capability());
    {
        Core::DeviceSearchMemo memo;
        EXPECT_FALSE(memo.lookupCapability(controller1, "menu"));
        memo.storeCapability(controller1, "menu", menu);
        EXPECT_EQ(menu.get(), memo.lookupCapability(controller1, "menu").get());
        EXPECT_FALSE(memo.lookupCapability(controller2, "menu"));
        EXPECT_FALSE(memo.lookupCapability(controller1, "other"));
        drive3->Receive(Attribute("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"));
        EXPECT_FALSE(memo.lookupCapability(controller1, "menu")) << "a device changed";
        memo.storeCapability(controller1, "menu", menu);
        controller2->clear(drive3);
        EXPECT_FALSE(memo.lookupCapability(controller1, "menu")) << "a child went";
        memo.storeCapability(controller1, "menu", menu);
    }
    Core::DeviceSearchMemo next;
    EXPECT_FALSE(next.lookupCapability(controller1, "menu")) << "the memo that kept it closed";
}

// A filter's answer is worked out again unless the open memo keeps it for
// the same device and kind, and no device changed since.
TEST_F(DeviceFinderTree, AFiltersKeptAnswerLastsAsLongAsTheTreeStandsStill)
{
    static const char kind = 0;
    static const char otherKind = 0;
    int worked = 0;
    const auto answer = [&](const shared_ptr<Device>& device, const void* which) {
        return Core::rememberedAnswer(device, which, [&] {
            ++worked;
            Core::FilterReturn result;
            if (device->hasAttribute("ATTR_NAME_STATUS")) {
                result = "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK";
                result.Comment("a status");
            }
            return result;
        });
    };
    EXPECT_TRUE(answer(controller1, &kind));
    EXPECT_TRUE(answer(controller1, &kind));
    EXPECT_EQ(2, worked) << "without a memo each answer is worked out";
    {
        Core::DeviceSearchMemo memo;
        EXPECT_TRUE(answer(controller1, &kind));
        EXPECT_TRUE(answer(controller1, &kind));
        EXPECT_EQ(3, worked);
        EXPECT_TRUE(answer(controller2, &kind));
        EXPECT_TRUE(answer(controller1, &otherKind));
        EXPECT_EQ(5, worked) << "another device or kind";
        controller1->Receive(Attribute("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"));
        const Core::FilterReturn refused = answer(controller1, &kind);
        EXPECT_EQ(6, worked) << "a device changed";
        const Core::FilterReturn again = answer(controller1, &kind);
        EXPECT_EQ(6, worked);
        EXPECT_FALSE(again);
        EXPECT_EQ("a status", again.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"));
        EXPECT_EQ(refused.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"), again.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
        controller1->clear(drive2);
        answer(controller1, &kind);
        EXPECT_EQ(7, worked) << "a child went";
    }
    Core::DeviceSearchMemo next;
    answer(controller1, &kind);
    EXPECT_EQ(8, worked) << "the memo that kept it closed";
}

} // namespace
