// Deleting several logical drives of a firmware-API controller with one
// request, over a simulated adapter with three logical drives: which
// numbers the screening refuses, what the firmware deletes, and the list
// that comes back.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Interface/tree/ModelEnums.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "tests/RaidModel/Implementation/Qor/FirmwareTreeWorld.h"
#include "simulator/aac/logical/AacContainerRemoval.h"

#include <gmock/gmock.h>

#include <functional>
#include <set>
#include <vector>

namespace {

using ::testing::HasSubstr;
using Numbers = std::vector<unsigned int>;

// Each case calls build() to rewind the simulated adapter and open a new controller over it. The
// deletion therefore runs against the same three drives every time, whatever the case before it
// removed.
class QorAdapterDeleteLogicalDrivesTest : public QorTest::FirmwareTreeWorld {
public:
    void SetUp() override
    {
        FirmwareTreeWorld::SetUp();
        // Six targets, two for each drive added below, so no two drives share a member.
        for (uint32_t target = 0; target < 6; ++target)
            addDevice(0, target, 0);
        addLogicalDrive(0, 3, {0, 1}, 40000);
        addLogicalDrive(1, 3, {2, 3}, 40000);
        addLogicalDrive(2, 3, {4, 5}, 40000);
        removal.reset(new Sim::AacContainerRemoval(*adapter, table));
        // Saved once all three drives exist; build() copies these two models back, which is how a
        // deleted drive returns for the next case.
        savedTable = table.model();
        savedContainers = model().containers;
    }
    // Can be called repeatedly within one test. The old controller goes first, then the simulated
    // state is restored, and only then is the adapter opened and the tree built from it. Pointers
    // from drive() do not outlive the next call.
    void build()
    {
        if (controller) {
            controller->deleteAllChildren();
            controller.reset();
        }
        table.model() = savedTable;
        model().containers = savedContainers;
        (*removal)->undeletable.clear();
        open();
        Ret ret(0);
        controller->buildChildren(ret);
        ASSERT_EQ(ret.ReturnCode, 0) << errors();
        // Set on the new controller after each build, so a test that wants the feature off has to
        // clear it after build().
        controller->setFeature(featDeleteContainerAll, 1);
    }
    LogicalDrive* drive(unsigned number) { return controller->getLogicalDrive(number); }
    // Reads the simulated partition table, not the controller's children, so it shows what the
    // firmware really deleted.
    std::set<uint32_t> remaining()
    {
        std::set<uint32_t> out;
        for (const auto& entry : table.model().drives)
            out.insert(entry.first);
        return out;
    }

