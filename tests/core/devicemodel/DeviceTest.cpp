// The device node: receiving and merging children, removing subtrees,
// associations, cloning, visiting, and the composite's child list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/containers/SharedPtr.h"
#include "core/devicemodel/DeviceAssociation.h"
#include "core/devicemodel/VisitorDevice.h"
#include "tests/core/TreeStubs.h"

namespace {

using Common::shared_ptr;
using Core::Attribute;
using Core::Device;
using Core::DeviceAssociation;
using TreeStubs::Controller;
using TreeStubs::Drive;
using TreeStubs::childIds;
using TreeStubs::make;
using TreeStubs::PlainDevice;
namespace DeviceNames = Interface::KAVUMod::Device;

// Small trees of stub controllers and drives are built, changed through one call and then
// inspected for what it left behind: child lists, parent links, handles, ids, locks, deletion
// marks and associations. Devices enter a tree through receive, which attaches a new child or
// merges it into an equal one, and leave it through clear or when their parent is destroyed. The
// Impl calls change the child list alone and set up states that receive and clear would not leave.
// Several checks depend on handles the test itself holds, since these decide which devices outlive
// the tree.
const char* const kDataDrive = "ASSOCIATION_DATA_DRIVE";

// The devices are listed in the order given. An empty vector yields an association of size zero,
// which a device's receive takes as a request to remove the one held under that name.
shared_ptr<DeviceAssociation> associationOf(const std::string& name, std::vector<shared_ptr<Device>> devices)
{
    shared_ptr<DeviceAssociation> association(new DeviceAssociation(name));
    for (const shared_ptr<Device>& device : devices)
        association->receive(device);
    return association;
}

// A controller with two drives; the first drive has a drive of its own.
struct SmallTree {
    // The default member initializers below run before this body, so all four devices exist when
    // they are linked. Drive 1 goes in before drive 2, which fixes the child order that tests of
    // iterators and visiting expect. The ids are SC:1, SD:1, SD:2 and SD:9.
    SmallTree()
    {
        controller->receive(drive1);
        controller->receive(drive2);
        drive1->receive(grandchild);
    }
    // Members are destroyed in reverse order, so this handle goes last: as long as the drives are
    // still attached, the controller's list holds them until the controller itself is released.
    shared_ptr<Device> controller = make<Controller>(1);
    shared_ptr<Device> drive1 = make<Drive>(1);
    shared_ptr<Device> drive2 = make<Drive>(2);
    shared_ptr<Device> grandchild = make<Drive>(9);
};

TEST(DeviceReceive, NewChildIsAttachedUnderTheParentsLockWithItsUniqueId)
{
    shared_ptr<Device> controller = make<Controller>(1);
    // A subtree built before it is attached moves under the parent's lock
    // as a whole.
    shared_ptr<Device> drive = make<Drive>(4);
    shared_ptr<Device> below = make<Drive>(5);
    drive->receive(below);

    EXPECT_TRUE(controller->receive(drive));
    // The argument is a fresh object with the same number, so the lookup has to go by equality and
    // not by address.
    EXPECT_TRUE(controller->hasChild(make<Drive>(4)));
    EXPECT_TRUE(drive->hasParent());
    EXPECT_EQ(drive.get(), drive->getDevicePtr().get());
    // The parent itself hangs nowhere, so it has no handle to give.
    EXPECT_FALSE(drive->pParent());
    // Unlike its parent's parent, the drive is an entry in a child list, so there is a shared
    // handle that pParent can return.
    EXPECT_EQ(drive.get(), below->pParent().get());
    EXPECT_EQ("SD:4", drive->getValueFor(DeviceNames::ATTR_NAME_UNIQUE_ID));
    EXPECT_TRUE(drive->sharesLockWith(*controller));
    // The lock has to reach every level of the attached subtree. A device left on its old lock
    // would not be guarded together with the rest of the tree.
    EXPECT_TRUE(below->sharesLockWith(*controller));
    EXPECT_FALSE(controller->hasParent());
    EXPECT_FALSE(controller->pParent());
    EXPECT_FALSE(controller->getDevicePtr());
}

// The handle is the entry of the parent's list that holds the device, and
// only while one does: taken off the list, put back, or outliving its
// parent.
TEST(DeviceReceive, TheHandleIsTheParentsListEntryWhileTheListHoldsTheDevice)
{
    shared_ptr<Device> controller = make<Controller>(1);
    shared_ptr<Device> drive = make<Drive>(4);
    // Ten siblings, 10 to 19, come first, so the drive is the eleventh entry and a lookup that
    // merely took the front of the list would return the wrong device.
    for (unsigned number = 10; number < 20; ++number)
        controller->receive(make<Drive>(number));
    controller->receive(drive);
    EXPECT_EQ(drive.get(), drive->getDevicePtr().get());

    // Removing the entry directly leaves the parent link in place. The drive then still reports a
    // parent but has no list entry from which a handle could be taken.
    controller->removeChildImpl(drive);
    EXPECT_TRUE(drive->hasParent());
    EXPECT_FALSE(drive->getDevicePtr());
    controller->addChildImpl(drive);
    EXPECT_EQ(drive.get(), drive->getDevicePtr().get());

    // Listed by another device than its parent: no entry of the parent's.
    shared_ptr<Device> other = make<Controller>(2);
    controller->removeChildImpl(drive);
    other->addChildImpl(drive);
    // The parent link still names the first controller, so the search goes through that
    // controller's list and finds nothing, although the second one does hold the drive.
    EXPECT_FALSE(drive->getDevicePtr());
    other->removeChildImpl(drive);
    controller->addChildImpl(drive);
    EXPECT_EQ(drive.get(), drive->getDevicePtr().get());

    // This drops the test's handle on the controller, and the controller goes with it. The drive
    // lives on through its own handle, so its parent link must be cut or it would dangle.
    controller.reset();
    EXPECT_FALSE(drive->hasParent());
    EXPECT_FALSE(drive->getDevicePtr());
}

TEST(DeviceReceive, RediscoveredDeviceMergesIntoItsTwin)
{
    shared_ptr<Device> controller = make<Controller>(1);
    shared_ptr<Device> drive = make<Drive>(3);
    drive->Receive(Attribute("ATTR_NAME_OLD_ONLY", "kept"));
    drive->Receive(Attribute("ATTR_NAME_STATE", "old"));
    controller->receive(drive);

    shared_ptr<Device> again = make<Drive>(3);
    again->Receive(Attribute("ATTR_NAME_STATE", "new"));
    // False means merged, not failed: an equal child was already listed, so the newcomer gave up
    // its attributes and was not attached.
    EXPECT_FALSE(controller->receive(again));

    EXPECT_EQ(std::vector<std::string>({"SD:3"}), childIds(*controller));
    // The object listed first stays in the list, so handles to it taken elsewhere keep naming the
    // device that is in the tree.
    EXPECT_EQ(drive.get(), controller->beginChild()->get());
    EXPECT_EQ("new", drive->getValueFor("ATTR_NAME_STATE"));
    // A merge overwrites what the newcomer carries and leaves other attributes alone: STATE goes
    // from "old" to "new", while OLD_ONLY, absent from the newcomer, survives.
    EXPECT_EQ("kept", drive->getValueFor("ATTR_NAME_OLD_ONLY"));
    EXPECT_EQ("SD:3", drive->getValueFor(DeviceNames::ATTR_NAME_UNIQUE_ID));
    // The stub records each device it was updated with, so one entry shows that the update ran
    // exactly once and was given the newcomer.
    EXPECT_EQ(std::vector<const Device*>({again.get()}), static_cast<Drive&>(*drive).updatedWith);
    EXPECT_FALSE(again->hasParent());
}

TEST(DeviceReceive, MergeSavesAStaleChildFromRemoval)
{
    SmallTree tree;
    // Removing drive 1 marks its subtree deleted; merging a rediscovered
    // copy of a device clears the mark again.
    shared_ptr<Device> grandchild = tree.grandchild;
    tree.controller->clear(tree.drive1);
    EXPECT_FALSE(grandchild->isValid());
    // Attaching the marked device under a new parent already makes it valid again. The merge of an
    // equal drive 9 below must keep it so and add no second entry.
    tree.drive2->receive(grandchild);
    EXPECT_TRUE(grandchild->isValid());
    tree.drive2->receive(make<Drive>(9));
    EXPECT_TRUE(grandchild->isValid());
    EXPECT_EQ(1u, std::distance(tree.drive2->beginChild(), tree.drive2->endChild()));
}

TEST(DeviceReceive, ClassesWithoutIdentityMergeIntoTheFirst)
{
    shared_ptr<Device> controller = make<Controller>(1);
    shared_ptr<Device> first(new PlainDevice());
    shared_ptr<Device> second(new PlainDevice());
    EXPECT_TRUE(controller->receive(first));
    // Two separate plain devices count as equal, so a parent keeps at most one of them when they
    // arrive through receive.
    EXPECT_FALSE(controller->receive(second));
    EXPECT_EQ(1u, std::distance(controller->beginChild(), controller->endChild()));
}

TEST(DeviceReceive, RefusesToMakeTheTreeACycle)
{
    SmallTree tree;
    // The controller is two levels above the grandchild, so the check has to climb the whole
    // parent chain; comparing with the direct parent alone would let this cycle through.
    EXPECT_FALSE(tree.grandchild->receive(tree.controller));
    EXPECT_FALSE(tree.drive1->receive(tree.drive1));
    // An empty handle is refused with the same false as a cycle, so the result alone does not tell
    // a merge from a refusal.
    EXPECT_FALSE(tree.drive1->receive(shared_ptr<Device>()));
    EXPECT_FALSE(tree.controller->hasParent());
    EXPECT_EQ(std::vector<std::string>({"SD:9"}), childIds(*tree.drive1));
}

TEST(DeviceClear, RemovesTheWholeSubtree)
{
    SmallTree tree;
    // The result points at the entry after the removed one, which lets a caller remove children
    // while walking the list. Drive 1 was first, so drive 2 comes next.
    auto next = tree.controller->clear(tree.drive1);

    EXPECT_EQ(tree.drive2.get(), next->get());
    EXPECT_EQ(std::vector<std::string>({"SD:2"}), childIds(*tree.controller));
    EXPECT_FALSE(tree.drive1->hasParent());
    EXPECT_TRUE(tree.drive1->isValid()); // the cleared child keeps its own mark
    EXPECT_FALSE(tree.grandchild->isValid());
    EXPECT_FALSE(tree.grandchild->hasParent());
    // The subtree is taken apart, not just cut off at the top: drive 1 loses its own child too,
    // even though the test still holds both.
    EXPECT_EQ(tree.drive1->beginChild(), tree.drive1->endChild());
}

TEST(DeviceClear, ADeviceThatIsNotAChildChangesNothing)
{
    SmallTree tree;
    // The grandchild is in the tree but not in the controller's own list. Clear looks at direct
    // children, returns the end iterator and marks nothing as deleted.
    EXPECT_EQ(tree.controller->endChild(), tree.controller->clear(tree.grandchild));
    EXPECT_EQ(tree.drive1.get(), tree.grandchild->pParent().get());
    EXPECT_TRUE(tree.grandchild->isValid());
    EXPECT_EQ(2u, std::distance(tree.controller->beginChild(), tree.controller->endChild()));
}

TEST(DeviceClear, RemovedDevicesDropTheirOwnAssociations)
{
    // Two removed devices listing each other would otherwise keep each
    // other alive for ever.
    SmallTree tree;
    tree.drive1->receive(associationOf(kDataDrive, {tree.grandchild}));
    tree.grandchild->receive(associationOf(kDataDrive, {tree.drive1}));
    // One call on the top of the subtree has to drop the associations on both levels, as each of
    // them holds a shared handle to the other device.
    tree.controller->clear(tree.drive1);
    EXPECT_FALSE(tree.drive1->hasAssociation(kDataDrive));
    EXPECT_FALSE(tree.grandchild->hasAssociation(kDataDrive));
}

TEST(DeviceAssociations, ReceiveReplacesByNameAndAnEmptyOneRemoves)
{
    SmallTree tree;
    shared_ptr<DeviceAssociation> first = associationOf(kDataDrive, {tree.drive1});
    shared_ptr<DeviceAssociation> second = associationOf(kDataDrive, {tree.drive2});
    EXPECT_TRUE(tree.controller->receive(first));
    EXPECT_TRUE(tree.controller->receive(associationOf("ASSOCIATION_SPARE_DRIVE", {tree.drive2})));
    EXPECT_TRUE(tree.controller->receive(second));

    EXPECT_EQ(second.get(), tree.controller->getAssociation(kDataDrive).get());
    // Three associations were received but two remain, because the second data drive association
    // took the place of the first and left the spare one untouched.
    EXPECT_EQ(2u, std::distance(tree.controller->beginAssociation(), tree.controller->endAssociation()));
    EXPECT_FALSE(tree.controller->getAssociation("ASSOCIATION_PORT_DEVICE"));

    // The return value tells whether an association is held afterwards, not whether something
    // changed: here one is removed and the result is still false.
    EXPECT_FALSE(tree.controller->receive(associationOf(kDataDrive, {})));
    EXPECT_FALSE(tree.controller->hasAssociation(kDataDrive));
    EXPECT_TRUE(tree.controller->hasAssociation("ASSOCIATION_SPARE_DRIVE"));

    // Clearing an association the device does not hold changes nothing.
    EXPECT_EQ(tree.controller->endAssociation(), tree.controller->clear(first));
    tree.controller->removeAssociation("ASSOCIATION_SPARE_DRIVE");
    EXPECT_EQ(tree.controller->beginAssociation(), tree.controller->endAssociation());
}

TEST(DeviceAssociation, ListsDuplicatesAndClearsTheFirstEntryOnly)
{
    shared_ptr<Device> drive = make<Drive>(1);
    shared_ptr<Device> other = make<Drive>(2);
    DeviceAssociation association(kDataDrive);
    EXPECT_EQ(0u, association.size());
    EXPECT_EQ(association.beginDevice(), association.endDevice());

    association.receive(drive);
    association.receive(other);
    association.receive(drive);
    EXPECT_EQ(3u, association.size());
    // The list is drive, other, drive. Clearing drive takes out the first entry and returns the
    // one behind it, leaving other, drive, so drive is now at index 1.
    EXPECT_EQ(other.get(), association.clear(drive)->get());
    EXPECT_EQ(2u, association.size());
    EXPECT_EQ(drive.get(), std::next(association.beginDevice())->get());
    // Here matching goes by identity: a new drive 1 equals the listed one but is another object,
    // so nothing is removed and the end iterator comes back.
    EXPECT_EQ(association.endDevice(), association.clear(make<Drive>(1)));
    EXPECT_EQ(kDataDrive, association.name());
}

TEST(DeviceClone, CopiesTheSubtreeDetachedUnderItsOwnLock)
{
    SmallTree tree;
    shared_ptr<Device> root = make<Controller>(7);
    // The controller gets a parent of its own so that the copy is taken from the middle of a tree
    // and can be shown to start out without one.
    root->receive(tree.controller);
    tree.controller->Receive(Attribute("ATTR_NAME_STATE", "ok"));
    tree.controller->receive(associationOf(kDataDrive, {tree.drive1}));

    shared_ptr<Device> copy = tree.controller->clone();

    EXPECT_NE(tree.controller.get(), copy.get());
    EXPECT_FALSE(copy->hasParent());
    EXPECT_EQ("ok", copy->getValueFor("ATTR_NAME_STATE"));
    EXPECT_TRUE(*copy == *tree.controller);
    // The source holds an association with its own drive 1. Carrying it over would make the copy
    // hold a device of the source tree.
    EXPECT_EQ(copy->beginAssociation(), copy->endAssociation());
    EXPECT_EQ(copy->beginOperation(), copy->endOperation());
    EXPECT_EQ(copy->beginUnavailableOperationReason(), copy->endUnavailableOperationReason());
    EXPECT_EQ(childIds(*tree.controller), childIds(*copy));
    shared_ptr<Device> copiedDrive1 = *copy->beginChild();
    EXPECT_NE(tree.drive1.get(), copiedDrive1.get());
    EXPECT_TRUE(copiedDrive1->hasParent());
    // Copied children are properly attached: each has its entry in the copied parent's list and
    // can give a handle from it.
    EXPECT_EQ(copiedDrive1.get(), copiedDrive1->getDevicePtr().get());
    EXPECT_EQ(childIds(*tree.drive1), childIds(*copiedDrive1));
    shared_ptr<Device> copiedGrandchild = *copiedDrive1->beginChild();

    EXPECT_FALSE(copy->sharesLockWith(*tree.controller));
    EXPECT_TRUE(copiedDrive1->sharesLockWith(*copy));
    EXPECT_TRUE(copiedGrandchild->sharesLockWith(*copy));
}

TEST(DeviceClone, CopyConstructionTakesNoChildren)
{
    SmallTree tree;
    // Copying the object directly takes its own state but not the child list; clone is the call
    // that copies the subtree as well.
    Controller copy(static_cast<const Controller&>(*tree.controller));
    EXPECT_EQ(copy.beginChild(), copy.endChild());
    EXPECT_FALSE(copy.sharesLockWith(*tree.controller));
}

// Records the text of each device in the order the traversal reaches it, so a test can compare the
// whole walk with one list of ids.
class OrderVisitor : public Core::VisitorDevice {
public:
    Core::OperationReturn visit(Device& device) override
    {
        order.push_back(device.toString());
        return Core::OperationReturn();
    }
    std::vector<std::string> order;
};

TEST(DeviceAccept, VisitsChildrenBeforeTheirParent)
{
    SmallTree tree;
    OrderVisitor visitor;
    tree.controller->Accept(visitor);
    // The walk is depth first: grandchild 9, then its parent drive 1, then the sibling drive 2,
    // and the controller last.
    EXPECT_EQ(std::vector<std::string>({"SD:9", "SD:1", "SD:2", "SC:1"}), visitor.order);
}

TEST(DeviceComposite, ChildListKeepsDuplicatesAndDetachesByIdentity)
{
    Controller controller(1);
    shared_ptr<Device> drive = make<Drive>(1);
    EXPECT_TRUE(controller.addChildImpl(drive));
    // Unlike receive, addChildImpl does not look for an equal child, so the same drive is listed
    // twice and each removal takes out one entry.
    EXPECT_TRUE(controller.addChildImpl(drive));
    EXPECT_EQ(2u, std::distance(controller.beginChild(), controller.endChild()));
    EXPECT_EQ(drive.get(), controller.removeChildImpl(drive)->get());
    EXPECT_EQ(1u, std::distance(controller.beginChild(), controller.endChild()));
    EXPECT_EQ(controller.endChild(), controller.removeChildImpl(make<Drive>(1)));
    EXPECT_EQ(1u, std::distance(controller.beginChild(), controller.endChild()));
}

TEST(DeviceComposite, DestructionEmptiesTheSubtreesAssociationsAndParentLinks)
{
    // These handles are declared outside the inner scope so that the devices survive the tree and
    // can be inspected after the controller is gone.
    shared_ptr<Device> drive1;
    shared_ptr<Device> grandchild;
    shared_ptr<Device> outsider = make<Drive>(40);
    {
        SmallTree tree;
        drive1 = tree.drive1;
        grandchild = tree.grandchild;
        drive1->receive(associationOf(kDataDrive, {tree.drive2}));
        grandchild->receive(associationOf(kDataDrive, {outsider}));
    }
    EXPECT_FALSE(drive1->hasAssociation(kDataDrive));
    EXPECT_FALSE(grandchild->hasAssociation(kDataDrive));
    // The parent is gone: the survivor no longer points at it.
    EXPECT_FALSE(drive1->hasParent());
    EXPECT_FALSE(drive1->pParent());
    // Drive 1 is still alive through the test's handle and keeps its own child, so only the link
    // to the destroyed controller is cut.
    EXPECT_TRUE(grandchild->hasParent());
}

// Devices that only the tree and each other's associations hold go with
// the tree, whether the associations run between siblings or both ways; a
// device held from outside below one that goes, or kept by an outside
// association, stays emptied of its associations and out of the tree.
TEST(DeviceComposite, DestructionFreesDevicesKeptOnlyByTheTreeAndTheirAssociations)
{
    // Weak handles observe the devices without keeping them alive; shared ones would make the
    // expiry checks below fail.
    Common::weak_ptr<Device> controller;
    Common::weak_ptr<Device> drive1;
    Common::weak_ptr<Device> drive2;
    shared_ptr<Device> grandchild;
    shared_ptr<Device> outsider = make<Drive>(40);
    {
        SmallTree tree;
        tree.drive1->receive(associationOf(kDataDrive, {tree.drive2}));
        tree.drive2->receive(associationOf(kDataDrive, {tree.drive1, tree.grandchild}));
        tree.grandchild->receive(associationOf(kDataDrive, {tree.drive1, outsider}));
        // The outsider is not part of the tree, so its association survives the destruction and is
        // the one thing that still holds drive 2.
        outsider->receive(associationOf(kDataDrive, {tree.drive2}));
        controller = tree.controller;
        drive1 = tree.drive1;
        drive2 = tree.drive2;
        grandchild = tree.grandchild;
    }
    EXPECT_TRUE(controller.expired());
    EXPECT_TRUE(drive1.expired());
    EXPECT_FALSE(grandchild->hasAssociation(kDataDrive));
    // In contrast to the previous test nothing holds drive 1 any more, so it is destroyed and the
    // grandchild loses its parent.
    EXPECT_FALSE(grandchild->hasParent());
    {
        // The shared handle from lock keeps drive 2 alive, so it is confined to this block;
        // otherwise the last expiry check could not succeed.
        const shared_ptr<Device> kept = drive2.lock();
        ASSERT_TRUE(kept);
        EXPECT_FALSE(kept->hasAssociation(kDataDrive));
        EXPECT_FALSE(kept->hasParent());
    }
    outsider->removeAssociation(kDataDrive);
    EXPECT_TRUE(drive2.expired());
}

} // namespace
