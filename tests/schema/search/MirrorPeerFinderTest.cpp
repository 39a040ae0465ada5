// The mirror peer of a logical drive: the first logical drive below the
// drive's storage system whose signature is the drive's other signature,
// found as a fresh walk would find it through validity, type, signature
// and shape changes, with the walk kept while no logical drive comes or
// goes.
#include "core/module/KAVUModVocabulary.h"
#include "schema/search/ControllerFinders.h"
#include "schema/logical/LogicalDriveVocabulary.h"
#include "tests/support/rigs/SchemaTree.h"

#include <gtest/gtest.h>

using namespace SchemaTest;

namespace {

// A logical drive whose validity a test sets, counting how often a walk
// lists its children.
class TestLogicalDrive : public Schema::LogicalDrive {
public:
    explicit TestLogicalDrive(unsigned short number) : Schema::LogicalDrive(number, "logical-drive-handle") {}
    bool isValid() const override { return valid && Schema::LogicalDrive::isValid(); }
    ChildIterator beginChild() const override
    {
        ++listed;
        return Schema::LogicalDrive::beginChild();
    }
    bool valid = true;
    mutable int listed = 0;
};

Common::shared_ptr<TestLogicalDrive> signed_(unsigned short number, const char* signature, const char* other)
{
    auto drive = make<TestLogicalDrive>(number);
    drive->Receive(Core::Attribute("ATTR_NAME_SIGNATURE", signature));
    if (other != nullptr)
        drive->Receive(Core::Attribute("ATTR_NAME_SIGNATURE_OTHER", other));
    return drive;
}

// root
//   controller 1
//     array 0: LD 0 (A, other B), LD 1 (B, other A)
//     array 1: LD 2 (B, other C)
class MirrorPeerTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = newRoot();
        ac = attach(root, controller("1"));
        array0 = attach(ac, array(0, mapOf(16, {0, 1})));
        array1 = attach(ac, array(1, mapOf(16, {2})));
        attach(array0, ld0);
        attach(array0, ld1);
        attach(array1, ld2);
    }

    DevicePtr peerOf(const DevicePtr& drive) { return mirrorPeerLogicalDriveFinder(drive); }

    DevicePtr root;
    DevicePtr ac;
    DevicePtr array0;
    DevicePtr array1;
    Common::shared_ptr<TestLogicalDrive> ld0 = signed_(0, "A", "B");
    Common::shared_ptr<TestLogicalDrive> ld1 = signed_(1, "B", "A");
    Common::shared_ptr<TestLogicalDrive> ld2 = signed_(2, "B", "C");
};

TEST_F(MirrorPeerTree, FollowsValiditySignatureTypeAndShapeAsAFreshWalkWould)
{
    EXPECT_EQ(ld1.get(), peerOf(ld0).get());
    EXPECT_EQ(ld0.get(), peerOf(ld1).get());
    EXPECT_EQ(nullptr, peerOf(ld2).get()) << "no drive carries signature C";
    EXPECT_EQ(nullptr, peerOf(DevicePtr()).get());
    EXPECT_EQ(nullptr, peerOf(attach(array1, signed_(3, "D", nullptr))).get()) << "no other signature";

    // A drive that is not valid is passed; so is everything below an array
    // that is not, and the next one in walk order answers.
    ld1->valid = false;
    EXPECT_EQ(ld2.get(), peerOf(ld0).get());
    ld1->valid = true;
    EXPECT_EQ(ld1.get(), peerOf(ld0).get());

    // Signatures and the type are asked again on every answer.
    ld1->Receive(Core::Attribute("ATTR_NAME_SIGNATURE", "E"));
    EXPECT_EQ(ld2.get(), peerOf(ld0).get());
    ld1->Receive(Core::Attribute("ATTR_NAME_SIGNATURE", "B"));
    ld1->Clear(Interface::KAVUMod::Device::ATTR_NAME_TYPE);
    EXPECT_EQ(ld2.get(), peerOf(ld0).get());
    ld1->Receive(Core::Attribute(Interface::KAVUMod::Device::ATTR_NAME_TYPE,
                                 Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE));
    EXPECT_EQ(ld1.get(), peerOf(ld0).get());

    // A drive that comes or goes is seen by the next answer, wherever it
    // hangs.
    auto earlier = signed_(9, "B", "A");
    array0->receive(DevicePtr(earlier));
    EXPECT_EQ(ld1.get(), peerOf(ld0).get()) << "the new drive hangs after LD 1";
    array0->clear(DevicePtr(ld1));
    EXPECT_EQ(earlier.get(), peerOf(ld0).get());
    array0->clear(DevicePtr(earlier));
    EXPECT_EQ(ld2.get(), peerOf(ld0).get());

    // A tree freed whole and built again is walked again.
    root.reset();
    ac.reset();
    array0.reset();
    array1.reset();
    ld1.reset();
    ld2.reset();
    DevicePtr newTop = newRoot();
    DevicePtr newController = attach(newTop, controller("2"));
    auto peer = attach(newController, signed_(5, "B", "A"));
    DevicePtr self = attach(newController, signed_(6, "A", "B"));
    EXPECT_EQ(peer.get(), peerOf(self).get());
}

// Drives and their children coming and going do not make the next answer
// walk the controller again: the read of every logical drive asks.
TEST_F(MirrorPeerTree, IsWalkedOnceWhileNoLogicalDriveComesOrGoes)
{
    peerOf(ld0);
    const int walked = ld2->listed;
    EXPECT_GT(walked, 0);
    for (unsigned short number = 10; number < 20; ++number) {
        DevicePtr physical = attach(ac, drive(number));
        EXPECT_EQ(ld1.get(), peerOf(ld0).get());
    }
    EXPECT_EQ(walked, ld2->listed);
    attach(array1, signed_(4, "F", "G"));
    EXPECT_EQ(ld1.get(), peerOf(ld0).get());
    EXPECT_GT(ld2->listed, walked);
}

} // namespace