    std::unique_ptr<Sim::AacContainerRemoval> removal;
    Sim::AacPartitionTableModel savedTable;
    std::vector<Sim::AacContainer> savedContainers;
};

TEST_F(QorAdapterDeleteLogicalDrivesTest, ScreeningTable)
{
    struct Case {
        const char* what;
        Numbers list;
        int force;
        bool all;
        // Runs after build(), because it changes drive objects that build() has just created.
        std::function<void(QorAdapterDeleteLogicalDrivesTest&)> setUp;
        int code;
        // 0 means the API code is not compared.
        uint32_t api;
        // The list is both input and output: this is what the call leaves in it. {9, 0} becomes
        // {9}, since 0 was deleted and 9 names no drive.
        Numbers after;
        std::set<uint32_t> left;
    };
    auto none = [](QorAdapterDeleteLogicalDrivesTest&) {};
    // Refusals differ in what they do to the list: when force 1 spares everything (711) it comes
    // back empty, while force option 2 (712) leaves it as passed.
    const Case cases[] = {
        {"one drive", {0}, 0, false, none, 0, 0, {}, {1, 2}},
        {"a number naming no drive comes back", {9, 0}, 0, false, none, 0, 0, {9}, {1, 2}},
        {"force 0 spares a mounted drive and one whose mounts cannot be known",
         {0, 1, 2},
         0,
         false,
         [](QorAdapterDeleteLogicalDrivesTest& t) {
             t.drive(0)->unixmountpoint = "/srv/data";
             t.drive(1)->unixmountpoint = "unknown";
         },
         0,
         0,
         {0, 1},
         {0, 1}},
        {"the all flag with force 0 spares a mounted drive",
         {},
         0,
         true,
         [](QorAdapterDeleteLogicalDrivesTest& t) { t.drive(2)->unixmountpoint = "/srv/data"; },
         0,
         0,
         {2},
         {2}},
        {"force 1 spares mounted and reconfiguring drives",
         {0, 1, 2},
         1,
         false,
         [](QorAdapterDeleteLogicalDrivesTest& t) {
             t.drive(0)->unixmountpoint = "/srv/data";
             t.drive(1)->mergeStateProperty(static_cast<EnumLogicalDeviceState>(4));
             // This drive carries the partition flag but an untouched mount point, and it is the
             // only one of the three to be deleted.
             t.drive(2)->mergeStateProperty(static_cast<EnumLogicalDeviceState>(1));
             t.drive(2)->setHasPartitionProperty(static_cast<EnumLogicalDriveHasPartition>(1));
         },
         0,
         0,
         {0, 1},
         {0, 1}},
        {"force 1 spares a drive whose mounts cannot be known",
         {0, 1},
         1,
         false,
         [](QorAdapterDeleteLogicalDrivesTest& t) { t.drive(0)->unixmountpoint = "unknown"; },
         0,
         0,
         {0},
         {0, 2}},
        {"force 1: everything spared",
         {0},
         1,
         false,
         [](QorAdapterDeleteLogicalDrivesTest& t) {
             // The same partition flag as in the earlier force 1 case, now with the mount text
             // "empty", keeps the drive.
             t.drive(0)->unixmountpoint = "empty";
             t.drive(0)->setHasPartitionProperty(static_cast<EnumLogicalDriveHasPartition>(1));
         },
         -5,
         711,
         {},
         {0, 1, 2}},
        {"every copy of a refused number is screened",
         {0, 0, 1},
         1,
         false,
         [](QorAdapterDeleteLogicalDrivesTest& t) { t.drive(0)->unixmountpoint = "/srv/data"; },
         0,
         0,
         {0, 0},
         {0, 2}},
        {"the all flag ignores the list", {7}, 0, true, none, 0, 0, {}, {}},
        {"drives the firmware keeps come back",
         {0, 1},
         0,
         false,
         [](QorAdapterDeleteLogicalDrivesTest& t) { (*t.removal)->undeletable = {0xC0DE0001u}; },
         -5,
         710,
         {1},
         {1, 2}},
        {"force option 2", {0}, 2, false, none, -5, 712, {0}, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        build();
        c.setUp(*this);
        // The call rewrites its list, so it works on a copy of the constant row.
        Numbers list = c.list;
        Ret ret = controller->deleteMultipleLogicalDrives(list, static_cast<EnumDeleteAllLDForceOption>(c.force), c.all);
        EXPECT_EQ(ret.ReturnCode, c.code) << errors();
        if (c.api != 0) {
            EXPECT_EQ(ret.APIReturnCode, c.api);
        }
        // A vector comparison, so the order and the repeats of the returned numbers count too.
        EXPECT_EQ(list, c.after);
        EXPECT_EQ(remaining(), c.left);
    }
}

TEST_F(QorAdapterDeleteLogicalDrivesTest, AListLongerThanOneRequestIsRefusedWhole)
{
    build();
    // One 1 followed by 256 zeros. Only three drives exist, so it is the number of entries,
    // repeats included, that is refused, and SignedReturnValue reports that count. Drive 1 is
    // valid and still survives, which shows that no part of the list was carried out.
    Numbers list(257, 0);
    list[0] = 1;
    Ret ret = controller->deleteMultipleLogicalDrives(list, static_cast<EnumDeleteAllLDForceOption>(0), false);
    EXPECT_EQ(ret.ReturnCode, -2);
    EXPECT_EQ(ret.SignedReturnValue, 257);
    EXPECT_EQ(list.size(), 257u);
    EXPECT_EQ(remaining(), (std::set<uint32_t>{0, 1, 2}));
}

TEST_F(QorAdapterDeleteLogicalDrivesTest, TheControllerMustOfferTheDelete)
{
    build();
    // Has to follow build(), which turns the feature on.
    controller->setFeature(featDeleteContainerAll, 0);
    Numbers list{0};
    Ret ret = controller->deleteMultipleLogicalDrives(list, static_cast<EnumDeleteAllLDForceOption>(0), false);
    EXPECT_EQ(ret.ReturnCode, -1);
    EXPECT_THAT(errors(), HasSubstr("FeatDeleteContainerAll is not supported on this controller."));
    EXPECT_EQ(list, Numbers{0});
}

} // namespace
