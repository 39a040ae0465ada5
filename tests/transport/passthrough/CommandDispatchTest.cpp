/*
 * Sends requests through the public entry points and checks which simulated front end receives
 * them: the cciss node, the CSMI adapter, the sg node or the NVMe device. The choice follows from
 * the fields of the handle, mainly the adapter kind in field 20 and the address form in field 21.
 * Each simulated device keeps its own records, so a test can prove both that the right path was
 * taken and that the others stayed silent. The cciss and CSMI front ends share one storage model,
 * while the sg disk and the NVMe device stand alone.
 */
#include "simulator/bmic/CissDevice.h"
#include "simulator/scsi/CsmiHba.h"
#include "simulator/drives/NvmeDevice.h"
#include "simulator/scsi/SgDevice.h"
#include "simulator/kernel/SimBytes.h"
#include "simulator/kernel/SimKernel.h"
#include "tests/support/rigs/HandleBuilder.h"
#include "transport/passthrough/CommandEntryPoints.h"
#include "transport/records/csmi/CsmiLayout.h"
#include "transport/handles/StorageAdapterType.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <functional>
#include <linux/cciss_ioctl.h>
#include <vector>

using namespace Interface::SysMod::Command;
using namespace Interface::SysMod::Discovery;
using TransportTest::handleWith;

namespace {

// Field 20 holds the adapter kind as decimal text, so the enumerator's number is what goes into a
// handle.
std::string kind(EnStorageAdapterType value) { return std::to_string(static_cast<int>(value)); }

// One configuration seen through all its front ends: a BMIC controller on
// the cciss node, a SCSI disk on an sg node, a CSMI adapter with one SAS
// disk, and an NVMe device.
class CommandDispatch : public ::testing::Test {
protected:
    CommandDispatch()
    {
        model = std::make_shared<Sim::StorageModel>();
        controller = std::make_shared<Sim::ScriptedTarget>();
        logicalDrive = std::make_shared<Sim::ScriptedTarget>();
        sasDisk = std::make_shared<Sim::ScriptedTarget>();
        sgDisk = std::make_shared<Sim::ScriptedTarget>();
        model->attachLun(Sim::Address8{}, controller);
        // A handle reaches this drive in two ways: as CISS:0500004000000000 with the bytes written
        // out, or as BMIC:5, from which the address is built.
        model->attachLun(Sim::Address8{0x05, 0x00, 0x00, 0x40}, logicalDrive);
        model->attachSas(Sim::sasAddress(0x5000C50000000001ull), sasDisk);
        // The controller is attached twice, so its exchange list collects commands from both front
        // ends. The via member of an exchange tells which one brought it.
        model->attachSas(Sim::Address8{}, controller); // phy 0, address 0: the adapter's own BMIC target
        ciss = std::make_shared<Sim::CissDevice>(model);
        hba = std::make_shared<Sim::CsmiHba>(model);
        sg = std::make_shared<Sim::SgDevice>(sgDisk);
        nvme = std::make_shared<Sim::NvmeDevice>();
        sim->addNode("/dev/cciss/c0d0", ciss);
        sim->addNode("/dev/mpt2ctl", hba);
        sim->addNode("/dev/sg3", sg);
        sim->addNode("/dev/nvme0", nvme);
    }

    // The default address is the all-zero LUN, which is the controller itself. Tests pass another
    // string to reach a drive or to try a malformed address.
    std::string controllerHandle(const std::string& address = "CISS:0000000000000000")
    {
        return handleWith({{3, "/sys/c0"}, {4, "/dev/cciss/c0d0"}, {20, kind(StorageAdapterBmic)}, {21, address},
                           {23, "ARRAY_CONTROLLER"}});
    }

