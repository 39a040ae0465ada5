#include "simulator/scsi/CsmiHba.h"
#include "simulator/kernel/SimBytes.h"
#include "simulator/kernel/SimKernel.h"
#include "transport/passthrough/CSMICommandHandler.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Core::SysMod;
using namespace Interface::SysMod::Command;

namespace {

class CsmiHandler : public ::testing::Test {
protected:
    CsmiHandler()
    {
        model = std::make_shared<Sim::StorageModel>();
        disk = std::make_shared<Sim::ScriptedTarget>();
        model->attachSas(Sim::sasAddress(0x5000001234567890ull), disk);
        hba = std::make_shared<Sim::CsmiHba>(model);
        sim->addNode("/dev/mpt2ctl", hba);
        address.phy = 3;
        const Sim::Address8 sas = Sim::sasAddress(0x5000001234567890ull);
        std::memcpy(address.sasAddress, sas.data(), 8);
    }

    Sim::Environment sim;
    std::shared_ptr<Sim::StorageModel> model;
    std::shared_ptr<Sim::ScriptedTarget> disk;
    std::shared_ptr<Sim::CsmiHba> hba;
    CSMIAddress address;
};

TEST_F(CsmiHandler, IdentificationRequestsCarryTheControllerNumberAndAnswerInPlace)
{
    hba->controllerConfig = {0x11, 0x22, 0x33};
    OpenDeviceNode node(std::string("/dev/mpt2ctl:CSMIDEVID:2"), false);
    CSMICommandHandler handler(false);
    ASSERT_TRUE(handler.SendHBAControllerConfigCommand(node));
    EXPECT_EQ(handler.answer()[0], 0x11);
    EXPECT_EQ(handler.answer()[2], 0x33);
    ASSERT_TRUE(handler.SendDriverInfoCommand(node));
    ASSERT_TRUE(handler.SendControllerStatusCommand(node));
    const auto records = hba->records();
    ASSERT_EQ(records.size(), 3u);
    const std::pair<uint32_t, uint32_t> expected[] = {
        {StructureLayouts::CsmiLayout::GetControllerConfig, 200}, {StructureLayouts::CsmiLayout::GetDriverInfo, 196}, {StructureLayouts::CsmiLayout::GetControllerStatus, 56}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(records[i].controlCode, expected[i].first);
        EXPECT_EQ(records[i].length, expected[i].second);
        EXPECT_EQ(records[i].controllerNumber, 2u);
        EXPECT_EQ(records[i].timeout, 60u);
    }
}

TEST_F(CsmiHandler, TheIdentityLandsAfterTheHeader)
{
    Sim::CsmiHba::Identity identity;
    identity.pciBus = 0x41;
    identity.pciDevice = 0x02;
    identity.serialNumber = "SN123";
    identity.status = 3;
    hba->setIdentity(identity);
    OpenDeviceNode node(std::string("/dev/mpt2ctl:CSMIDEVID:0"), false);
    CSMICommandHandler handler(false);
    ASSERT_TRUE(handler.SendHBAControllerConfigCommand(node));
    EXPECT_EQ(handler.answer()[20], 0x41);
    EXPECT_EQ(handler.answer()[21], 0x02);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(handler.answer() + 52)), "SN123");
    ASSERT_TRUE(handler.SendControllerStatusCommand(node));
    EXPECT_EQ(Sim::le32At(handler.answer(), 0), 3u);
    ASSERT_TRUE(handler.SendDriverInfoCommand(node));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(handler.answer())), "mpt2sas");
    EXPECT_EQ(handler.answer()[175], 0); // the answer stays within its 196 bytes
}

constexpr auto HeaderLength = StructureLayouts::CsmiLayout::Header::at("Length");

TEST_F(CsmiHandler, APathWithoutTheMarkerSendsControllerNumberMinusOne)
{
    OpenDeviceNode node(std::string("/dev/mpt2ctl"), false);
    CSMICommandHandler handler(false);
    ASSERT_TRUE(handler.SendControllerStatusCommand(node));
    EXPECT_EQ(hba->records().at(0).controllerNumber, 0xFFFFFFFFu);
    // The BR configuration request is prepared but never sent.
    EXPECT_FALSE(handler.SendBRControllerConfigCommand(node));
    EXPECT_EQ(Sim::le32At(handler.buffer, HeaderLength), 188u);
    EXPECT_EQ(hba->records().size(), 1u);
}

