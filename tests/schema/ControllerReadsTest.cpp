// Replies read from the simulated controller through the device nodes and
// decoded by the classes: the controller's own identify for its support
// flags, and a logical drive's status read through its controller.
#include "schema/logical/LogicalDriveVocabulary.h"
#include "tests/support/rigs/SchemaTree.h"
#include "simulator/kernel/SimKernel.h"
#include "tests/support/rigs/BmicControllerRig.h"
#include "transport/bmic/BmicCommandTemplates.h"

#include <gtest/gtest.h>

using namespace SchemaTest;

namespace {

TEST(ControllerReads, SupportFlagsFromTheControllersOwnIdentify)
{
    Sim::Environment sim;
    TransportTest::BmicControllerRig rig(sim.kernel());
    DevicePtr root = newRoot();
    auto ac = attach(root, controller("1", rig.handle));
    std::vector<uint8_t> identify(512, 0);
    identify[184] = 0x01;
    identify[145] = 0x90;
    rig.controller->setBlock(0x11, identify);

    SenseControllerCommand<IdentifyControllerTrait> read;
    ASSERT_TRUE(read(*ac));
    ac->InitializeSupport(read.payload);
    EXPECT_FALSE(ac->allowRAID56());
    EXPECT_TRUE(ac->over2TBSupport());
    EXPECT_TRUE(ac->splitMirrorSupport());
    EXPECT_FALSE(ac->sasFeatureSupport());
    EXPECT_EQ(0x11, rig.controller->requests().back().opcode);
}

TEST(ControllerReads, VolumeStatusOfALogicalDriveReadThroughItsController)
{
    Sim::Environment sim;
    TransportTest::BmicControllerRig rig(sim.kernel());
    DevicePtr root = newRoot();
    auto ac = attach(root, controller("1", rig.handle));
    auto ld = attach(attach(ac, array(0, mapOf(16, {1}))), logicalDrive(3));
    std::vector<uint8_t> status(1536, 0);
    status[538] = 0x80;
    rig.controller->setBlock(0x12, 0, 3, status);

    SenseLogicalDriveCommand<SenseLogicalDriveStatusTrait> read(ld->logicalDriveNumber());
    ASSERT_TRUE(read(*ld));
    EXPECT_EQ(3, rig.controller->requests().back().driveIndex);
    EXPECT_EQ(Interface::StorageMod::LogicalDrive::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS,
              Schema::LogicalDrive::volumeStatus(read.payload));
}

} // namespace
