// The on-demand reads and the pass-through operations offered on a
// simulated controller and a drive reached directly, found by their names
// and performed the way a caller in the process does.
#include "operations/info/passthrough/AtaSmpPassThrough.h"
#include "operations/info/passthrough/BmicPassThrough.h"
#include "operations/info/controller/ReadDeviceLEDInfo.h"
#include "operations/info/drives/ReadExtendedInfo.h"
#include "operations/info/passthrough/ScsiPassThrough.h"
#include "schema/drives/NonBrisnelPhysicalDrive.h"
#include "tests/support/rigs/ControllerProfile.h"
#include "tests/operations/info/passthrough/PassThroughRig.h"
#include "tests/operations/info/ScopedOperations.h"
#include "simulator/scsi/SgDevice.h"
#include "simulator/drives/SimDisk.h"
#include "tests/support/rigs/HandleBuilder.h"
#include "transport/commands/ATACommand.h"
#include "transport/bmic/BmicCommandTemplates.h"

#include <gtest/gtest.h>

using namespace InfoTest;
using namespace PassThroughTest;

namespace {

// Both tests load a simulated device with the bytes it will answer, register operations through
// ScopedOperations, reenumerate the device, and then look operations up by name and perform them.
// Registration comes before the reenumeration, because the lookups afterwards expect the
// operations to be offered already. Command records are handed over as raw pointers, so each
// record lives on the test's stack until its run has returned, and its payload or buffer is read
// there. The first test checks that nothing runs unasked on a controller, the second that the
// extended read does run during reenumeration on a drive.
TEST(OperationsByName, OfferedOnTheControllerAndPerformedByName)
{
    Sim::Environment sim;
    ControllerTree tree(sim.kernel(), "ATTR_VALUE_CONTROLLER_NAME_STELLIX_A1", 32, 64);
    Block maintenance(512);
    // The 60 at offset 0 is expected back as the original duration, and the single 1 at byte 11 as
    // one device identifying.
    maintenance.set(0, 4, 60).set(4, 4, 12).set(8 + 3, 1, 1);
    tree.rig.controller->setBlock(0x17, maintenance.bytes);
    Block identify(512);
    // Stored low byte first: byte 0 is 0x44 and byte 3 is 0x11, which le32(0) puts together again
    // below.
    identify.set(0, 4, 0x11223344);
    tree.rig.controller->setBlock(0x11, identify.bytes);

    ScopedOperations operations;
    operations.add<Schema::ArrayController>(new Operations::ReadDeviceLEDInfo());
    operations.add<Schema::ArrayController>(new Operations::ReadBMICCommand());
    operations.add<Schema::ArrayController>(new Operations::WriteSCSICommand());
    tree.controller->Reenumerate(KeepControllers());
    // Offered, but none of them ran by itself.
    EXPECT_TRUE(tree.rig.controller->requests().empty());

    ASSERT_TRUE(tree.controller->hasOperation("OPERATION_READ_DEVICE_LED_INFO"));
    const Core::OperationReturn led =
        tree.controller->perform(tree.controller->getOperation("OPERATION_READ_DEVICE_LED_INFO"));
    EXPECT_EQ("60", valueOf(led, "ATTR_NAME_IDENTIFY_ORIGINAL_DURATION"));
    EXPECT_EQ("1", valueOf(led, "ATTR_NAME_NUM_DEVICES_IDENTIFYING"));

    ASSERT_TRUE(tree.controller->hasOperation("OPERATION_READ_BMIC_COMMAND"));
    SenseControllerCommand<IdentifyControllerTrait> command;
    Common::shared_ptr<Core::DeviceOperation> read = tree.controller->getOperation("OPERATION_READ_BMIC_COMMAND");
    // The cast to the base pointer matters: the argument is matched by its stored pointer type,
    // and a derived pointer is refused as invalid.
    setArgument(*read, "ATTR_NAME_BMIC_COMMAND", Core::AttributeValue(static_cast<BmicCommand*>(&command)));
    EXPECT_TRUE(tree.controller->perform(read));
    EXPECT_EQ(0x11223344u, Common::WireBytes(command.payload.bytes(), command.payload.size()).le32(0));
    // The arguments went with the run: performed again without, it is
    // refused.
    EXPECT_EQ("ATTR_VALUE_STATUS_ARGUMENT_MISSING",
              valueOf(tree.controller->perform(read), "ATTR_NAME_STATUS"));

    // Only the offer is checked here; this write is not performed.
    EXPECT_TRUE(tree.controller->hasOperation("OPERATION_WRITE_SCSI_COMMAND"));
}

TEST(OperationsByName, TheExtendedReadRunsByItselfOnADriveReachedDirectly)
{
    Sim::Environment sim;
    auto disk = std::make_shared<Sim::SimDisk>();
    std::vector<uint8_t> directory(512, 0);
    // A log directory has a two-byte page count for each log address, so log 0xB6 has its count at
    // byte 364; the 1 says it has one page.
    directory[2 * 0xB6] = 1;
    disk->ataLogs[{0x00, 0}] = directory;
    std::vector<uint8_t> wear(512, 0);
    wear[19] = 100;  // hours
    wear[27] = 0x64; // 1.00 percent
    disk->ataLogs[{0xB6, 0}] = wear;
    // The node path has to match the one in the handle below, or the drive would not reach this
    // disk.
    sim->addNode("/dev/sg0", std::make_shared<Sim::SgDevice>(disk));
    const std::string handle =
        TransportTest::handleWith({{3, "/sys/class/scsi_generic/sg0"}, {4, "/dev/sg0"}, {22, "SCSIPT"}});
    SchemaTest::DevicePtr root = SchemaTest::newRoot();
    auto drive = SchemaTest::attach(root, Common::shared_ptr<Schema::NonBrisnelPhysicalDrive>(
                                              new Schema::NonBrisnelPhysicalDrive(handle, handle)));
    drive->Receive(Core::Attribute("ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SATA_SSD"));

    ScopedOperations operations;
    operations.add<Schema::NonBrisnelPhysicalDrive>(new Operations::ReadExtendedInfo());
    operations.add<Schema::NonBrisnelPhysicalDrive>(new Operations::SendATACommand());
    drive->Reenumerate(KeepControllers());
    EXPECT_EQ("b6 ", valueOf(*drive, "ATTR_NAME_EXINFO_SUPPORTED_LOG_PAGE_LIST"));
    EXPECT_EQ("1.000000", valueOf(*drive, "ATTR_NAME_EXINFO_SSD_UTILIZATION"));
    // 1.00 percent used in 100 hours gives 10000 hours in all; the 9900 left are 412.5 days,
    // reported as 412.
    EXPECT_EQ("412", valueOf(*drive, "ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT"));

    ASSERT_TRUE(drive->hasOperation("OPERATION_SEND_ATA_COMMAND"));
    unsigned char data[512] = {};
    // Reads one page of log 0x00, the directory set up above, into the local buffer.
    ATAReadLogExt read(0x00, 0, 1, data, sizeof data);
    Common::shared_ptr<Core::DeviceOperation> send = drive->getOperation("OPERATION_SEND_ATA_COMMAND");
    setArgument(*send, "ATTR_NAME_ATA_COMMAND", Core::AttributeValue(static_cast<ATACommand*>(&read)));
    const Core::OperationReturn result = drive->perform(send);
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", valueOf(result, "ATTR_NAME_STATUS"));
    // The buffer started as zeros, so the 1 at byte 364 must have come from the disk's directory.
    EXPECT_EQ(1, data[2 * 0xB6]);
}

} // namespace
