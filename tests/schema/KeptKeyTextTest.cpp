// The key texts the storage classes keep: each stays what a fresh reading of
// its device and the devices above it gives, after every change it rests on.
#include "core/module/KAVUModVocabulary.h"
#include "schema/logical/LogicalDriveVocabulary.h"
#include "schema/enclosures/Phy.h"
#include "schema/drives/PhysicalDriveVocabulary.h"
#include "schema/controllers/Port.h"
#include "tests/support/rigs/SchemaTree.h"

#include <gtest/gtest.h>

#include <functional>

using namespace SchemaTest;

namespace {

using Interface::KAVUMod::Device::ATTR_NAME_TYPE;
using Interface::KAVUMod::Device::ATTR_NAME_UNIQUE_ID;

// root > AC:K1 > drive 5 > phy 2, and below AC:K1 also logical drive 3,
// array 1 and port 4; AC:K2 beside AC:K1.
struct StorageTree {
    DevicePtr root = newRoot();
    Common::shared_ptr<Schema::ArrayController> controller = attach(root, SchemaTest::controller("K1"));
    Common::shared_ptr<Schema::ArrayController> other = attach(root, SchemaTest::controller("K2"));
    Common::shared_ptr<Schema::PhysicalDrive> drive = attach(controller, SchemaTest::drive(5));
    Common::shared_ptr<Schema::Phy> phy = attach(drive, make<Schema::Phy>(2));
    Common::shared_ptr<Schema::LogicalDrive> logical = attach(controller, logicalDrive(3));
    Common::shared_ptr<Schema::Array> arrayOne = attach(controller, array(1, mapOf(16, {5})));
    Common::shared_ptr<Schema::Port> port = attach(controller, make<Schema::Port>("controller-handle", 4));

    std::vector<std::string> keys() const
    {
        return {drive->toString(), phy->toString(), logical->toString(), arrayOne->toString(), port->toString()};
    }
};

TEST(SchemaKeptKeyText, FollowsTheAttributesFieldsAndParentsItRestsOn)
{
    struct Case {
        const char* what;
        std::function<void(StorageTree&)> change;
        std::vector<std::string> expected;
    };
    namespace Drive = Interface::StorageMod::PhysicalDrive;
    namespace Logical = Interface::StorageMod::LogicalDrive;
    const Case cases[] = {
        {"nothing", [](StorageTree&) {},
         {"AC:K1,PD:5", "AC:K1,PD:5,PY:2", "AC:K1,LD:3", "AC:K1,A:1", "AC:K1,Port:4"}},
        {"the drive's number",
         [](StorageTree& t) { t.drive->Receive(Core::Attribute(Drive::ATTR_NAME_DEVICE_NUMBER, "7")); },
         {"AC:K1,PD:7", "AC:K1,PD:7,PY:2", "AC:K1,LD:3", "AC:K1,A:1", "AC:K1,Port:4"}},
        {"the logical drive's number",
         [](StorageTree& t) { t.logical->Receive(Core::Attribute(Logical::ATTR_NAME_DRIVE_NUMBER, "9")); },
         {"AC:K1,PD:5", "AC:K1,PD:5,PY:2", "AC:K1,LD:9", "AC:K1,A:1", "AC:K1,Port:4"}},
        {"the array's number taken from a newer copy", [](StorageTree& t) { t.arrayOne->UpdateWith(array(2, mapOf(16, {5}))); },
         {"AC:K1,PD:5", "AC:K1,PD:5,PY:2", "AC:K1,LD:3", "AC:K1,A:2", "AC:K1,Port:4"}},
        {"the controller's type", [](StorageTree& t) { t.controller->Receive(Core::Attribute(ATTR_NAME_TYPE, "OTHER")); },
         {",PD:5", ",PD:5,PY:2", ",LD:3", ",A:1", ",Port:4"}},
        {"the drive hung below another controller", [](StorageTree& t) { t.other->receive(t.drive); },
         {"AC:K2,PD:5", "AC:K2,PD:5,PY:2", "AC:K1,LD:3", "AC:K1,A:1", "AC:K1,Port:4"}},
    };
    for (const Case& test : cases) {
        StorageTree tree;
        tree.keys();
        test.change(tree);
        EXPECT_EQ(test.expected, tree.keys()) << test.what;
    }
}

TEST(SchemaKeptKeyText, IsTheUniqueIdPublishedWhenADeviceIsFoundAgain)
{
    StorageTree tree;
    EXPECT_EQ("AC:K1,PD:5,PY:2", tree.phy->getValueFor(ATTR_NAME_UNIQUE_ID));
    tree.drive->Receive(Core::Attribute(Interface::StorageMod::PhysicalDrive::ATTR_NAME_DEVICE_NUMBER, "6"));
    EXPECT_TRUE(tree.drive->receiveAgain(DevicePtr(tree.phy)));
    EXPECT_EQ("AC:K1,PD:6,PY:2", tree.phy->getValueFor(ATTR_NAME_UNIQUE_ID));
}

} // namespace
