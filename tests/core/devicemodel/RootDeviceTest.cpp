// The root device, the device factory that makes it, and the framework
// module's switches. What holds once per process (instance numbers, the
// factory's root, module initialisation) is checked in a fresh process.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/devicemodel/DeviceFactory.h"
#include "core/entry/ModuleInitialization.h"
#include "core/module/KAVUModule.h"
#include "core/devicemodel/ModRoot.h"
#include "tests/core/TreeStubs.h"

namespace {

using Common::shared_ptr;
using Core::Device;
using Core::OperationReturn;
using Schema::ModRoot;
namespace DeviceNames = Interface::KAVUMod::Device;
namespace Result = Interface::KAVUMod::OperationReturn;

// The bare new has no matching delete because the returned handle takes ownership: the root is
// destroyed once its last handle goes, as LivesWhileAHandleRemains checks. Each call also uses up
// an instance number for the rest of the process.
shared_ptr<Device> newRoot()
{
    return (new ModRoot())->getDevicePtr();
}

// Runs `check` in a process of its own, started afresh; the test fails
// unless it answers true there.
#define EXPECT_IN_FRESH_PROCESS(check)                                                                               \
    do {                                                                                                             \
        GTEST_FLAG_SET(death_test_style, "threadsafe");                                                              \
        EXPECT_EXIT(std::exit((check)() ? 0 : 1), ::testing::ExitedWithCode(0), "");                                 \
    } while (0)

TEST(RootDevice, InstanceNumbersCountFromZeroInAProcess)
{
    // Any root made earlier in the process would have taken MR:0, so the exact numbers can only be
    // tested in a process that has made none.
    EXPECT_IN_FRESH_PROCESS([] {
        shared_ptr<Device> first = newRoot();
        shared_ptr<Device> second = newRoot();
        return first->toString() == "MR:0" && first->getValueFor(DeviceNames::ATTR_NAME_UNIQUE_ID) == "MR:0" &&
               second->toString() == "MR:1" && !(*first == *second);
    });
}

// Both an operation and a visitor of the root type, so the root can hand itself to
// visit(ModRoot&). The using declaration below keeps the inherited visit overloads from being
// hidden by that override.
class CountingRootRead : public Core::DeviceOperation, public Schema::VisitorModRoot {
public:
    CountingRootRead() : DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_EVERY_PASS) {}
    std::string nameImpl() const override { return "OPERATION_READ_STUB_ROOT"; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_READ; }
    OperationReturn visit(ModRoot&) override
    {
        ++visits;
        return OperationReturn();
    }
    using Core::DeviceOperation::visit;
    int visits = 0;
};

TEST(DeviceFactory, MakesOneRootAndRefreshesItOnce)
{
    EXPECT_IN_FRESH_PROCESS([] {
        shared_ptr<CountingRootRead> read(new CountingRootRead());
        // The operation has to be registered before the first pRoot() call, because making the
        // root is what triggers the refresh that runs it.
        ModRoot::sm_operations.push_back(read);
        Core::DeviceFactory factory;
        shared_ptr<Device> root = factory.pRoot();
        // A different factory object must return the same root without refreshing again: the count
        // stays at 2, where another refresh would have made it 4.
        shared_ptr<Device> again = Core::DeviceFactory().pRoot();
        // One refresh runs a read with both pass bits twice: top down and
        // bottom up.
        const bool ok = root && root.get() == again.get() && read->visits == 2 && root->toString() == "MR:0" &&
                        root->hasOperation("OPERATION_READ_STUB_ROOT");
        // The result is computed above, while the operation is still registered.
        ModRoot::sm_operations.clear();
        return ok;
    });
}

TEST(FrameworkModule, InitialisesOnceWithItsSwitches)
{
    EXPECT_IN_FRESH_PROCESS([] {
        using namespace Interface::KAVUMod;
        const bool startsOff = !debugXMLFileEnabled() && !profilingEnabled();
        InitializeModule(false, false);
        // Only the first call counts. Had this one taken effect, both switches would read as on
        // and the check would fail.
        InitializeModule(true, true);
        return startsOff && !debugXMLFileEnabled() && !profilingEnabled();
    });
    // Needs a second fresh process, since the initialisation in the first cannot be repeated with
    // other values. Passing true and false shows that the first argument is the XML switch and the
    // second the profiling switch.
    EXPECT_IN_FRESH_PROCESS([] {
        Interface::KAVUMod::InitializeModule(true, false);
        return Interface::KAVUMod::debugXMLFileEnabled() && !Interface::KAVUMod::profilingEnabled();
    });
    using namespace Interface::KAVUMod;
    EXPECT_EQ(8, VersionMajor());
    EXPECT_EQ(4, VersionMinor());
    EXPECT_EQ(12, VersionBuild());
    EXPECT_EQ(12, VersionExternal());
    EXPECT_EQ(5, VersionInternal());
}

