#include "simulator/scsi/CsmiHba.h"
#include "simulator/drives/NvmeDevice.h"
#include "simulator/kernel/SimKernel.h"
#include "simulator/drives/SimNvmeDrive.h"
#include "tests/support/rigs/HandleBuilder.h"
#include "transport/cache/ConcreteTransports.h"
#include "transport/commands/LogicalIOCommand.h"
#include "transport/commands/NVMECommand.h"
#include "transport/commands/SMPCommand.h"

#include <gtest/gtest.h>

using Bytes = std::vector<uint8_t>;
using TransportTest::handleWith;

namespace {

class CountingIdentify : public NVMEIdentifyController {
public:
    int postProcessed = 0;
    void PostProcessCommand() override { ++postProcessed; }
};

TEST(NvmeRecords, IdentifyAndHealthLogCarryTheirAdminCommands)
{
    NVMEGetLogPage log;
    const auto& health = log.Request().command;
    EXPECT_EQ(0x02, health.opcode);
    EXPECT_EQ(0xFFFFFFFFu, health.nsid);
    EXPECT_EQ(0x007F0002u, health.cdw10);
    EXPECT_EQ(512u, health.data_len);
    EXPECT_EQ(Bytes(512, 0x55), Bytes(log.payload(), log.payload() + 512));
    NVMEIdentifyController identify;
    EXPECT_EQ(0x06, identify.Request().command.opcode);
    EXPECT_EQ(0u, identify.Request().command.nsid);
    EXPECT_EQ(1u, identify.Request().command.cdw10);
    EXPECT_EQ(4096u, identify.Request().dataLength);
}

TEST(NvmeRecords, AnswersLandInThePayloadAndAFailedSendSkipsPostProcessing)
{
    Sim::Environment sim;
    auto node = std::make_shared<Sim::NvmeDevice>();
    Bytes identifyData(4096, 0);
    identifyData[4] = 'S';
    Bytes healthData(512, 0);
    healthData[1] = 0x41; // temperature
    Sim::answerIdentifyAndHealthLog(*node, identifyData, healthData);
    sim->addNode("/dev/nvme0", node);
    ConcreteNVMEDevice drive(handleWith({{3, "/sys/nvme0"}, {4, "/dev/nvme0"}, {20, "4"}}));

    CountingIdentify identify;
    identify.SetTimeout(30);
    ASSERT_TRUE(identify(drive));
    EXPECT_EQ('S', identify.payload()[4]);
    EXPECT_EQ(1, identify.postProcessed);
    NVMEGetLogPage log;
    ASSERT_TRUE(log(drive));
    EXPECT_EQ(0x41, log.payload()[1]);

    ConcreteNVMEDevice missing(handleWith({{3, "/sys/nvme9"}, {4, "/dev/nvme9"}, {20, "4"}}));
    CountingIdentify lost;
    EXPECT_FALSE(lost(missing));
    EXPECT_EQ(0, lost.postProcessed);
    EXPECT_EQ(0x55, lost.payload()[4]);
    // The fill of a send that never arrived is no identity.
    EXPECT_EQ(0u, lost.delivered());
    EXPECT_EQ("", lost.identity().serialNumber);
    EXPECT_EQ(4096u, identify.delivered());
    EXPECT_EQ("S", identify.identity().serialNumber);
    EXPECT_EQ(0x41, log.health().kelvin);
}

TEST(CsmiRecords, PauseAndResumeSendTheirFlag)
{
    Sim::Environment sim;
    auto hba = std::make_shared<Sim::CsmiHba>(std::make_shared<Sim::StorageModel>());
    sim->addNode("/dev/mpt2ctl", hba);
    ConcreteCSMIDevice adapter(handleWith({{4, "/dev/mpt2ctl:CSMIDEVID:0"}, {21, "CSMI:0:5ABCDEF000000001"}}));
    EXPECT_TRUE(CSMIPauseResumeActivity(true)(adapter));
    EXPECT_TRUE(CSMIPauseResumeActivity(false)(adapter));
    ASSERT_EQ(2u, hba->records().size());
    EXPECT_EQ(0xCC770031u, hba->records()[0].controlCode);
    EXPECT_EQ(0xCC770032u, hba->records()[1].controlCode);
}

// A transport that reports as told.
class ScriptedTransports : public SCSIDevice, public LogicalIODevice {
public:
    bool result = true;
    uint32_t status = 0;
    bool sendSCSICommand(ScsiCommand&) const override { return false; }
    std::size_t bufferSizeLimit() const override { return 0; }
    bool rescanScsiBus() const override { return false; }
    bool CanSendSMPCommand() const override { return true; }
    bool sendSMPCommand(SMPCommand& command) const override
    {
        command.Request().lowLevelError = status;
        return result;
    }
    bool sendLogicalIOCommand(LogicalIOCommand& command) const override
    {
        command.Request().lowLevelError = status;
        return result;
    }
};

TEST(SmpAndLogicalIoRecords, SucceedOnlyWhenSentWithStatusZero)
{
    unsigned char block[512];
    EXPECT_EQ(Interface::SysMod::Command::TransferOut, LogicalIOCommand(true, block, 512, 512, 9).Request().transfer);
    EXPECT_EQ(Interface::SysMod::Command::TransferIn, LogicalIOCommand(false, block, 512, 512, 9).Request().transfer);
    struct Case {
        bool result;
        uint32_t status;
        bool expected;
    } const cases[] = {{true, 0, true}, {true, 5, false}, {false, 0, false}};
    for (const Case& c : cases) {
        ScriptedTransports transport;
        transport.result = c.result;
        transport.status = c.status;
        SMPCommand smp;
        EXPECT_EQ(c.expected, smp(transport)) << c.result << c.status;
        LogicalIOCommand io(false, block, 512, 512, 0);
        EXPECT_EQ(c.expected, io(transport)) << c.result << c.status;
    }
}

} // namespace