    Sim::Environment sim;
    std::shared_ptr<Sim::StorageModel> model;
    std::shared_ptr<Sim::ScriptedTarget> controller, logicalDrive, sasDisk, sgDisk;
    std::shared_ptr<Sim::CissDevice> ciss;
    std::shared_ptr<Sim::CsmiHba> hba;
    std::shared_ptr<Sim::SgDevice> sg;
    std::shared_ptr<Sim::NvmeDevice> nvme;
};

TEST_F(CommandDispatch, ABmicReadReachesTheControllerAndClosesTheNode)
{
    controller->on(0x26, [](const Sim::ScsiExchange& exchange) {
        Sim::ScsiAnswer answer;
        answer.dataIn.assign(exchange.dataInLength, 0x42);
        // An under-run is reported in commandStatus while the call still returns true, since the
        // command did reach the controller.
        answer.commandStatus = 2; // underrun
        return answer;
    });
    std::vector<unsigned char> data(512);
    unsigned char sense[32] = {};
    BMICRequest request;
    request.transfer = TransferIn;
    request.opcode = 0x11;
    request.driveIndex = 0x0102;
    request.data = data.data();
    request.dataLength = 512;
    request.sense = sense;
    request.senseLength = sizeof sense;
    ASSERT_TRUE(SendBMICCommand(controllerHandle(), request));
    EXPECT_EQ(request.commandStatus, 2);
    EXPECT_EQ(request.lowLevelError, 0u);
    EXPECT_EQ(data[511], 0x42);
    const auto record = ciss->records().at(0);
    EXPECT_EQ(record.lun, Sim::Address8{});
    // The drive index 0x0102 ends up in byte 1 (0x02) and byte 9 (0x01), and the length 512 in
    // bytes 7 and 8.
    EXPECT_EQ(record.cdb, (std::vector<uint8_t>{0x26, 0x02, 0, 0, 0, 0, 0x11, 0x02, 0x00, 0x01}));
    // The send opens the node itself and must close it again; a descriptor left behind would be
    // counted here.
    EXPECT_EQ(sim->openDescriptors(), 0u);
}

// The offset of the Phy field comes from the layout definition, so the checks on raw bytes follow
// it.
constexpr auto SspPhy = StructureLayouts::CsmiLayout::Ssp::at("Phy");

TEST_F(CommandDispatch, ABmicCommandOnACsmiAdapterGoesToPhyZero)
{
    // The text after the node path is no part of the path to open. Its number selects the
    // controller behind the node and appears as controllerNumber 1 in the record.
    const std::string adapter =
        handleWith({{4, "/dev/mpt2ctl:CSMIDEVID:1"}, {20, kind(StorageAdapterCsmi)}, {23, "CSMI_HBA"}});
    BMICRequest request;
    request.transfer = TransferNone;
    request.opcode = 0x20;
    ASSERT_TRUE(SendBMICCommand(adapter, request));
    const auto record = hba->records().at(0);
    EXPECT_EQ(record.controlCode, StructureLayouts::CsmiLayout::SspPassthru);
    EXPECT_EQ(record.controllerNumber, 1u);
    // The handle gives neither a phy nor a SAS address, so both are zero, which is where the
    // fixture attached the controller for a second time.
    EXPECT_EQ(record.bytes[SspPhy], 0);
    EXPECT_EQ(controller->exchanges().at(0).cdb[6], 0x20);
    EXPECT_EQ(controller->exchanges().at(0).via, "csmi");
}

TEST_F(CommandDispatch, AnEmptyCissAddressNamesNoDevice)
{
    unsigned char cdb[6] = {0x00};
    SCSIRequest request;
    request.transfer = TransferNone;
    request.cdb = cdb;
    request.cdbLength = 6;
    // The prefix is known but no digits follow. That is reported as InvalidAddressStatus, and it
    // must not be read as the all-zero address, which would send the command to the controller.
    EXPECT_FALSE(SendSCSICommand(controllerHandle("CISS:"), request));
    EXPECT_EQ(request.commandStatus, InvalidAddressStatus);
    EXPECT_TRUE(ciss->records().empty());

    const std::string masked = handleWith({{4, "/dev/cciss/c0d0"}, {20, kind(StorageAdapterMaskedPhysical)},
                                           {21, "CISS:"}});
    request.commandStatus = 0;
    EXPECT_FALSE(SendSCSICommand(masked, request));
    EXPECT_EQ(request.commandStatus, InvalidAddressStatus);

    // The odd value shows that an unknown prefix leaves the status alone. A caller therefore
    // cannot count on commandStatus to explain each failure.
    request.commandStatus = 0x1234;
    EXPECT_FALSE(SendSCSICommand(controllerHandle("SAS:1234"), request)); // an unknown form writes nothing
    EXPECT_EQ(request.commandStatus, 0x1234);
}

TEST_F(CommandDispatch, ACissMessageCarriesNoDataAndClearsTheStatusByte)
{
    unsigned char cdb[16] = {0x00, 0x01};
    SCSIRequest request;
    request.transfer = TransferMessageRead;
    request.cdb = cdb;
    request.cdbLength = 16;
    // The stale 7 must be gone afterwards, because a message has no SCSI status of its own to
    // report.
    request.scsiStatus = 7;
    ASSERT_TRUE(SendSCSICommand(controllerHandle(), request));
    EXPECT_EQ(request.scsiStatus, 0);
    EXPECT_EQ(ciss->records().at(0).type, 0xA1);
    // The request has no buffer and no length, yet the record shows a buffer size of 1. Code that
    // compares sizes must not expect 0 here.
    EXPECT_EQ(ciss->records().at(0).bufferSize, 1u);
}

TEST_F(CommandDispatch, AMaskedLogicalDriveHandleGoesByItsBmicAddress)
{
    logicalDrive->on(0x88, [](const Sim::ScsiExchange&) {
        Sim::ScsiAnswer answer;
        answer.dataIn.assign(1024, 0x77);
        return answer;
    });
    // The adapter kind is the NVMe one although the node is a cciss node. For a SCSI command the
    // BMIC address form decides, and the 5 becomes the first byte of the LUN address 05 00 00 40.
    const std::string volume = handleWith({{4, "/dev/cciss/c0d0"}, {20, kind(StorageAdapterNvme)}, {21, "BMIC:5"}});
    std::vector<unsigned char> data(1024);
    unsigned char cdb[16] = {0x88, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0};
    SCSIRequest request;
    request.transfer = TransferIn;
    request.cdb = cdb;
    request.cdbLength = 16;
    request.data = data.data();
    request.dataLength = 1024;
    ASSERT_TRUE(SendSCSICommand(volume, request));
    EXPECT_EQ(data[0], 0x77);
    EXPECT_EQ(ciss->records().at(0).lun, (Sim::Address8{0x05, 0x00, 0x00, 0x40}));
}

TEST_F(CommandDispatch, AGenericHandleIsServedBySgIoWhateverItsAddress)
{
    // The address is a valid one for the controller, so a dispatch that looked at field 21 first
    // would go wrong. The empty cciss record list rules that out.
    const std::string disk =
        handleWith({{4, "/dev/sg3"}, {20, kind(StorageAdapterGeneric)}, {21, "CISS:0000000000000000"}});
    unsigned char cdb[6] = {0x00};
    SCSIRequest request;
    request.transfer = TransferNone;
    request.cdb = cdb;
    request.cdbLength = 6;
    request.commandStatus = 9;
    ASSERT_TRUE(SendSCSICommand(disk, request));
    EXPECT_EQ(request.commandStatus, 0);
    EXPECT_EQ(sg->sgHeaders().size(), 1u);
    EXPECT_TRUE(ciss->records().empty());

    // No such node was added, so the open fails and ENOENT reaches the caller in lowLevelError.
    const std::string gone = handleWith({{4, "/dev/sg9"}, {20, kind(StorageAdapterGeneric)}});
    EXPECT_FALSE(SendSCSICommand(gone, request));
    EXPECT_EQ(request.lowLevelError, static_cast<uint32_t>(ENOENT));
}

TEST_F(CommandDispatch, CsmiAddressesGoBySspAndNeedAPhy)
{
    sasDisk->on(0x12, [](const Sim::ScsiExchange&) {
        Sim::ScsiAnswer answer;
        answer.dataIn = {0x00, 0x00, 0x06};
        return answer;
    });
    const std::string disk = handleWith({{4, "/dev/mpt2ctl"}, {20, kind(StorageAdapterCsmiDevice)},
                                         {21, "CSMI:4:5000C50000000001"}});
    std::vector<unsigned char> data(36);
    unsigned char cdb[6] = {0x12, 0, 0, 0, 36, 0};
    SCSIRequest request;
    request.transfer = TransferIn;
    request.cdb = cdb;
    request.cdbLength = 6;
    request.data = data.data();
    request.dataLength = 36;
    ASSERT_TRUE(SendSCSICommand(disk, request));
    // The length asked for is replaced by the length received, 3 of 36. The same request is used
    // again below with this smaller length.
    EXPECT_EQ(request.dataLength, 3u); // the bytes the device moved
    EXPECT_EQ(data[2], 0x06);
    // The number between the first two colons of the address is the phy, and the SAS address
    // follows it.
    EXPECT_EQ(hba->records().at(0).bytes[SspPhy], 4);

    // An empty phy is an invalid address and is reported as such. An address without the second
    // colon is not taken for a CSMI device address at all, and the status stays as it was. Neither
    // reaches the adapter.
    const std::string noPhy = handleWith({{4, "/dev/mpt2ctl"}, {20, "2"}, {21, "CSMI::5000C50000000001"}});
    EXPECT_FALSE(SendSCSICommand(noPhy, request));
    EXPECT_EQ(request.commandStatus, InvalidAddressStatus);
    const std::string noColon = handleWith({{4, "/dev/mpt2ctl"}, {20, "2"}, {21, "CSMI:4"}});
    request.commandStatus = 0;
    EXPECT_FALSE(SendSCSICommand(noColon, request));
    EXPECT_EQ(request.commandStatus, 0);
    EXPECT_EQ(hba->records().size(), 1u);
}

TEST_F(CommandDispatch, AtaOverCissSucceedsOnlyWithACleanCheckCondition)
{
    Sim::ScsiAnswer clean;
    clean.status = 2;
    // Descriptor sense of 22 bytes with the ATA status 0x50 at the end. The command asks for its
    // registers back, so a check condition with such sense is the proof that it ran.
    clean.sense = {0x72, 0, 0, 0, 0, 0, 0, 14, 0x09, 0x0C, 0, 0x00, 0x01, 0, 0, 0, 0, 0, 0, 0, 0x40, 0x50};
    Sim::ScsiAnswer failed = clean;
    failed.sense[21] = 0x51;
    Sim::ScsiAnswer good; // GOOD: the check condition that was asked for did not come
    // Any other status says the device never ran the command, whatever
    // sense the path hands back beside it; a check condition without sense
    // shows no registers.
    Sim::ScsiAnswer busy = clean;
    busy.status = 0x08;
    Sim::ScsiAnswer taskSetFull = clean;
    taskSetFull.status = 0x28;
    Sim::ScsiAnswer conflict = clean;
    conflict.status = 0x18;
    Sim::ScsiAnswer noSense = clean;
    noSense.sense.clear();
    struct Case {
        const char* what;
        Sim::ScsiAnswer answer;
        bool result;
    } const cases[] = {{"clean", clean, true},
                       {"error bit", failed, false},
                       {"good", good, false},
                       {"busy", busy, false},
                       {"task set full", taskSetFull, false},
                       {"reservation conflict", conflict, false},
                       {"check condition without sense", noSense, false}};
    const std::string drive = controllerHandle("CISS:0000000000000000");
    for (const Case& c : cases) {
        controller->answerAll(c.answer);
        ATARequest request;
        request.transfer = TransferNone;
        request.registers[14] = 0xE7; // FLUSH CACHE
        // The buffer is larger than the 64 bytes that may be copied, so a copy past that limit
        // would hit the 0xEE filler and not the stack.
        unsigned char sense[96];
        std::memset(sense, 0xEE, sizeof sense);
        request.sense = sense;
        request.senseLength = sizeof sense;
        EXPECT_EQ(SendATACommand(drive, request), c.result) << c.what;
        EXPECT_EQ(sense[64], 0xEE) << c.what; // at most 64 sense bytes are copied
        // The sense bytes the controller delivered, and no more, are counted.
        EXPECT_EQ(request.senseReturned, c.answer.sense.size()) << c.what;
        // The registers are compared for the successful case alone; for a failed one the test
        // makes no statement about result.
        if (c.result) {
            EXPECT_EQ(request.result[10], 0x50);
            EXPECT_EQ(request.result[11], 0x72);
            EXPECT_EQ(request.scsiStatus, 2);
        }
    }
    EXPECT_EQ(controller->exchanges().back().cdb[0], 0x85);
    // The command register, index 14, goes to byte 14 of the ATA pass-through CDB.
    EXPECT_EQ(controller->exchanges().back().cdb[14], 0xE7);

    ATARequest request;
    // A SCSI address is not accepted for ATA commands on this adapter kind.
    EXPECT_FALSE(SendATACommand(controllerHandle("SCSI:0:1:0"), request));
}

TEST_F(CommandDispatch, AtaWithoutAnAddressUsesSgIoOrNothing)
{
    const std::string scsi = handleWith({{4, "/dev/sg3"}, {20, "5"}, {22, "SCSI"}});
    ATARequest request;
    request.transfer = TransferNone;
    // The disk gives its default answer, a GOOD status without sense, and that counts as success
    // here. Over cciss the same answer is a failure because the requested check condition is
    // missing.
    EXPECT_TRUE(SendATACommand(scsi, request));
    EXPECT_EQ(sg->sgHeaders().at(0).cmd_len, 16);
    EXPECT_EQ(sgDisk->exchanges().at(0).cdb[0], 0x85);

    const std::string native = handleWith({{4, "/dev/sg9"}, {20, "5"}, {22, "ATA"}});
    // The stale status must be cleared even though the node cannot be opened, so that it is not
    // mistaken for an answer.
    request.scsiStatus = 3;
    EXPECT_FALSE(SendATACommand(native, request));
    EXPECT_EQ(request.scsiStatus, 0);
    EXPECT_EQ(request.lowLevelError, static_cast<uint32_t>(ENOENT));
}

TEST_F(CommandDispatch, AHandleWithoutAnAdapterKindIsAPlainScsiHost)
{
    // A REPORT LUNS for a plain host must not take the controller-address
    // path that kind 0 selects.
    unsigned char cdb[12] = {0xA0};
    unsigned char data[16] = {};
    // An empty field and one that is not a number must both count as having no kind. A plain
    // text-to-number conversion would give 0 for them, which is a valid kind with its own path.
    for (const std::string& kindText : {std::string(), std::string("x")}) {
        SCSIRequest request;
        request.transfer = TransferIn;
        request.cdb = cdb;
        request.cdbLength = sizeof cdb;
        request.data = data;
        request.dataLength = sizeof data;
        EXPECT_TRUE(SendSCSICommand(handleWith({{4, "/dev/sg3"}, {20, kindText}, {21, "CISS:0000000000000000"}}),
                                    request))
            << "kind '" << kindText << "'";
    }
    EXPECT_EQ(2u, sgDisk->exchanges().size());
    EXPECT_TRUE(ciss->records().empty());
}

TEST_F(CommandDispatch, AtaOverSgIoTakesTheSenseIntoAccount)
{
    Sim::ScsiAnswer refused; // a virtio-scsi disk: the pass-through itself is not supported
    refused.status = 2;
    refused.sense = {0x70, 0, 0x05, 0, 0, 0, 0, 0x0A, 0, 0, 0, 0, 0x20, 0, 0, 0, 0, 0};
    Sim::ScsiAnswer ran; // libata: ran, ATA registers in the fixed-format sense
    ran.status = 2;
    ran.sense = {0x70, 0, 0x0B, 0, 0, 0, 0, 0x0A, 0, 0x58, 0, 0x01, 0, 0, 0, 0, 0x80, 0};
    Sim::ScsiAnswer ataError = ran;
    // Byte 4 is the ATA status in fixed format. The key and the other bytes are those of the
    // accepted answer, so the error bit alone turns the result.
    ataError.sense[4] = 0x51;
    Sim::ScsiAnswer good;
    Sim::ScsiAnswer busy;
    busy.status = 0x08;
    struct Case {
        const char* what;
        Sim::ScsiAnswer answer;
        bool result;
    } const cases[] = {{"refused", refused, false}, {"ran", ran, true}, {"ATA error", ataError, false},
                       {"good", good, true}, {"busy", busy, false}};
    const std::string disk = handleWith({{4, "/dev/sg3"}, {20, "5"}, {22, "SCSI"}});
    for (const Case& c : cases) {
        sgDisk->answerAll(c.answer);
        ATARequest request;
        request.transfer = TransferNone;
        unsigned char sense[32] = {};
        request.sense = sense;
        request.senseLength = sizeof sense;
        EXPECT_EQ(SendATACommand(disk, request), c.result) << c.what;
        // The answers for good and busy carry no sense, and indexing their empty vector would be
        // undefined.
        if (!c.answer.sense.empty()) {
            EXPECT_EQ(sense[2], c.answer.sense[2]) << c.what; // the sense is kept for the caller
        }
        EXPECT_EQ(request.senseReturned, c.answer.sense.size()) << c.what; // the bytes delivered
    }
}

TEST_F(CommandDispatch, NvmeAdminCommandsPassTheDriversStatus)
{
    nvme->on(0x06, [](const nvme_admin_cmd& command) {
        Sim::NvmeDevice::Answer answer;
        answer.data.assign(4096, 0);
        answer.data[0] = 0x44;
        // Echoing cdw10 shows the way back as well: what the device returns as result must arrive
        // in the caller's command structure.
        answer.result = command.cdw10;
        return answer;
    });
    nvme->on(0x02, [](const nvme_admin_cmd&) {
        Sim::NvmeDevice::Answer answer;
        answer.status = 0x0109; // invalid log page
        return answer;
    });
    const std::string device = handleWith({{4, "/dev/nvme0"}, {20, kind(StorageAdapterNvme)}, {23, "NVME_DEVICE"}});
    std::vector<unsigned char> data(4096);
    NVMERequest identify;
    identify.command.opcode = 0x06;
    identify.command.cdw10 = 1;
    // The NVMe command structure holds the buffer as an integer, so the vector must outlive the
    // send and must not be resized before it.
    identify.command.addr = reinterpret_cast<uintptr_t>(data.data());
    identify.command.data_len = 4096;
    ASSERT_TRUE(SendNVMECommand(device, identify));
    EXPECT_EQ(data[0], 0x44);
    EXPECT_EQ(identify.command.result, 1u);
    EXPECT_EQ(nvme->commands().at(0).cdw10, 1u);

    NVMERequest log;
    log.command.opcode = 0x02;
    EXPECT_FALSE(SendNVMECommand(device, log)); // the ioctl worked, the device said no

    const std::string gone = handleWith({{4, "/dev/nvme9"}, {20, kind(StorageAdapterNvme)}});
    // The open fails before any command is issued, so the count stays at the two sent before.
    EXPECT_FALSE(SendNVMECommand(gone, identify));
    EXPECT_EQ(nvme->commands().size(), 2u);
}

TEST_F(CommandDispatch, PauseOfBackgroundActivityNeedsACsmiAddress)
{
    const std::string disk = handleWith({{4, "/dev/mpt2ctl"}, {20, "2"}, {21, "CSMI:4:5000C50000000001"}});
    CSMIRequest pause;
    pause.pause = true;
    ASSERT_TRUE(SendCSMICommand(disk, pause));
    EXPECT_EQ(hba->records().at(0).controlCode, StructureLayouts::CsmiLayout::PauseActivity);
    // This is the first byte of the SAS address from the handle, 5000C500..., which shows that the
    // pause is aimed at this one disk.
    EXPECT_EQ(hba->records().at(0).bytes[20], 0x50);
    pause.pause = false;
    ASSERT_TRUE(SendCSMICommand(disk, pause));
    EXPECT_EQ(hba->records().at(1).controlCode, StructureLayouts::CsmiLayout::ResumeActivity);
    // An address without its SAS part, one of another form and an empty one are all refused, and
    // the count below shows that nothing was sent for them.
    for (const char* address : {"CSMI:4", "CISS:0000000000000000", ""})
        EXPECT_FALSE(SendCSMICommand(handleWith({{4, "/dev/mpt2ctl"}, {21, address}}), pause)) << address;
    EXPECT_EQ(hba->records().size(), 2u);
}

TEST_F(CommandDispatch, LogicalDriveBlocksOnTheCcissPath)
{
    logicalDrive->on(0x8A, [](const Sim::ScsiExchange&) { return Sim::ScsiAnswer(); });
    const std::string volume = handleWith({{4, "/dev/cciss/c0d0"}, {20, kind(StorageAdapterBmic)},
                                           {21, "CISS:0500004000000000"}, {24, "CISS:0000000000000000"}});
    std::vector<unsigned char> data(1024, 0x3C);
    LogicalIORequest write;
    write.transfer = TransferMessageWrite; // anything but a read writes
    write.lba = 0x10;
    write.data = data.data();
    write.dataLength = 1024;
    // 1024 bytes become two blocks of 512 in byte 13, and the block address 0x10 is the last byte
    // of its field, byte 9.
    ASSERT_TRUE(SendLogicalIOCommand(volume, write));
    const auto exchange = logicalDrive->exchanges().at(0);
    EXPECT_EQ(exchange.cdb[0], 0x8A);
    EXPECT_EQ(exchange.cdb[9], 0x10);
    EXPECT_EQ(exchange.cdb[13], 2);
    EXPECT_EQ(exchange.dataOut.size(), 1024u);
    EXPECT_EQ(ciss->records().at(0).timeout, 60);

    LogicalIORequest other;
    // Logical-drive requests are not served for a generic sg handle.
    EXPECT_FALSE(SendLogicalIOCommand(handleWith({{4, "/dev/sg3"}, {20, "5"}}), other));
}

TEST_F(CommandDispatch, EachAdapterKindReachesItsOwnPath)
{
    // The kinds adapter discovery writes into field 20 for a CSMI adapter and
    // an NVMe device are the ones the paths dispatch on.
    EXPECT_EQ(kind(StorageAdapterCsmi), "3");
    EXPECT_EQ(kind(StorageAdapterNvme), "4");
    const std::string adapter = handleWith({{4, "/dev/mpt2ctl"}, {20, kind(StorageAdapterCsmi)}, {23, "CSMI_HBA"}});
    BMICRequest bmic;
    bmic.transfer = TransferNone;
    ASSERT_TRUE(SendBMICCommand(adapter, bmic));
    EXPECT_EQ(hba->records().size(), 1u);

    nvme->on(0x06, [](const nvme_admin_cmd&) { return Sim::NvmeDevice::Answer(); });
    const std::string device = handleWith({{4, "/dev/nvme0"}, {20, kind(StorageAdapterNvme)}, {23, "NVME_DEVICE"}});
    NVMERequest identify;
    identify.command.opcode = 0x06;
    ASSERT_TRUE(SendNVMECommand(device, identify));
    EXPECT_EQ(nvme->commands().size(), 1u);
    // The empty lists show that neither command was also tried on one of the other paths.
    EXPECT_TRUE(ciss->records().empty());
    EXPECT_TRUE(sg->sgHeaders().empty());
}

// Commands through alternating handles, and through handles that differ in
// one field only, each reach the device their own handle names.
TEST_F(CommandDispatch, EveryCommandGoesWhereItsOwnHandleSays)
{
    const std::string disk =
        handleWith({{4, "/dev/sg3"}, {20, kind(StorageAdapterGeneric)}, {21, "CISS:0000000000000000"}});
    const std::string gone = handleWith({{4, "/dev/sg9"}, {20, kind(StorageAdapterGeneric)}});
    unsigned char cdb[6] = {0x00};
    SCSIRequest request;
    request.transfer = TransferNone;
    request.cdb = cdb;
    request.cdbLength = 6;
    BMICRequest bmic;
    bmic.transfer = TransferNone;
    bmic.opcode = 0x20;
    // The same handle twice, then one that differs in its node path, then another adapter kind.
    // Anything carried over from the command before, such as an open node, would make the missing
    // /dev/sg9 succeed or the counts drift. Each round adds two sg commands and one cciss command.
    for (int round = 1; round <= 3; ++round) {
        ASSERT_TRUE(SendSCSICommand(disk, request)) << round;
        ASSERT_TRUE(SendSCSICommand(disk, request)) << round;
        EXPECT_FALSE(SendSCSICommand(gone, request)) << round;
        EXPECT_EQ(request.lowLevelError, static_cast<uint32_t>(ENOENT)) << round;
        ASSERT_TRUE(SendBMICCommand(controllerHandle(), bmic)) << round;
        EXPECT_EQ(sg->sgHeaders().size(), 2u * round);
        EXPECT_EQ(ciss->records().size(), static_cast<std::size_t>(round));
    }
    EXPECT_EQ(sim->openDescriptors(), 0u);
}

TEST(CommandEntryPoints, SmpIsOnlyForExpandersOnAacraid)
{
    // The loop variable hides the function kind here. Of the numbers 0 to 6 only 1 may pass, and
    // the last check shows that the device type in field 23 has to match too.
    for (int kind = 0; kind <= 6; ++kind) {
        EXPECT_EQ(CanSendSMPCommand(handleWith({{20, std::to_string(kind)}, {23, "EXPANDER"}})), kind == 1) << kind;
    }
    EXPECT_FALSE(CanSendSMPCommand(handleWith({{20, "1"}, {23, "SEP"}})));
}

TEST_F(CommandDispatch, RegisteringANewDiskThroughTheHandle)
{
    EXPECT_TRUE(SendRegNewDiskMessage(controllerHandle()));
    EXPECT_EQ(ciss->registrations(), 1u);
    // The sg handle has no controller to register a disk with, so the call must fail.
    EXPECT_FALSE(SendRegNewDiskMessage(handleWith({{4, "/dev/sg3"}, {20, "5"}})));
}

// A command that only reads opens its node read-only (a block device
// opened for writing is taken for changed when closed); one that may
// change the device opens it read-write. The ioctl goes out on that open.
TEST_F(CommandDispatch, ANodeIsOpenedForWritingOnlyByACommandThatMayWrite)
{
    const std::string disk = handleWith({{4, "/dev/sg3"}, {20, kind(StorageAdapterGeneric)}, {22, "SCSI"}});
    const std::string drive = handleWith({{4, "/dev/nvme0"}, {20, kind(StorageAdapterNvme)}});
    std::vector<unsigned char> data(512, 0);
    unsigned char sense[32] = {};
    // The CDB is taken by value, so the pointer stored in the request stays valid for the whole
    // send. The result is ignored: the cases look at how the node was opened, not at the answer.
    const auto scsi = [&](std::vector<unsigned char> cdb, EnTransferType transfer) {
        SCSIRequest request;
        request.transfer = transfer;
        request.cdb = cdb.data();
        request.cdbLength = static_cast<uint8_t>(cdb.size());
        if (transfer != TransferNone) {
            request.data = data.data();
            request.dataLength = static_cast<uint32_t>(data.size());
        }
        request.sense = sense;
        request.senseLength = sizeof sense;
        SendSCSICommand(disk, request);
    };
    const auto ata = [&](unsigned char command, EnTransferType transfer) {
        ATARequest request;
        request.transfer = transfer;
        request.registers[14] = command;
        if (transfer != TransferNone) {
            request.data = data.data();
            request.dataLength = static_cast<uint32_t>(data.size());
        }
        SendATACommand(disk, request);
    };
    const auto admin = [&](unsigned char opcode, EnTransferType transfer) {
        NVMERequest request;
        request.transfer = transfer;
        request.command.opcode = opcode;
        if (transfer != TransferNone) {
            request.data = data.data();
            request.dataLength = static_cast<uint32_t>(data.size());
            // The buffer is described twice, once in the request and once in the command structure
            // the driver receives, and the two have to agree.
            request.command.addr = reinterpret_cast<uintptr_t>(data.data());
            request.command.data_len = request.dataLength;
        }
        SendNVMECommand(drive, request);
    };
    const auto bmic = [&](EnTransferType transfer) {
        BMICRequest request;
        request.transfer = transfer;
        request.opcode = 0x11;
        request.data = data.data();
        request.dataLength = static_cast<uint32_t>(data.size());
        SendBMICCommand(controllerHandle(), request);
    };
    // The direction of the data does not settle the access mode. START STOP UNIT moves no data and
    // Set Features is sent here as a read, yet both change the device and need O_RDWR. Opcodes
    // therefore count as well.
    struct Case {
        const char* name;
        std::function<void()> send;
        const char* node;
        int access;
    } const cases[] = {
        {"INQUIRY", [&] { scsi({0x12, 0, 0, 0, 96, 0}, TransferIn); }, "/dev/sg3", O_RDONLY},
        {"WRITE BUFFER", [&] { scsi({0x3B, 0x05, 0, 0, 0, 0, 0, 2, 0, 0}, TransferOut); }, "/dev/sg3", O_RDWR},
        {"START STOP UNIT", [&] { scsi({0x1B, 0, 0, 0, 0, 0}, TransferNone); }, "/dev/sg3", O_RDWR},
        {"ATA IDENTIFY", [&] { ata(0xEC, TransferIn); }, "/dev/sg3", O_RDONLY},
        {"ATA SECURITY ERASE UNIT", [&] { ata(0xF4, TransferOut); }, "/dev/sg3", O_RDWR},
        {"NVMe Identify", [&] { admin(0x06, TransferIn); }, "/dev/nvme0", O_RDONLY},
        {"NVMe Set Features with data", [&] { admin(0x09, TransferIn); }, "/dev/nvme0", O_RDWR},
        {"NVMe Format", [&] { admin(0x80, TransferNone); }, "/dev/nvme0", O_RDWR},
        {"BMIC read", [&] { bmic(TransferIn); }, "/dev/cciss/c0d0", O_RDONLY},
        {"BMIC write", [&] { bmic(TransferOut); }, "/dev/cciss/c0d0", O_RDWR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Calls of the earlier cases would otherwise be counted again, since three devices serve
        // all the cases.
        sim->clearCalls();
        c.send();
        int opens = 0, ioctls = 0;
        for (const auto& call : sim->calls()) {
            if (call.path != c.node)
                continue;
            if (call.what == "open") {
                ++opens;
                // The mask keeps the access mode and drops further open flags, which are not under
                // test.
                EXPECT_EQ(c.access, static_cast<int>(call.value) & O_ACCMODE);
            } else if (call.what == "ioctl") {
                ++ioctls;
                // These are the flags of the descriptor the ioctl went out on. Checking them too
                // rules out an open in the right mode followed by a command on another descriptor.
                EXPECT_EQ(c.access, call.openFlags & O_ACCMODE);
            }
        }
        // Exactly one open and one ioctl are allowed, so a trial open in another mode, or a second
        // attempt at the command, would fail the test.
        EXPECT_EQ(1, opens);
        EXPECT_EQ(1, ioctls);
    }
}

} // namespace