TEST(RootDevice, PublishesItsTypeIdentifierAndFrameworkVersion)
{
    shared_ptr<Device> root = newRoot();
    EXPECT_EQ("ATTR_VALUE_TYPE_MOD_ROOT", root->getValueFor(DeviceNames::ATTR_NAME_TYPE));
    // The parts are 8, 4, 12 and 5. VersionBuild and VersionExternal both return 12, so this text
    // alone does not show which of them supplies the third part.
    EXPECT_EQ("8.4.12.5", root->getValueFor("ATTR_NAME_KAVUMOD_VERSION"));
    EXPECT_EQ(root->toString(), root->getValueFor(DeviceNames::ATTR_NAME_UNIQUE_ID));
    // Only the prefix is compared, because the number depends on how many roots the process has
    // already made.
    EXPECT_EQ(0u, root->toString().find("MR:"));
    EXPECT_FALSE(root->hasParent());
    EXPECT_FALSE(root->pParent());
    EXPECT_EQ(root.get(), root->getDevicePtr().get());
}

TEST(RootDevice, ACloneIsTheSameRootDetached)
{
    shared_ptr<Device> root = newRoot();
    // The child is added before cloning so that the copy can be checked for its subtree as well as
    // for its own attributes.
    root->receive(TreeStubs::make<TreeStubs::Controller>(1));
    shared_ptr<Device> copy = root->clone();

    ASSERT_TRUE(copy);
    EXPECT_NE(root.get(), copy.get());
    // Cloning takes no new instance number. The copy is a different object with the same
    // identifier, which is why the two compare equal.
    EXPECT_EQ(root->toString(), copy->toString());
    EXPECT_TRUE(*copy == *root);
    EXPECT_FALSE(copy->hasParent());
    EXPECT_EQ(copy.get(), copy->getDevicePtr().get());
    EXPECT_EQ(std::vector<std::string>({"SC:1"}), TreeStubs::childIds(*copy));
    // The copy belongs to no shared tree any more, so holding its lock does not exclude work on
    // the original.
    EXPECT_FALSE(copy->sharesLockWith(*root));
}

TEST(RootDevice, EqualsOnlyRootsWithItsIdentifier)
{
    shared_ptr<Device> root = newRoot();
    shared_ptr<Device> lookalike = TreeStubs::make<TreeStubs::Controller>(1);
    // The controller is given the root's own identifier, so the inequality below has to come from
    // the device type. The last check covers the opposite case, a real root with another number.
    lookalike->Receive(Core::Attribute(DeviceNames::ATTR_NAME_UNIQUE_ID, root->toString()));
    EXPECT_FALSE(*root == *lookalike);
    EXPECT_FALSE(*root == *newRoot());
}

TEST(RootDevice, RunsOnlyOperationsThatVisitTheRoot)
{
    shared_ptr<Device> root = newRoot();
    TreeStubs::DriveOnlyOperation driveOnly;
    // Calls performImpl directly to see the root's bare answer, without anything perform() might
    // add. The status must be its only attribute, and the operation must not have been visited.
    OperationReturn direct = static_cast<ModRoot&>(*root).performImpl(driveOnly);
    EXPECT_EQ(Result::ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE, direct.getValueFor(Result::ATTR_NAME_STATUS));
    EXPECT_EQ(1, std::distance(direct.beginAttribute(), direct.endAttribute()));
    EXPECT_EQ(0, driveOnly.visits);

    shared_ptr<CountingRootRead> read(new CountingRootRead());
    EXPECT_TRUE(root->perform(read));
    // Performing the operation directly visits the root once, unlike a refresh, which does so
    // twice.
    EXPECT_EQ(1, read->visits);
}

TEST(RootDevice, LivesWhileAHandleRemains)
{
    shared_ptr<Device> root = newRoot();
    Common::weak_ptr<Device> observer(root);
    shared_ptr<Device> second = root->getDevicePtr();
    // Two handles give a count of exactly 2, so the device holds no owning handle to itself. If it
    // did, the observer would never expire.
    EXPECT_EQ(2, root.use_count());
    root = shared_ptr<Device>();
    EXPECT_FALSE(observer.expired());
    second = shared_ptr<Device>();
    EXPECT_TRUE(observer.expired());
}

} // namespace
