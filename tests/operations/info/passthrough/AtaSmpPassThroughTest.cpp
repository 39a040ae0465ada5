// The ATA and SMP pass-through operations: a SATA drive reached directly
// (ATA PASS-THROUGH on its sg node) and an expander behind a firmware-API
// adapter (SMP frames in raw SRBs); the argument forms and their refusals,
// the register text, the request records given back, and the filters.
#include "operations/info/passthrough/AtaSmpPassThrough.h"
#include "schema/drives/NonBrisnelPhysicalDrive.h"
#include "tests/operations/info/passthrough/PassThroughRig.h"
#include "simulator/aac/AacAdapter.h"
#include "simulator/aac/AacFib.h"
#include "simulator/aac/AacRawSrb.h"
#include "simulator/scsi/SgDevice.h"
#include "simulator/drives/SimDisk.h"
#include "simulator/kernel/SimKernel.h"
#include "simulator/scsi/StorageModel.h"
#include "tests/support/rigs/HandleBuilder.h"
#include "transport/commands/ATACommand.h"
#include "transport/commands/SMPCommand.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

using namespace PassThroughTest;
using Interface::SysMod::Command::ATARequest;
using Interface::SysMod::Command::SMPRequest;
using Operations::SendATACommand;
using Operations::SendSMPCommand;

namespace {

// A SATA SSD on /dev/sg0 whose log directory says 0x30 pages of log 0x30,
// and an expander at SAS address 500605B000000010 behind the adapter at
// /dev/aac0.
struct Machine {
    Machine()
    {
        disk = std::make_shared<Sim::SimDisk>();
        std::vector<uint8_t> directory(512, 0);
        directory[0] = 0x01;
        directory[2 * 0x30] = 0x30;
        disk->ataLogs[{0x00, 0}] = directory;
        sim->addNode("/dev/sg0", std::make_shared<Sim::SgDevice>(disk));
        const std::string handle = TransportTest::handleWith({{3, "/sys/class/scsi_generic/sg0"}, {4, "/dev/sg0"}, {22, "SCSIPT"}});
        drive.reset(new Schema::NonBrisnelPhysicalDrive(handle, handle));
        drive->Receive(Core::Attribute("ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SATA_SSD"));

        model = std::make_shared<Sim::StorageModel>();
        model->attachBtl(0, 1, 0, std::make_shared<Sim::ScriptedTarget>());
        Sim::SasExpander sas;
        sas.sasAddress = Sim::sasAddress(0x500605B000000010ull);
        sas.phys.resize(12);
        model->addExpander(sas);
        adapter = std::make_shared<Sim::AacAdapter>();
        srb = std::make_unique<Sim::AacRawSrb>(*adapter, model);
        sim->addNode("/dev/aac0", adapter);
        expander.reset(new Schema::Expander(TransportTest::handleWith(
            {{4, "/dev/aac0"}, {20, "1"}, {21, "SCSI:0:9:0"}, {24, "SCSI:0:1:0"}, {23, "EXPANDER"}})));
    }
    // A READ LOG EXT of the log directory as a bare request.
    void directoryRequest(ATARequest& request)
    {
        request.transfer = Interface::SysMod::Command::TransferIn;
        request.registers[ATACommand::InCountLow] = 1;
        request.registers[ATACommand::Command] = 0x2F;
        request.data = data;
        request.dataLength = sizeof data;
    }
    // A REPORT GENERAL frame to the expander as a bare request.
    void reportGeneral(SMPRequest& request)
    {
        const Sim::Address8 address = Sim::sasAddress(0x500605B000000010ull);
        std::memcpy(request.sasAddress, address.data(), 8);
        request.frameType = 0x40;
        request.function = 0x00;
        request.requestLength = 8;
        request.buffer = frame;
        request.responseLength = sizeof frame;
    }
    std::size_t ataSent() const { return disk->exchanges().size(); }

