#include "simulator/scsi/SgDevice.h"
#include "tests/support/rigs/BmicControllerRig.h"
#include "tests/transport/LogCapture.h"
#include "transport/cache/CommandCache.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/cache/ConcreteBMICDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>

using Sim::BmicController;
using TransportTest::blockWithLength;

namespace {

class BmicCommandTest : public ::testing::Test {
protected:
    BmicCommandTest() : rig(sim.kernel()), device(rig.handle, 32, 128)
    {
        rig.controller->setBlock(0x15, std::vector<uint8_t>(2560, 1));
        rig.controller->setBlock(0x10, std::vector<uint8_t>(512, 2));
        rig.controller->setBlock(0xA0, std::vector<uint8_t>(512, 3));
    }

    std::vector<BmicController::Request> requests() const { return rig.controller->requests(); }

    Sim::Environment sim;
    TransportTest::BmicControllerRig rig;
    ConcreteBMICDevice device;
};

TEST_F(BmicCommandTest, CdbCarriesDirectionCodeAddressAndLength)
{
    struct Case {
        const char* what;
        std::function<bool(BMICDevice&)> run;
        std::vector<uint8_t> cdb;
        BmicController::Direction direction;
    };
    using D = BmicController::Direction;
    const Case cases[] = {
        {"physical drive 0x0123", [](BMICDevice& d) { SensePhysicalDriveCommand<IdentifyPhysicalDriveTrait> c(0x0123); return c(d); },
         {0x26, 0x00, 0x23, 0, 0, 0, 0x15, 0x0A, 0x00, 0x01}, D::In},
        {"logical drive 0x0123", [](BMICDevice& d) { SenseLogicalDriveCommand<IdentifyLogicalDriveTrait> c(0x0123); return c(d); },
         {0x26, 0x23, 0, 0, 0, 0, 0x10, 0x02, 0x00, 0x01}, D::In},
        {"no data", [](BMICDevice& d) { NoTransferControllerCommand<PauseBackgroundActivityTrait> c; return c(d); },
         {0x27, 0, 0, 0, 0, 0, 0x98, 0, 0, 0}, D::None},
        {"shared code, write", [](BMICDevice& d) { SetControllerCommand<ResetMNPStatisticsTrait> c(0x01020304); return c(d); },
         {0x27, 0, 1, 2, 3, 4, 0xA0, 0x02, 0x00, 0}, D::Out},
        {"shared code, read", [](BMICDevice& d) { SenseControllerCommand<SenseMNPStatisticsTrait> c; return c(d); },
         {0x26, 0, 0, 0, 0, 0, 0xA0, 0x02, 0x00, 0}, D::In},
        {"caller's block", [](BMICDevice& d) {
             const unsigned char image[300] = {7};
             SetControllerCommand<FlashDriveTovlerTrait> c(image, sizeof image);
             return c(d); },
         {0x27, 0, 0, 0, 0, 0, 0x6C, 0x01, 0x2C, 0}, D::Out},
    };
    for (const Case& c : cases) {
        rig.controller->clearRequests();
        EXPECT_TRUE(c.run(device)) << c.what;
        ASSERT_EQ(1u, requests().size()) << c.what;
        EXPECT_EQ(c.cdb, requests()[0].cdb) << c.what;
        EXPECT_EQ(c.direction, requests()[0].direction) << c.what;
    }
}

TEST_F(BmicCommandTest, UnitAttentionIsRetriedSixtyTimesWithVirtualWaits)
{
    TransportTest::LogCapture log;
    rig.controller->injectFault(Sim::checkCondition(6, 0x29, 0), BmicController::Forever);
    SenseControllerCommand<SenseMNPStatisticsTrait> command;
    EXPECT_FALSE(command(device));
    EXPECT_EQ(61u, requests().size());
    EXPECT_EQ(61u * 2000000u, sim->sleptMicroseconds());
    unsigned retryLines = 0;
    for (const std::string& line : log.lines())
        retryLines += line == "BMIC COMMAND RETRY";
    EXPECT_EQ(61u, retryLines);
    EXPECT_TRUE(command.reached());
    EXPECT_EQ(6, command.bSenseKey());
    EXPECT_EQ(0x29, command.bASC());
    EXPECT_STREQ("ATTR_VALUE_STATUS_FAILURE", command.statusDescription());

    rig.controller->clearRequests();
    SenseControllerCommand<SenseMNPStatisticsTrait> once;
    once.SetNumMaxRetries(0);
    const uint64_t slept = sim->sleptMicroseconds();
    EXPECT_FALSE(once(device));
    EXPECT_EQ(1u, requests().size());
    EXPECT_EQ(slept, sim->sleptMicroseconds());
}

TEST_F(BmicCommandTest, OnlyNotReadyAnswersAreRetried)
{
    struct Case {
        uint8_t key, asc;
        size_t sends;
    } const cases[] = {{2, 0x04, 3}, {2, 0x3A, 1}, {5, 0x24, 1}, {5, 0x04, 3}, {3, 0x04, 1}};
    for (const Case& c : cases) {
        rig.controller->clearRequests();
        rig.controller->injectFault(Sim::checkCondition(c.key, c.asc, 0), BmicController::Forever);
        SenseControllerCommand<SenseMNPStatisticsTrait> command;
        command.SetNumMaxRetries(2);
        EXPECT_FALSE(command(device));
        EXPECT_EQ(c.sends, requests().size()) << int(c.key) << "/" << int(c.asc);
    }
}

TEST_F(BmicCommandTest, OutcomeFollowsCommandStatusAndDelivery)
{
    BmicController::Fault underrun;
    underrun.commandStatus = 2;
    underrun.dataLength = 100;
    rig.controller->injectFault(underrun);
    SenseControllerCommand<SenseMNPStatisticsTrait> shortRead;
    EXPECT_TRUE(shortRead(device));
    EXPECT_EQ(2, shortRead.wCommandStatus());
    EXPECT_STREQ("ATTR_VALUE_STATUS_SUCCESS", shortRead.statusDescription());

    BmicController::Fault overrun;
    overrun.commandStatus = 3;
    rig.controller->injectFault(overrun);
    SenseControllerCommand<SenseMNPStatisticsTrait> longRead;
    EXPECT_TRUE(longRead(device));
    EXPECT_EQ(3, longRead.wCommandStatus());

    // A short or long transfer that ended in CHECK CONDITION failed: its
    // status words stay for the caller, and it is never a success.
    for (uint16_t status : {uint16_t(2), uint16_t(3)}) {
        BmicController::Fault checked = Sim::checkCondition(0x03, 0x11, 0x00);
        checked.commandStatus = status;
        checked.dataLength = 100;
        rig.controller->injectFault(checked);
        SenseControllerCommand<SenseMNPStatisticsTrait> failedRead;
        EXPECT_FALSE(failedRead(device)) << status;
        EXPECT_TRUE(failedRead.reached());
        EXPECT_EQ(status, failedRead.wCommandStatus());
        EXPECT_EQ(2, failedRead.bScsiStatus());
        EXPECT_EQ(3, failedRead.bSenseKey());
    }

    BmicController::Fault invalid;
    invalid.commandStatus = 4;
    rig.controller->injectFault(invalid);
    SenseControllerCommand<SenseMNPStatisticsTrait> refused;
    EXPECT_FALSE(refused(device));
    EXPECT_TRUE(refused.reached());
    EXPECT_STREQ("ATTR_VALUE_STATUS_FAILURE", refused.statusDescription());

    BmicController::Fault lost;
    lost.failErrno = EIO;
    rig.controller->injectFault(lost);
    SenseControllerCommand<SenseMNPStatisticsTrait> failed;
    EXPECT_FALSE(failed(device));
    EXPECT_FALSE(failed.reached());
    EXPECT_EQ(EIO, failed.i32LowLevelStatus());
    EXPECT_TRUE(failed.hasStatusDescription());
    EXPECT_STREQ("ATTR_VALUE_STATUS_COMMUNICATION_ERROR", failed.statusDescription());

    // A node that does not open: never delivered.
    ConcreteBMICDevice nowhere(TransportTest::handleWith({{3, "/sys/x"}, {4, "/dev/cciss/c9d0"}, {20, "0"}}), 32, 128);
    SenseControllerCommand<SenseMNPStatisticsTrait> unsent;
    EXPECT_FALSE(unsent(nowhere));
    EXPECT_FALSE(unsent.reached());
    EXPECT_STREQ("ATTR_VALUE_STATUS_COMMUNICATION_ERROR", unsent.statusDescription());
}

TEST_F(BmicCommandTest, ControllerReadLearnsItsSizeOnce)
{
    rig.controller->setBlock(0x11, blockWithLength(1024, 196, 1024));
    SenseControllerCommand<IdentifyControllerTrait> first;
    EXPECT_TRUE(first(device));
    ASSERT_EQ(2u, requests().size());
    EXPECT_EQ(512u, requests()[0].bufferSize);
    EXPECT_EQ(1024u, requests()[1].bufferSize);
    EXPECT_EQ(1024u, first.payload.size());
    EXPECT_EQ(1024u, device.readSizeFromCacheFor(0x11));

    rig.controller->clearRequests();
    SenseControllerCommand<IdentifyControllerTrait> next;
    EXPECT_TRUE(next(device));
    ASSERT_EQ(1u, requests().size());
    EXPECT_EQ(1024u, requests()[0].bufferSize);
    EXPECT_EQ(0u, device.readSizeFromCacheFor(0x12));
}

TEST_F(BmicCommandTest, AnswerThatFitsIsTakenFromTheProbe)
{
    for (uint32_t total : {0u, 512u}) {
        ConcreteBMICDevice fresh(rig.handle, 32, 128);
        rig.controller->clearRequests();
        rig.controller->setBlock(0x11, blockWithLength(512, 196, total));
        SenseControllerCommand<IdentifyControllerTrait> command;
        EXPECT_TRUE(command(fresh));
        EXPECT_EQ(1u, requests().size()) << total;
        EXPECT_EQ(512u, fresh.readSizeFromCacheFor(0x11));
    }
}

// The grown payload keeps only the 600 bytes the controller returned, as
// the cciss driver's residual counts them.
TEST_F(BmicCommandTest, LearnedSizeIsBoundedByTheCdbAndThePayloadHoldsTheAnswer)
{
    rig.controller->setBlock(0x11, blockWithLength(600, 196, 0xFFFFFFF0));
    SenseControllerCommand<IdentifyControllerTrait> command;
    EXPECT_TRUE(command(device));
    EXPECT_EQ(0xFFFFu, device.readSizeFromCacheFor(0x11));
    ASSERT_EQ(2u, requests().size());
    EXPECT_EQ((std::vector<uint8_t>{0x26, 0, 0, 0, 0, 0, 0x11, 0xFF, 0xFF, 0}), requests()[1].cdb);
    EXPECT_EQ(0xFFFFu, requests()[1].bufferSize);
    ASSERT_EQ(600u, command.payload.size());
    EXPECT_EQ(0xA5, command.payload.bytes()[599]);
}

TEST_F(BmicCommandTest, LogicalDriveReadProbesOnlyOnLargeControllers)
{
    rig.controller->setBlock(0x12, blockWithLength(1536, 1020, 1024));
    SenseLogicalDriveCommand<SenseLogicalDriveStatusTrait> small(1);
    EXPECT_TRUE(small(device));
    ASSERT_EQ(1u, requests().size());
    EXPECT_EQ(1536u, requests()[0].bufferSize);

    rig.controller->clearRequests();
    ConcreteBMICDevice large(rig.handle, 64, 128);
    SenseLogicalDriveCommand<SenseLogicalDriveStatusTrait> probed(1);
    EXPECT_TRUE(probed(large));
    ASSERT_EQ(2u, requests().size());
    EXPECT_EQ(1536u, requests()[0].bufferSize);
    EXPECT_EQ(1536u, requests()[1].bufferSize);
    EXPECT_EQ(1024u, large.readSizeFromCacheFor(0x12));
}

// The mirror-pair record grows with the controller: on a large controller
// its length is learned once from the probe's total (byte 516) and kept
// for the controller, shared by its logical drives; a probe that fails or
// answers a total of 0 leaves the fixed 1024 bytes, and a learned length
// below them still reads them whole. Identify has no total: it never
// probes, however large the controller.
TEST_F(BmicCommandTest, MirrorPairLengthIsLearnedOncePerControllerAndIdentifyNeverProbes)
{
    struct Case {
        const char* name;
        uint32_t total;
        bool probeFails;
        uint32_t learned;
        uint32_t sent; // the buffer of the real send
    } const cases[] = {
        {"a total of 1536", 1536, false, 1536, 1536},
        {"a failing probe", 1536, true, 1024, 1024},
        {"a total of 0", 0, false, 1024, 1024},
        {"a total of 800", 800, false, 800, 1024},
        {"a hostile total", 0xFFFFFFFFu, false, 0xFFFF, 0xFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConcreteBMICDevice large(rig.handle, 33, 16);
        rig.controller->clearRequests();
        rig.controller->setBlock(0x5D, blockWithLength(1536, 516, c.total));
        if (c.probeFails)
            rig.controller->injectFaultFor(0x5D, Sim::checkCondition(5, 0x24, 0), 1);
        SenseLogicalDriveCommand<MirrorDrivePairInfoTrait> first(1);
        EXPECT_TRUE(first(large));
        ASSERT_EQ(2u, requests().size());
        EXPECT_EQ(1024u, requests()[0].bufferSize);
        EXPECT_EQ(c.sent, requests()[1].bufferSize);
        EXPECT_EQ(c.learned, large.readSizeFromCacheFor(0x5D));
        EXPECT_EQ(std::min<uint32_t>(c.sent, 1536), first.payload.size()); // the record holds 1536 bytes

        // Another logical drive of the controller: no probe.
        rig.controller->clearRequests();
        SenseLogicalDriveCommand<MirrorDrivePairInfoTrait> second(2);
        EXPECT_TRUE(second(large));
        ASSERT_EQ(1u, requests().size());
        EXPECT_EQ(c.sent, requests()[0].bufferSize);
        EXPECT_EQ(2, requests()[0].cdb[1]);
    }

    rig.controller->clearRequests();
    ConcreteBMICDevice wide(rig.handle, 64, 16);
    SenseLogicalDriveCommand<IdentifyLogicalDriveTrait> identify(3);
    EXPECT_TRUE(identify(wide));
    ASSERT_EQ(1u, requests().size());
    EXPECT_EQ(512u, requests()[0].bufferSize);
}

// A read's payload holds the bytes the controller returned as the path
// counts them: SG_IO's residual, also when the command cache serves the
// answer again, and the cciss driver's residual count. An answer taken
// from a size probe is as short as it came.
TEST_F(BmicCommandTest, AReadsPayloadHoldsTheBytesTheControllerReturned)
{
    std::vector<uint8_t> answer(100);
    for (std::size_t i = 0; i < answer.size(); ++i)
        answer[i] = static_cast<uint8_t>(i + 1);
    rig.controller->setBlock(0x46, answer);
    sim->addNode("/dev/sg7", std::make_shared<Sim::SgDevice>(rig.controller));
    const std::string sgHandle = TransportTest::handleWith({{3, "/sys/sg7"}, {4, "/dev/sg7"}, {20, "5"}});
    ConcreteBMICDevice overSgIo(sgHandle, 32, 128);

    SenseControllerCommand<NVRAMPassThroughTrait> counted;
    counted.cdbLength = 256;
    EXPECT_TRUE(counted(overSgIo));
    ASSERT_EQ(100u, counted.payload.size());
    EXPECT_EQ(answer, std::vector<uint8_t>(counted.payload.bytes(), counted.payload.bytes() + 100));

    SenseControllerCommand<NVRAMPassThroughTrait> overCciss;
    overCciss.cdbLength = 256;
    EXPECT_TRUE(overCciss(device));
    ASSERT_EQ(100u, overCciss.payload.size());
    EXPECT_EQ(answer, std::vector<uint8_t>(overCciss.payload.bytes(), overCciss.payload.bytes() + 100));

    SetCommandCacheState(true);
    InsertCacheState(sgHandle);
    SetCacheStateForDevice(sgHandle, true);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        rig.controller->clearRequests();
        SenseControllerCommand<NVRAMPassThroughTrait> cached;
        cached.cdbLength = 256;
        EXPECT_TRUE(cached(overSgIo));
        EXPECT_EQ(round == 0 ? 1u : 0u, requests().size());
        EXPECT_EQ(100u, cached.payload.size());
    }
    SetCommandCacheState(false);

    // The identify answer ends before its total-length field (offset 196):
    // the probe is the answer.
    rig.controller->setBlock(0x11, std::vector<uint8_t>(150, 0x11));
    rig.controller->clearRequests();
    ConcreteBMICDevice fresh(sgHandle, 32, 128);
    SenseControllerCommand<IdentifyControllerTrait> identify;
    EXPECT_TRUE(identify(fresh));
    EXPECT_EQ(1u, requests().size());
    EXPECT_EQ(150u, identify.payload.size());
    EXPECT_EQ(512u, fresh.readSizeFromCacheFor(0x11));
}

} // namespace