TEST_F(CsmiHandler, AClosedNodeSendsNothing)
{
    OpenDeviceNode node(std::string("/dev/missing"), false);
    CSMICommandHandler handler(false);
    EXPECT_FALSE(handler.SendDriverInfoCommand(node));
    EXPECT_EQ(handler.error, 0u); // identification leaves the error alone
    uint8_t status = 0;
    uint32_t length = 0;
    const unsigned char cdb[6] = {0x00};
    EXPECT_FALSE(handler.SendCSMISSPPassthruCommand(node, TransferNone, address, cdb, 6, nullptr, length, nullptr, 0,
                                                     status));
    EXPECT_EQ(handler.error, static_cast<uint32_t>(ENOENT));
    EXPECT_FALSE(handler.SendBRControllerConfigCommand(node));
    EXPECT_TRUE(hba->records().empty());
}

constexpr auto SspPhy = StructureLayouts::CsmiLayout::Ssp::at("Phy");
constexpr auto SspPort = StructureLayouts::CsmiLayout::Ssp::at("Port");
constexpr auto SspCdbLength = StructureLayouts::CsmiLayout::Ssp::at("CdbLength");
constexpr auto SspFlags = StructureLayouts::CsmiLayout::Ssp::at("Flags");
constexpr auto SspDataLength = StructureLayouts::CsmiLayout::Ssp::at("DataLength");

TEST_F(CsmiHandler, SspReadRoutesBySasAddressAndCopiesDataAndSense)
{
    disk->on(0x12, [](const Sim::ScsiExchange&) {
        Sim::ScsiAnswer answer;
        answer.dataIn = {0x00, 0x00, 0x05, 0x02, 0x1F};
        answer.status = 2;
        answer.sense = Sim::fixedSense(0x05, 0x24, 0x00); // 18 bytes
        return answer;
    });
    OpenDeviceNode node(std::string("/dev/mpt2ctl:CSMIDEVID:0"), false);
    CSMICommandHandler handler(false);
    unsigned char cdb[6] = {0x12, 0, 0, 0, 36, 0};
    unsigned char data[36] = {};
    unsigned char sense[32];
    std::memset(sense, 0xEE, sizeof sense);
    uint32_t length = sizeof data;
    uint8_t status = 0;
    ASSERT_TRUE(handler.SendCSMISSPPassthruCommand(node, TransferIn, address, cdb, 6, data, length, sense,
                                                    sizeof sense, status));
    EXPECT_EQ(status, 2);
    EXPECT_EQ(length, 5u); // the bytes the device moved
    EXPECT_EQ(data[2], 0x05);
    EXPECT_EQ(sense[0], 0x70);
    EXPECT_EQ(sense[12], 0x24);
    EXPECT_EQ(sense[18], 0xEE); // 18 sense bytes, no more

    const auto record = hba->records().at(0);
    EXPECT_EQ(record.controlCode, StructureLayouts::CsmiLayout::SspPassthru);
    EXPECT_EQ(record.length, 36u + 360u);
    EXPECT_EQ(record.bytes[SspPhy], 3);
    EXPECT_EQ(record.bytes[SspPort], 0xFF);
    EXPECT_EQ(record.bytes[SspCdbLength], 6);
    EXPECT_EQ(Sim::le32At(record.bytes.data(), SspFlags), StructureLayouts::CsmiLayout::Ssp::FlagRead);
    EXPECT_EQ(Sim::le32At(record.bytes.data(), SspDataLength), 36u);
    EXPECT_EQ(disk->exchanges().at(0).cdb[4], 36);
}