    Sim::Environment sim;
    std::shared_ptr<Sim::SimDisk> disk;
    Common::shared_ptr<Schema::NonBrisnelPhysicalDrive> drive;
    std::shared_ptr<Sim::StorageModel> model;
    std::shared_ptr<Sim::AacAdapter> adapter;
    std::unique_ptr<Sim::AacRawSrb> srb;
    Common::shared_ptr<Schema::Expander> expander;
    unsigned char data[512] = {};
    unsigned char frame[64] = {};
};

TEST(AtaSmpArguments, EveryFormThatIsNotARecordIsRefusedBeforeAnythingIsSent)
{
    Machine m;
    ATAReadLogExt derivedAta(0x00, 0, 1, m.data, sizeof m.data);
    struct DerivedSmp : SMPCommand {
    } derivedSmp;
    const ArgumentCase cases[] = {
        {"ATA", [&](const ArgumentSetup& s) { return perform<SendATACommand>(*m.drive, s); },
         [&] { return m.ataSent(); }, "ATTR_NAME_ATA_COMMAND", "ATTR_NAME_ATA_REQUEST",
         "ATTR_VALUE_STATUS_ARGUMENT_MISSING", Core::AttributeValue(7u), Core::AttributeValue(&derivedAta),
         Core::AttributeValue(static_cast<ATACommand*>(nullptr)), Core::AttributeValue(static_cast<ATARequest*>(nullptr))},
        {"SMP", [&](const ArgumentSetup& s) { return perform<SendSMPCommand>(*m.expander, s); },
         [&] { return m.srb->records().size(); }, "ATTR_NAME_SMP_COMMAND", "ATTR_NAME_SMP_REQUEST",
         "ATTR_VALUE_STATUS_ARGUMENT_MISSING", Core::AttributeValue(&m), Core::AttributeValue(&derivedSmp),
         Core::AttributeValue(static_cast<SMPCommand*>(nullptr)), Core::AttributeValue(static_cast<SMPRequest*>(nullptr))},
    };
    for (const ArgumentCase& c : cases)
        expectArgumentRefusals(c);
}

TEST(SendATACommand, TheRegisterTextAndTheRequestGivenBack)
{
    Machine m;
    // The command form: the register text, ERROR first and STATUS last.
    ATAReadLogExt directory(0x00, 0, 1, m.data, sizeof m.data);
    const Core::OperationReturn good = perform<SendATACommand>(*m.drive, [&](Core::DeviceOperation& op) {
        setArgument(op, "ATTR_NAME_ATA_COMMAND", Core::AttributeValue(static_cast<ATACommand*>(&directory)));
    });
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", valueOf(good, "ATTR_NAME_STATUS"));
    const std::string registers = valueOf(good, "ATTR_NAME_ATA_RESULT_REGISTERS");
    EXPECT_EQ(directory.ResultRegisters(), registers);
    ASSERT_EQ(32u, registers.size());
    for (std::size_t i = 2; i < registers.size(); i += 3)
        EXPECT_EQ(' ', registers[i]);
    EXPECT_EQ(0x30, m.data[2 * 0x30]);

    // The request form: the caller's time-out reaches the drive and stays
    // in the caller's record, which gets the results of a good send.
    ATARequest request;
    m.directoryRequest(request);
    request.timeout = 7;
    std::memset(m.data, 0, sizeof m.data);
    EXPECT_TRUE(perform<SendATACommand>(*m.drive, [&](Core::DeviceOperation& op) {
        setArgument(op, "ATTR_NAME_ATA_REQUEST", Core::AttributeValue(&request));
    }));
    EXPECT_EQ(7u, request.timeout);
    EXPECT_EQ(7u, m.disk->exchanges().back().timeoutMilliseconds / 1000);
    EXPECT_EQ(0x30, m.data[2 * 0x30]);
    EXPECT_EQ(0, std::memcmp(request.result, directory.Request().result, ATACommand::ResultRegisterCount));

    // A failed send: a failure with the register text, the caller's
    // record as it was.
    Sim::ScsiAnswer broken;
    broken.failErrno = EIO;
    m.disk->pending.push_back(broken);
    ATARequest failing;
    m.directoryRequest(failing);
    failing.timeout = 5;
    failing.result[0] = 0x5A;
    const ATARequest before = failing;
    const Core::OperationReturn failed = perform<SendATACommand>(*m.drive, [&](Core::DeviceOperation& op) {
        setArgument(op, "ATTR_NAME_ATA_REQUEST", Core::AttributeValue(&failing));
        setArgument(op, "ATTR_NAME_ATA_COMMAND", Core::AttributeValue(static_cast<ATACommand*>(&directory)));
    });
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", valueOf(failed, "ATTR_NAME_STATUS"));
    EXPECT_EQ(32u, valueOf(failed, "ATTR_NAME_ATA_RESULT_REGISTERS").size());
    EXPECT_EQ(0, std::memcmp(&before, &failing, sizeof failing));
}

TEST(SendSMPCommand, TheResponseHeaderGivenBackAfterEveryRun)
{
    Machine m;
    SMPRequest request;
    m.reportGeneral(request);
    EXPECT_TRUE(perform<SendSMPCommand>(*m.expander, [&](Core::DeviceOperation& op) {
        setArgument(op, "ATTR_NAME_SMP_REQUEST", Core::AttributeValue(&request));
    }));
    EXPECT_EQ(0x41, request.frameType);
    EXPECT_EQ(0x00, request.function);
    EXPECT_EQ(0x1C, request.responseByte3);
    EXPECT_EQ(12, m.frame[5]); // the phy count

    // A failed run: the header bytes the transport did not write keep the
    // caller's values, and nothing else goes back.
    m.adapter->failIoctl(Sim::Aac::SendRawSrb, EIO, 1);
    SMPRequest failing;
    m.reportGeneral(failing);
    failing.functionResult = 0x5A;
    failing.responseByte3 = 0x33;
    const Core::OperationReturn failed = perform<SendSMPCommand>(*m.expander, [&](Core::DeviceOperation& op) {
        setArgument(op, "ATTR_NAME_SMP_REQUEST", Core::AttributeValue(&failing));
    });
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", valueOf(failed, "ATTR_NAME_STATUS"));
    EXPECT_EQ(0x5A, failing.functionResult);
    EXPECT_EQ(0x33, failing.responseByte3);
    EXPECT_EQ(0x40, failing.frameType);
    EXPECT_EQ(0u, failing.lowLevelError);

    // The command form.
    SMPCommand command;
    m.reportGeneral(command.Request());
    EXPECT_TRUE(perform<SendSMPCommand>(*m.expander, [&](Core::DeviceOperation& op) {
        setArgument(op, "ATTR_NAME_SMP_COMMAND", Core::AttributeValue(&command));
    }));
    EXPECT_EQ(0x41, command.Request().frameType);
}

TEST(AtaSmpFilters, ReasonsAndDevicesWithoutTheTransport)
{
    Machine m;
    const auto ioctls = [&] {
        std::size_t count = 0;
        for (const auto& call : m.sim.kernel().calls())
            count += call.what == "ioctl" ? 1 : 0;
        return count;
    };
    const auto ataReason = [](const Common::shared_ptr<Core::Device>& device) {
        return valueOf(SendATACommand().pFilter()->applyImpl(device), "ATTR_NAME_UNAVAILABLE_REASON");
    };
    EXPECT_EQ(Absent, ataReason(m.drive));
    m.drive->Receive(Core::Attribute("ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS"));
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", ataReason(m.drive));
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_NOT_AN_ATA_DEVICE", ataReason(m.expander));
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", ataReason(m.drive)) << "each class's cast its own";
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_NOT_AN_ATA_DEVICE", ataReason(m.expander));
    // Performed where the filter refuses them, with a command that would be
    // sent where it passes: refused with the filter's reason, nothing sent.
    ATAReadLogExt directory(0x00, 0, 1, m.data, sizeof m.data);
    const auto ataCommand = [&](Core::DeviceOperation& op) {
        setArgument(op, "ATTR_NAME_ATA_COMMAND", Core::AttributeValue(static_cast<ATACommand*>(&directory)));
    };
    m.sim.kernel().clearCalls();
    const Core::OperationReturn onSas = perform<SendATACommand>(*m.drive, ataCommand);
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", valueOf(onSas, "ATTR_NAME_STATUS"));
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", valueOf(onSas, "ATTR_NAME_UNAVAILABLE_REASON"));
    const Core::OperationReturn onExpander = perform<SendATACommand>(*m.expander, ataCommand);
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", valueOf(onExpander, "ATTR_NAME_STATUS"));
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_NOT_AN_ATA_DEVICE", valueOf(onExpander, "ATTR_NAME_UNAVAILABLE_REASON"));
    EXPECT_EQ(Absent, valueOf(onExpander, "ATTR_NAME_ARGUMENT_NAME"));
    EXPECT_EQ(0u, m.ataSent());
    EXPECT_EQ(0u, ioctls());
    // Its twin on the SATA drive is sent.
    m.drive->Receive(Core::Attribute("ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SATA"));
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", valueOf(perform<SendATACommand>(*m.drive, ataCommand), "ATTR_NAME_STATUS"));
    EXPECT_EQ(1u, m.ataSent());

    const auto smpReason = [](const Common::shared_ptr<Core::Device>& device) {
        return valueOf(SendSMPCommand().pFilter()->applyImpl(device), "ATTR_NAME_UNAVAILABLE_REASON");
    };
    EXPECT_EQ(Absent, smpReason(m.expander));
    Common::shared_ptr<Core::Device> framework(new Schema::Expander(
        TransportTest::handleWith({{4, "/dev/cciss/c0d0"}, {20, "0"}, {23, "EXPANDER"}})));
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", smpReason(framework));
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", smpReason(m.drive));

    // An expander without the SMP transport is sent nothing.
    SMPRequest request;
    m.reportGeneral(request);
    m.sim.kernel().clearCalls();
    const Core::OperationReturn refused = perform<SendSMPCommand>(*framework, [&](Core::DeviceOperation& op) {
        setArgument(op, "ATTR_NAME_SMP_REQUEST", Core::AttributeValue(&request));
    });
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", valueOf(refused, "ATTR_NAME_STATUS"));
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", valueOf(refused, "ATTR_NAME_UNAVAILABLE_REASON"));
    EXPECT_EQ(0u, ioctls());
    EXPECT_TRUE(m.srb->records().empty());
}

} // namespace
