// The ports below a device: walk order, validity and type as a fresh walk
// would find them, with the walk kept while no subtree holding a port comes
// or goes.
#include <gtest/gtest.h>

#include "core/memo/DeviceSearchMemo.h"
#include "core/devicemodel/ModRoot.h"
#include "schema/controllers/Port.h"
#include "schema/controllers/PortVocabulary.h"
#include "schema/search/PortsBelow.h"
#include "tests/core/TreeStubs.h"

#include <string>
#include <vector>

namespace {

using Common::shared_ptr;
using Core::Device;
using DevicePtr = shared_ptr<Device>;

// A drive whose validity a test sets, counting how often a walk lists its
// children.
class Drive : public TreeStubs::Drive {
public:
    using TreeStubs::Drive::Drive;
    bool isValid() const override { return valid && TreeStubs::Drive::isValid(); }
    ChildIterator beginChild() const override
    {
        ++listed;
        return TreeStubs::Drive::beginChild();
    }
    bool valid = true;
    mutable int listed = 0;
};

std::vector<unsigned short> numbersOf(const Core::DeviceList& ports)
{
    std::vector<unsigned short> numbers;
    for (const DevicePtr& port : ports) {
        const Schema::Port* typed = dynamic_cast<const Schema::Port*>(port.get());
        numbers.push_back(typed == nullptr ? 0xFFFF : typed->portNumber());
    }
    return numbers;
}

DevicePtr port(unsigned short number)
{
    return DevicePtr(new Schema::Port("controller-handle", number));
}

// root
//   SC:1: port 1, SD:1 (port 3 below it), port 2
class PortsBelowTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = (new Schema::ModRoot())->getDevicePtr();
        root->receive(controller);
        controller->receive(port1);
        controller->receive(drive1);
        drive1Ptr->receive(port3);
        controller->receive(port2);
    }

    DevicePtr root;
    DevicePtr controller{new TreeStubs::Controller(1)};
    Drive* drive1Ptr = new Drive(1);
    DevicePtr drive1{drive1Ptr};
    DevicePtr port1 = port(1);
    DevicePtr port2 = port(2);
    DevicePtr port3 = port(3);
};

TEST_F(PortsBelowTree, FollowsValidityTypeAndShapeAsAFreshWalkWould)
{
    using Numbers = std::vector<unsigned short>;
    EXPECT_EQ(Numbers({1, 3, 2}), numbersOf(Schema::portsBelow(controller)));
    EXPECT_EQ(Numbers({3}), numbersOf(Schema::portsBelow(drive1)));
    EXPECT_TRUE(Schema::portsBelow(DevicePtr()).empty());

    // Nothing at or below a device that is not valid, and back again.
    drive1Ptr->valid = false;
    EXPECT_EQ(Numbers({1, 2}), numbersOf(Schema::portsBelow(controller)));
    drive1Ptr->valid = true;
    EXPECT_EQ(Numbers({1, 3, 2}), numbersOf(Schema::portsBelow(controller)));

    // Only nodes that still carry the port type.
    port1->Clear(Interface::KAVUMod::Device::ATTR_NAME_TYPE);
    EXPECT_EQ(Numbers({3, 2}), numbersOf(Schema::portsBelow(controller)));
    port1->Receive(Core::Attribute(Interface::KAVUMod::Device::ATTR_NAME_TYPE,
                                   Interface::StorageMod::Port::ATTR_VALUE_TYPE_PORT));

    // A port that comes or goes is seen by the next answer, wherever it
    // hangs.
    Drive* drive2Ptr = new Drive(2);
    DevicePtr drive2(drive2Ptr);
    drive2->receive(port(4));
    controller->receive(drive2);
    EXPECT_EQ(Numbers({1, 3, 2, 4}), numbersOf(Schema::portsBelow(controller)));
    controller->clear(port2);
    EXPECT_EQ(Numbers({1, 3, 4}), numbersOf(Schema::portsBelow(controller)));

    // A tree freed whole and built again is walked again.
    root.reset();
    controller.reset();
    drive1.reset();
    port1.reset();
    port3.reset();
    drive2.reset();
    DevicePtr newRoot = (new Schema::ModRoot())->getDevicePtr();
    DevicePtr newController(new TreeStubs::Controller(1));
    newRoot->receive(newController);
    newController->receive(port(7));
    EXPECT_EQ(Numbers({7}), numbersOf(Schema::portsBelow(newController)));
}

// Drives coming and going, and their children, do not make the next answer
// walk the controller again: a drive read asks for every drive.
TEST_F(PortsBelowTree, IsWalkedOnceWhileNoPortComesOrGoes)
{
    Schema::portsBelow(controller);
    const int walked = drive1Ptr->listed;
    EXPECT_GT(walked, 0);
    for (unsigned number = 10; number < 20; ++number) {
        DevicePtr drive(new Drive(number));
        controller->receive(drive);
        drive->receive(DevicePtr(new TreeStubs::Drive(100 + number)));
        EXPECT_EQ(3u, Schema::portsBelow(controller).size());
    }
    EXPECT_EQ(walked, drive1Ptr->listed);
    controller->receive(port(5));
    EXPECT_EQ(4u, Schema::portsBelow(controller).size());
    EXPECT_GT(drive1Ptr->listed, walked);
}

// A re-enumeration's end lets go of the kept walk: the next answer walks
// again and finds what the kept one would have.
TEST_F(PortsBelowTree, IsWalkedAgainAfterAReenumerationEnds)
{
    using Numbers = std::vector<unsigned short>;
    EXPECT_EQ(Numbers({1, 3, 2}), numbersOf(Schema::portsBelow(controller)));
    const int walked = drive1Ptr->listed;
    EXPECT_EQ(Numbers({1, 3, 2}), numbersOf(Schema::portsBelow(controller)));
    EXPECT_EQ(walked, drive1Ptr->listed);
    Core::endOfPass();
    EXPECT_EQ(Numbers({1, 3, 2}), numbersOf(Schema::portsBelow(controller)));
    EXPECT_GT(drive1Ptr->listed, walked);
}

} // namespace
