// BMIC commands of devices below a controller travel up the tree to the
// controller's own transport and reach the simulated controller on its
// handle; identify physical drive over that path.
#include "core/module/KAVUModVocabulary.h"
#include "tests/support/rigs/SchemaTree.h"
#include "simulator/kernel/SimKernel.h"
#include "tests/support/rigs/BmicControllerRig.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/commands/CommandModVocabulary.h"

#include <gtest/gtest.h>

using namespace SchemaTest;
using Sim::BmicController;
using namespace Interface::KAVUMod::OperationReturn;

namespace {

class BmicForwardingTest : public ::testing::Test {
protected:
    BmicForwardingTest()
        : rig(sim.kernel()), root(newRoot()), ac(attach(root, controller("1", rig.handle, 32, 128)))
    {
    }

    std::vector<BmicController::Request> requests() const { return rig.controller->requests(); }

    Sim::Environment sim;
    TransportTest::BmicControllerRig rig;
    DevicePtr root;
    Common::shared_ptr<Schema::ArrayController> ac;
};

TEST_F(BmicForwardingTest, DevicesAtAnyDepthSendThroughTheirController)
{
    auto pd = attach(ac, drive(3));
    auto a = attach(ac, array(0, mapOf(16, {3})));
    auto ld = attach(a, logicalDrive(1));
    rig.controller->setBlock(0x15, std::vector<uint8_t>(2560, 0x5A));
    struct Case {
        const char* what;
        BMICDevice& transport;
    };
    const Case cases[] = {{"physical drive below the controller", *pd}, {"array", *a}, {"logical drive below an array", *ld}};
    for (const Case& c : cases) {
        rig.controller->clearRequests();
        SensePhysicalDriveCommand<IdentifyPhysicalDriveTrait, true> identify(3);
        EXPECT_TRUE(identify(c.transport)) << c.what;
        ASSERT_EQ(1u, requests().size()) << c.what;
        EXPECT_EQ(0x15, requests()[0].opcode) << c.what;
        EXPECT_EQ(0x5A, identify.payload.bytes()[2559]) << c.what;
        EXPECT_EQ(32, c.transport.maxLogicalUnits()) << c.what;
        EXPECT_EQ(128, c.transport.maxPhysicalUnits()) << c.what;
    }
    ld->WriteSizeToCacheFor(0x77, 1000);
    EXPECT_EQ(1000u, ac->readSizeFromCacheFor(0x77));
    EXPECT_EQ(1000u, pd->readSizeFromCacheFor(0x77));
}

TEST_F(BmicForwardingTest, ADeviceWithoutAControllerAboveSendsNothing)
{
    auto orphan = drive(3);
    auto underAdapter = attach(attach(root, make<Schema::HostBusAdapter>("hba")), drive(4));
    for (Schema::PhysicalDrive* d : {orphan.get(), underAdapter.get()}) {
        EXPECT_EQ(0, d->maxPhysicalUnits());
        EXPECT_EQ(0, d->maxLogicalUnits());
        d->WriteSizeToCacheFor(0x15, 4096);
        EXPECT_EQ(0u, d->readSizeFromCacheFor(0x15));
        Common::copy_ptr<_PHYSICAL_DRIVE_STATUS> response;
        const Core::OperationReturn result = Schema::PhysicalDrive::identifyPhysicalDrive(DevicePtr(), *d, 3, response);
        EXPECT_FALSE(result);
        EXPECT_EQ(Interface::CommandMod::ATTR_VALUE_STATUS_COMMUNICATION_ERROR, result.getValueFor(ATTR_NAME_STATUS));
        EXPECT_TRUE(result.hasAttribute(ATTR_NAME_LOW_LEVEL_STATUS));
    }
    EXPECT_TRUE(requests().empty());
}

TEST_F(BmicForwardingTest, IdentifyAddressesTheDriveAndCopiesTheReply)
{
    auto pd = attach(ac, drive(0x0102));
    std::vector<uint8_t> reply(2560, 0);
    reply[120] = 2;
    reply[2559] = 0xEE;
    rig.controller->setBlock(0x15, reply);
    Common::copy_ptr<_PHYSICAL_DRIVE_STATUS> response(16);
    const Core::OperationReturn result = Schema::PhysicalDrive::identifyPhysicalDrive(DevicePtr(), *pd, 0x0102, response);
    EXPECT_TRUE(result);
    ASSERT_EQ(1u, requests().size());
    const std::vector<uint8_t> cdb = requests()[0].cdb;
    EXPECT_EQ(0x02, cdb[2]);
    EXPECT_EQ(0x01, cdb[9]);
    EXPECT_EQ(2560u, requests()[0].length);
    ASSERT_EQ(2560u, response.size());
    EXPECT_EQ(0xEE, response.bytes()[2559]);
    EXPECT_EQ("ATTR_VALUE_INTERFACE_SAS", Schema::PhysicalDrive::interfaceTypeEx(response));
    EXPECT_EQ(2560u, ac->readSizeFromCacheFor(0x15));

    // A larger size learned for the code makes the next identify read more;
    // the reply holds the 2560 bytes the controller returned.
    ac->WriteSizeToCacheFor(0x15, 3072);
    rig.controller->clearRequests();
    EXPECT_TRUE(Schema::PhysicalDrive::identifyPhysicalDrive(DevicePtr(), *ac, 0x0102, response));
    EXPECT_EQ(3072u, requests().at(0).length);
    EXPECT_EQ(2560u, response.size());
}

TEST_F(BmicForwardingTest, AFailedIdentifyPublishesTheCommandsStatusAndHoldsNoReply)
{
    auto pd = attach(ac, drive(1));
    rig.controller->setBlock(0x15, std::vector<uint8_t>(2560, 1));
    rig.controller->injectFault(Sim::checkCondition(5, 0x24, 0));
    Common::copy_ptr<_PHYSICAL_DRIVE_STATUS> response(16);
    const Core::OperationReturn result = Schema::PhysicalDrive::identifyPhysicalDrive(DevicePtr(), *pd, 1, response);
    EXPECT_FALSE(result);
    EXPECT_EQ("2", result.getValueFor(ATTR_NAME_SCSI_STATUS));
    EXPECT_EQ("5", result.getValueFor(ATTR_NAME_SCSI_SENSE_KEY));
    EXPECT_EQ("36", result.getValueFor(ATTR_NAME_SCSI_ASC));
    EXPECT_FALSE(result.hasAttribute(ATTR_NAME_LOW_LEVEL_STATUS));
    EXPECT_EQ(0u, response.size()); // the refused command returned no data

    BmicController::Fault unreachable;
    unreachable.failErrno = 5;
    rig.controller->injectFault(unreachable);
    const Core::OperationReturn lost = Schema::PhysicalDrive::identifyPhysicalDrive(DevicePtr(), *pd, 1, response);
    EXPECT_FALSE(lost);
    EXPECT_TRUE(lost.hasAttribute(ATTR_NAME_LOW_LEVEL_STATUS));
    EXPECT_FALSE(lost.hasAttribute(ATTR_NAME_SCSI_STATUS));
}

} // namespace