TEST_F(CsmiHandler, SspBothWaysSendsTheDataAsAWriteAndCopiesTheAreaBack)
{
    disk->on(0x3B, [](const Sim::ScsiExchange& exchange) {
        Sim::ScsiAnswer answer;
        answer.dataIn = exchange.dataOut;
        answer.dataIn[0] = 0xA5;
        return answer;
    });
    OpenDeviceNode node(std::string("/dev/mpt2ctl"), false);
    CSMICommandHandler handler(false);
    unsigned char cdb[10] = {0x3B};
    unsigned char data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    uint32_t length = sizeof data;
    uint8_t status = 0xFF;
    ASSERT_TRUE(
        handler.SendCSMISSPPassthruCommand(node, TransferInOut, address, cdb, 10, data, length, nullptr, 0, status));
    const auto record = hba->records().at(0);
    EXPECT_EQ(record.direction, 1);
    EXPECT_EQ(Sim::le32At(record.bytes.data(), SspFlags), StructureLayouts::CsmiLayout::Ssp::FlagWrite);
    EXPECT_EQ(record.bytes[StructureLayouts::CsmiLayout::Ssp::Data + 7], 8);
    EXPECT_EQ(disk->exchanges().at(0).dataOut.size(), 8u);
    EXPECT_EQ(data[0], 0xA5);
    EXPECT_EQ(data[1], 2);
    EXPECT_EQ(status, 0);
}

TEST_F(CsmiHandler, AReturnCodeFailsTheSspPathWithTheStatusByte)
{
    OpenDeviceNode node(std::string("/dev/mpt2ctl"), false);
    CSMICommandHandler handler(false);
    CSMIAddress nobody;
    nobody.phy = 1;
    unsigned char cdb[6] = {0x00};
    uint32_t length = 0;
    uint8_t status = 0xFF;
    EXPECT_FALSE(handler.SendCSMISSPPassthruCommand(node, TransferNone, nobody, cdb, 6, nullptr, length, nullptr, 0,
                                                     status));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Sim::le32At(hba->records().at(0).bytes.data(), SspFlags), StructureLayouts::CsmiLayout::Ssp::FlagUnspecified);

    hba->failing = {StructureLayouts::CsmiLayout::SspPassthru};
    hba->failErrno = EIO;
    EXPECT_FALSE(handler.SendCSMISSPPassthruCommand(node, TransferNone, address, cdb, 6, nullptr, length, nullptr, 0,
                                                     status));
    EXPECT_EQ(handler.error, static_cast<uint32_t>(EIO));
}

TEST_F(CsmiHandler, RefusesCdbsLongerThanTheirField)
{
    OpenDeviceNode node(std::string("/dev/mpt2ctl"), false);
    CSMICommandHandler handler(false);
    unsigned char cdb[32] = {};
    uint32_t length = 0;
    uint8_t status = 0;
    EXPECT_FALSE(handler.SendCSMISSPPassthruCommand(node, TransferNone, address, cdb, 17, nullptr, length, nullptr,
                                                     0, status));
    EXPECT_TRUE(hba->records().empty());
}

constexpr auto PauseSasAddress = StructureLayouts::CsmiLayout::Pause::at("SasAddress");

TEST_F(CsmiHandler, PauseAndResumeSendTheDeviceAddress)
{
    OpenDeviceNode node(std::string("/dev/mpt2ctl"), false);
    CSMICommandHandler handler(false);
    EXPECT_TRUE(handler.SendPauseBackgroundActivityCommand(node, address, true));
    EXPECT_TRUE(handler.SendPauseBackgroundActivityCommand(node, address, false));
    const auto records = hba->records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].controlCode, StructureLayouts::CsmiLayout::PauseActivity);
    EXPECT_EQ(records[1].controlCode, StructureLayouts::CsmiLayout::ResumeActivity);
    EXPECT_EQ(records[0].length, 92u);
    EXPECT_EQ(records[0].bytes[PauseSasAddress], 0x50);
    EXPECT_EQ(records[0].bytes[PauseSasAddress + 7], 0x90);
}

// The driver refuses a pause or a resume through the return code of an
// ioctl that itself succeeded: the request fails, either way.
TEST_F(CsmiHandler, APauseOrResumeTheDriverRefusesFails)
{
    OpenDeviceNode node(std::string("/dev/mpt2ctl"), false);
    CSMICommandHandler handler(false);
    for (const uint32_t refusal : {1u, 3u, 0x80000000u}) {
        hba->returnCode = refusal;
        EXPECT_FALSE(handler.SendPauseBackgroundActivityCommand(node, address, true)) << refusal;
        EXPECT_FALSE(handler.SendPauseBackgroundActivityCommand(node, address, false)) << refusal;
    }
    EXPECT_EQ(hba->records().size(), 6u);
}

} // namespace
