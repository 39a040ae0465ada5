#include "simulator/bmic/CissDevice.h"
#include "simulator/scsi/CsmiHba.h"
#include "simulator/scsi/SgDevice.h"
#include "simulator/kernel/SimKernel.h"
#include "tests/support/rigs/HandleBuilder.h"
#include "tests/transport/LogCapture.h"
#include "transport/passthrough/CommandEntryPoints.h"
#include "transport/passthrough/CommandLog.h"

#include <gtest/gtest.h>

using namespace Core::SysMod;
using namespace Interface::SysMod::Command;
using TransportTest::LogCapture;

namespace {

TEST(CommandLog, BmicRecords)
{
    LogCapture log;
    BMICRequest request;
    request.transfer = TransferIn;
    request.opcode = 0x11;
    request.dataLength = 512;
    ASSERT_TRUE(CheckCommandLogActive());
    BeginLogBMICCommand(&request);
    EndLogBMICCommand(true, &request, 0);
    request.transfer = TransferNone;
    request.opcode = 0x2A;
    request.block = 0xDEADBEEF;
    request.blockCount = 3;
    BeginLogBMICCommand(&request);
    EndLogBMICCommand(false, &request, 0);
    request.transfer = TransferMessageRead;
    BeginLogBMICCommand(&request);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"BMIC(11,00000000) Dir:In,DBS:512", "BMIC(11) Status:OK",
                                                      "BMIC(2A,DEADBEEF) Dir:None,DBS:(Blocks)3",
                                                      "BMIC(2A) Status:Failed", "BMIC(2A,DEADBEEF) Dir:,DBS:(Blocks)3"}));
}

TEST(CommandLog, ScsiAndPassThroughRecords)
{
    LogCapture log;
    unsigned char cdb[6] = {0x12, 0x00, 0x00, 0x00, 0x24, 0x00};
    SCSIRequest request;
    request.cdb = cdb;
    request.cdbLength = 6;
    request.scsiStatus = 2;
    request.lowLevelError = 0x16;
    BeginLogSCSICommand(&request);
    EndLogSCSICommand(false, &request);
    BeginLogPTSCSICommand(TransferOut, cdb, 6, 36, 32);
    EndLogPTSCSICommand(true, cdb, 6, 36, 5);
    EndLogPTSCSICommand(false, cdb, 6, 36, 5);
    const unsigned char sas[8] = {0x50, 0, 0, 0, 0, 0, 0, 0x01};
    BeginLogPTCSMICommand(3, sas, TransferInOut, cdb, 6, 36, 32);
    EndLogPTCSMICommand(true, cdb, 6, 18, 0, 0);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "SCSI(120000002400)",
                               "SCSI(120000002400) Status:Failed,bStatus:2,LLCode:0x00000016",
                               "SCSIPT(120000002400) Dir:Out,DBS:36,SBS:32",
                               "SCSIPT(120000002400) Status:OK,DBS:36",
                               "SCSIPT(120000002400) Status:Failed,LLCode:0x00000005,DBS:36",
                               "CSMIPT(120000002400) Address:03,5000000000000001,Dir:InOut,DBS:36,SBS:32",
                               "CSMIPT(120000002400),Status:OK,DBS:18,bStatus:0,LLCode:00000000",
                           }));
}

TEST(CommandLog, NothingIsWrittenWithoutAStreamOrWhilePaused)
{
    EXPECT_FALSE(CheckCommandLogActive());
    {
        LogCapture log;
        Common::DebugLogger::Pause();
        EXPECT_FALSE(CheckCommandLogActive());
        Common::DebugLogger::Resume();
        EXPECT_TRUE(CheckCommandLogActive());
    }
    EXPECT_FALSE(CheckCommandLogActive());
}

TEST(CommandLog, ACissCommandLeavesFourLines)
{
    Sim::Environment sim;
    auto model = std::make_shared<Sim::StorageModel>();
    model->attachLun(Sim::Address8{}, std::make_shared<Sim::ScriptedTarget>());
    sim->addNode("/dev/cciss/c0d0", std::make_shared<Sim::CissDevice>(model));
    LogCapture log(32);
    unsigned char cdb[6] = {0x00};
    SCSIRequest request;
    request.transfer = TransferNone;
    request.cdb = cdb;
    request.cdbLength = 6;
    ASSERT_TRUE(SendSCSICommand(
        TransportTest::handleWith({{4, "/dev/cciss/c0d0"}, {20, "0"}, {21, "CISS:0000000000000000"}}), request));
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"SCSI(000000000000)", "SCSIPT(000000000000) Dir:None,DBS:0,SBS:0",
                                                      "SCSIPT(000000000000) Status:OK,DBS:0",
                                                      "SCSI(000000000000) Status:OK,bStatus:0,LLCode:0x00000000"}));
}

TEST(CommandLog, TheInvalidAddressAndOpenFailureLines)
{
    Sim::Environment sim;
    LogCapture log;
    unsigned char cdb[6] = {0x00};
    SCSIRequest request;
    request.transfer = TransferNone;
    request.cdb = cdb;
    request.cdbLength = 6;
    EXPECT_FALSE(SendSCSICommand(TransportTest::handleWith({{4, "/dev/gone"}, {20, "0"}, {21, "CISS:"}}), request));
    EXPECT_TRUE(log.has("Error opening node (/dev/gone). Code: 0x00000002"));
    EXPECT_TRUE(log.has("Invalid or empty CISS address. Command failed."));
}

TEST(CommandLog, SgIoFailuresAndCsmiRequestsAreLogged)
{
    Sim::Environment sim;
    auto disk = std::make_shared<Sim::ScriptedTarget>();
    Sim::ScsiAnswer lost;
    lost.hostStatus = 0x01;
    disk->answerAll(lost);
    sim->addNode("/dev/sg1", std::make_shared<Sim::SgDevice>(disk));
    sim->addNode("/dev/mpt2ctl", std::make_shared<Sim::CsmiHba>(std::make_shared<Sim::StorageModel>()));
    LogCapture log(32 | 64);
    unsigned char cdb[6] = {0x00};
    SCSIRequest request;
    request.transfer = TransferNone;
    request.cdb = cdb;
    request.cdbLength = 6;
    EXPECT_FALSE(SendSCSICommand(TransportTest::handleWith({{4, "/dev/sg1"}, {20, "5"}}), request));
    EXPECT_TRUE(log.has("SGIO host_status: 0x0001"));
    EXPECT_TRUE(log.has("SGIO driver_status: 0x0000"));
    CSMIRequest pause;
    pause.pause = true;
    EXPECT_TRUE(SendCSMICommand(TransportTest::handleWith({{4, "/dev/mpt2ctl"}, {21, "CSMI:1:5000000000000001"}}),
                                pause));
    EXPECT_TRUE(log.has("CSMI(Opcode: 0xCC770031) BS:92"));
    EXPECT_TRUE(log.has("CSMI(Opcode: 0xCC770031) Status: OK, ReturnCode: 0x00000000, LLError: 0x00000000"));
}

} // namespace
