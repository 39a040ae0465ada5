// Blocks of a logical drive from its node: block 0 read and written
// through the controller (sizes learned per controller, the count bytes),
// and any block through the drive's own operating-system handle.
#include "tests/support/rigs/SchemaTree.h"
#include "simulator/kernel/SimKernel.h"
#include "tests/support/rigs/BmicControllerRig.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/commands/LogicalIOCommand.h"

#include <gtest/gtest.h>

using namespace SchemaTest;
using Sim::BmicController;

namespace {

using ReadBlock = SenseLogicalDriveCommand<ReadLogicalDriveTrait>;
using WriteBlock = SetLogicalDriveCommand<WriteLogicalDriveTrait>;

class LogicalDriveBlockCommandTest : public ::testing::Test {
protected:
    // The initialisers depend on the member order below: the rig needs the simulator's kernel, the
    // controller the rig's handle, and the logical drive the controller.
    LogicalDriveBlockCommandTest()
        : rig(sim.kernel()), root(newRoot()), ac(attach(root, controller("1", rig.handle))),
          ld(attach(attach(ac, array(0, mapOf(16, {1}))), logicalDrive(2)))
    {
        // More bytes than either read asks for (512 and 1024), so the lengths seen in the tests
        // come from the command and not from the end of the data.
        rig.controller->setBlock(0x20, std::vector<uint8_t>(4096, 0x33));
    }

    // Needs at least one request sent before, since back() of an empty vector is undefined.
    BmicController::Request lastRequest() const { return rig.controller->requests().back(); }

    Sim::Environment sim;
    TransportTest::BmicControllerRig rig;
    DevicePtr root;
    Common::shared_ptr<Schema::ArrayController> ac;
    Common::shared_ptr<Schema::LogicalDrive> ld;
};

TEST_F(LogicalDriveBlockCommandTest, AReadLearnsFiveHundredTwelveBytesOnTheController)
{
    // No size is known for this opcode yet. The read goes out with 512 bytes, and on success that
    // size is kept on the controller under opcode 0x20.
    ReadBlock first(ld->logicalDriveNumber());
    EXPECT_TRUE(first(*ld));
    EXPECT_EQ(0x20, lastRequest().opcode);
    EXPECT_EQ(2, lastRequest().driveIndex);
    EXPECT_EQ(0u, lastRequest().parameter);
    EXPECT_EQ(512u, lastRequest().length);
    EXPECT_EQ(512u, ac->readSizeFromCacheFor(0x20));
    EXPECT_EQ(0x33, first.payload.bytes()[511]);

    // Replacing the kept size by hand shows that the next read takes its length from the
    // controller: 1024 instead of 512, for the request and the payload alike.
    ac->WriteSizeToCacheFor(0x20, 1024);
    ReadBlock second(2);
    EXPECT_TRUE(second(*ld));
    EXPECT_EQ(1024u, lastRequest().length);
    EXPECT_EQ(1024u, second.payload.size());
}

TEST_F(LogicalDriveBlockCommandTest, AWriteSendsItsBufferAndTheCountBytesCarryAnOverride)
{
    // A kept size for the write opcode must not matter: the write sends the 512 bytes of its
    // buffer, not 4096.
    ac->WriteSizeToCacheFor(0x30, 4096);
    const std::vector<uint8_t> block(512, 0x44);
    WriteBlock write(2, block.data(), block.size());
    EXPECT_TRUE(write(*ld));
    EXPECT_EQ(0x30, lastRequest().opcode);
    EXPECT_EQ(BmicController::Direction::Out, lastRequest().direction);
    EXPECT_EQ(block, lastRequest().dataOut);
    EXPECT_EQ(512u, lastRequest().length);

    WriteBlock counted(2, block.data(), block.size());
    // The override goes into bytes 7 and 8 with the high byte first, so 1 becomes 0x00, 0x01. The
    // data sent remains the full 512 bytes.
    counted.cdbLength = 1;
    EXPECT_TRUE(counted(*ld));
    EXPECT_EQ(0x00, lastRequest().cdb[7]);
    EXPECT_EQ(0x01, lastRequest().cdb[8]);
    EXPECT_EQ(512u, lastRequest().dataOut.size());
}

TEST_F(LogicalDriveBlockCommandTest, BlocksOfTheVolumeGoThroughTheDrivesOwnHandle)
{
    auto volume = std::make_shared<Sim::ScriptedTarget>();
    // These address bytes must agree with the text CISS:0500004000000000 in the handle below, or
    // the read would not reach this volume.
    rig.model->attachLun(Sim::Address8{0x05, 0x00, 0x00, 0x40}, volume);
    volume->on(0x88, [](const Sim::ScsiExchange&) {
        Sim::ScsiAnswer answer;
        answer.dataIn.assign(512, 0x6B);
        return answer;
    });
    const std::string handle = TransportTest::handleWith(
        {{4, "/dev/cciss/c0d0"}, {20, "0"}, {21, "CISS:0500004000000000"}, {24, "CISS:0000000000000000"}});
    // This drive carries a handle of its own, unlike the fixture's drive, which is reached through
    // the controller.
    auto own = attach(ac, make<Schema::LogicalDrive>(7, handle));
    std::vector<unsigned char> block(512, 0);
    LogicalIOCommand read(false, block.data(), 512, own->logicalDriveBlockSize(), 0x20);
    EXPECT_TRUE(read(*own));
    ASSERT_EQ(1u, volume->exchanges().size());
    EXPECT_EQ(0x88, volume->exchanges()[0].cdb[0]);
    // The block number 0x20 travels in the command; its low byte is byte 9.
    EXPECT_EQ(0x20, volume->exchanges()[0].cdb[9]);
    EXPECT_EQ(0x6B, block[511]);
    // The controller saw no request, so the read went straight to the volume.
    EXPECT_TRUE(rig.controller->requests().empty());
}

} // namespace
