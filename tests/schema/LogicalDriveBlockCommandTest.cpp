// Block 0 of a logical drive read and written through the controller, from
// the logical-drive node: sizes learned per controller, the count bytes.
#include "tests/schema/SchemaTree.h"
#include "tests/sim/SimKernel.h"
#include "tests/transport/BmicControllerRig.h"
#include "transport/BmicCommandTemplates.h"

#include <gtest/gtest.h>

using namespace SchemaTest;
using Sim::BmicController;

namespace {

using ReadBlock = SenseLogicalDriveCommand<ReadLogicalDriveTrait>;
using WriteBlock = SetLogicalDriveCommand<WriteLogicalDriveTrait>;

class LogicalDriveBlockCommandTest : public ::testing::Test {
protected:
    LogicalDriveBlockCommandTest()
        : rig(sim.kernel()), root(newRoot()), ac(attach(root, controller("1", rig.handle))),
          ld(attach(attach(ac, array(0, mapOf(16, {1}))), logicalDrive(2)))
    {
        rig.controller->setBlock(0x20, std::vector<uint8_t>(4096, 0x33));
    }

    BmicController::Request lastRequest() const { return rig.controller->requests().back(); }

    Sim::Environment sim;
    TransportTest::BmicControllerRig rig;
    DevicePtr root;
    Common::shared_ptr<Schema::ArrayController> ac;
    Common::shared_ptr<Schema::LogicalDrive> ld;
};

TEST_F(LogicalDriveBlockCommandTest, AReadLearnsFiveHundredTwelveBytesOnTheController)
{
    ReadBlock first(ld->logicalDriveNumber());
    EXPECT_TRUE(first(*ld));
    EXPECT_EQ(0x20, lastRequest().opcode);
    EXPECT_EQ(2, lastRequest().driveIndex);
    EXPECT_EQ(0u, lastRequest().parameter);
    EXPECT_EQ(512u, lastRequest().length);
    EXPECT_EQ(512u, ac->readSizeFromCacheFor(0x20));
    EXPECT_EQ(0x33, first.payload.bytes()[511]);

    ac->WriteSizeToCacheFor(0x20, 1024);
    ReadBlock second(2);
    EXPECT_TRUE(second(*ld));
    EXPECT_EQ(1024u, lastRequest().length);
    EXPECT_EQ(1024u, second.payload.size());
}

TEST_F(LogicalDriveBlockCommandTest, AWriteSendsItsBufferAndTheCountBytesCarryAnOverride)
{
    ac->WriteSizeToCacheFor(0x30, 4096);
    const std::vector<uint8_t> block(512, 0x44);
    WriteBlock write(2, block.data(), block.size());
    EXPECT_TRUE(write(*ld));
    EXPECT_EQ(0x30, lastRequest().opcode);
    EXPECT_EQ(BmicController::Direction::Out, lastRequest().direction);
    EXPECT_EQ(block, lastRequest().dataOut);
    EXPECT_EQ(512u, lastRequest().length);

    WriteBlock counted(2, block.data(), block.size());
    counted.cdbLength = 1;
    EXPECT_TRUE(counted(*ld));
    EXPECT_EQ(0x00, lastRequest().cdb[7]);
    EXPECT_EQ(0x01, lastRequest().cdb[8]);
    EXPECT_EQ(512u, lastRequest().dataOut.size());
}

} // namespace
