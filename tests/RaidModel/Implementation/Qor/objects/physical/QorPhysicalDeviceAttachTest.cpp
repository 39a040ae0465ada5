/*
 * Builds drive attachments from firmware storage records over simulated disks and checks what
 * reaches the drive object, the wire and the error log. Construction itself sends commands
 * (INQUIRY for the serial number, a mode page for the phys), so a disk must sit at the target
 * address beforehand to answer them. Pass-through tests then put a fresh disk at that address,
 * script its answer and the SRB status, and compare the returned code with the logged text.
 * Simulator and log are shared within a test, hence the snapshots of errors() and the resets of
 * srbStatus.
 */
#include "RaidLib/commands/SATACommand.h"
#include "RaidLib/commands/SCSICommand.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorPhysicalDeviceAttach.h"
#include "RaidModel/Implementation/Qor/translations/QorSmartNameMaps.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/objects/logical/Chunk.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/records/physical/SASPhy.h"
#include "RaidModel/Interface/writers/XMLWriter.h"
#include "tests/RaidModel/Implementation/Qor/AttachmentWorld.h"
#include "tests/RaidModel/Implementation/Qor/SmartReturnStatus.h"
#include "simulator/aac/physical/AacDedicatedFibAta.h"
#include "simulator/aac/physical/AacSasPhyModePage.h"
#include "simulator/aac/AacRawSrb.h"
#include "simulator/drives/SimDisk.h"
#include "simulator/scsi/StorageModel.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace QorTest {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The INQUIRY commands a target was sent (building a drive on a SAS channel
// also reads its phys).
std::vector<Sim::ScsiExchange> inquiries(const Sim::ScsiTarget& target)
{
    std::vector<Sim::ScsiExchange> found;
    // 0x12 is the INQUIRY opcode; the empty check comes first because the opcode is read from byte
    // 0.
    for (const Sim::ScsiExchange& exchange : target.exchanges())
        if (!exchange.cdb.empty() && exchange.cdb[0] == 0x12)
            found.push_back(exchange);
    return found;
}

// Adds one shortcut to the shared world of controller, channel and simulated storage: an
// attachment whose construction traffic is already over, so that a test sees just the commands it
// sends itself.
class QorPhysicalDeviceAttachTest : public AttachmentWorld {
protected:
    // Drive 1's attachment, its commands answered from then on by `disk`,
    // a plain drive put in its place.
    QorPhysicalDeviceAttach* attachedDisk(std::shared_ptr<Sim::SimDisk>& disk)
    {
        // This disk answers the queries sent during construction. It has to be in place before the
        // attachment is made, and it is replaced afterwards.
        serialDisk(1, "X");
        FSA_STORAGE_DEVICE_INFO info = record(1);
        auto* attachment = new QorPhysicalDeviceAttach(channel, addDrive(1), &info, nullptr);
        disk = std::make_shared<Sim::SimDisk>();
        // Same address as the first disk, so later commands land here. Its exchange list starts
        // empty, without the INQUIRYs of the construction.
        storage->attachBtl(0, 1, 0, disk);
        return attachment;
    }
};

TEST_F(QorPhysicalDeviceAttachTest, RecordFieldsReachTheDriveAsTheirRulesSay)
{
    // A drive model the controller's model table knows the vendor of.
    QorSmartNameMaps maps;
    // The table is filled first because the two lines below dereference begin(), which an empty
    // map does not allow; the assertion stops the test in that case.
    maps.fill();
    ASSERT_FALSE(maps.models.empty());
    const std::string knownModel = maps.models.begin()->first;
    const std::string knownVendor = maps.models.begin()->second;
    // One record edit and the drive state it must lead to: `set` changes a default record before
    // the attachment is built, and `check` reads the drive afterwards.
    struct Case {
        const char* name;
        std::function<void(FSA_STORAGE_DEVICE_INFO&)> set;
        std::function<void(const HardDrive&)> check;
    } cases[] = {
        {"identity texts and revision",
         [](FSA_STORAGE_DEVICE_INFO& i) {
             // The 24 characters are the vendor in the first 8 and the model in the next 16, both
             // padded with blanks. The padding must be gone from the drive's texts.
             std::memcpy(i.inquiryId, "ACME    DISK-9          ", 24);
             std::memcpy(i.revisionLevel, "A1B ", 4);
         },
         [](const HardDrive& d) {
             EXPECT_STREQ(d.getVendor(), "ACME");
             EXPECT_STREQ(d.getModel(), "DISK-9");
             EXPECT_STREQ(d.getFirmwareLevel(), "A1B");
         }},
        {"blank vendor of a model in the table",
         [&](FSA_STORAGE_DEVICE_INFO& i) {
             std::memset(i.inquiryId, ' ', 24);
             // The model starts at offset 8, behind the blank vendor, and is cut at 16 characters
             // so that a long table key cannot run past the field.
             std::memcpy(i.inquiryId + 8, knownModel.data(), std::min<size_t>(knownModel.size(), 16));
         },
         [&](const HardDrive& d) { EXPECT_EQ(std::string(d.getVendor()), knownVendor); }},
        {"eight revision characters",
         [](FSA_STORAGE_DEVICE_INFO& i) {
             std::memcpy(i.revisionLevel, "1234", 4);
             // The revision runs on into the four bytes of queueValue, so "1234" and "5678" are
             // read as one text of eight characters.
             std::memcpy(&i.queueValue, "5678", 4);
         },
         [](const HardDrive& d) { EXPECT_STREQ(d.getFirmwareLevel(), "12345678"); }},
        {"SAS speed 600 (6 Gb/s)",
         [](FSA_STORAGE_DEVICE_INFO& i) { i.transferSpeed = 600; },
         [](const HardDrive& d) {
             // The record's 600 becomes 402 on a SAS drive, for the negotiated and the maximum
             // speed alike. The same 600 becomes 302 once the drive is SATA, as the next case
             // shows, so the interface type has to be known before the speed is translated.
             EXPECT_EQ(d.getNegotiatedSpeed(), 402);
             EXPECT_EQ(d.getMaxSpeed(), 402);
             EXPECT_EQ(d.getInterfaceType(), CHANNEL_TYPE_SAS);
             EXPECT_EQ(d.getProgrammedMaxSpeed(), SPEED_UNSET);
         }},
        {"SATA on SAS speed 600 (6 Gb/s)",
         [](FSA_STORAGE_DEVICE_INFO& i) {
             // The value 2 here is what turns the drive into a SATA one; the channel stays the
             // same.
             i.device.reserved = 2;
             i.transferSpeed = 600;
         },
         [](const HardDrive& d) {
             EXPECT_EQ(d.getNegotiatedSpeed(), 302);
             EXPECT_EQ(d.getInterfaceType(), CHANNEL_TYPE_SATA);
         }},
        {"failed drive keeps failed through copy-back",
         [](FSA_STORAGE_DEVICE_INFO& i) {
             // Usage 3 and the copy-back flag are both set, and the failed state wins. The next
             // case sets the flag alone and gets the copying-back state, so the order of the two
             // checks matters.
             i.deviceUsage = 3;
             i.flag69bit3 = 1;
         },
         [](const HardDrive& d) { EXPECT_EQ(d.getState(), PD_STATE_FAILED); }},
        {"copy-back of a usable drive",
         [](FSA_STORAGE_DEVICE_INFO& i) { i.flag69bit3 = 1; },
         [](const HardDrive& d) { EXPECT_EQ(d.getState(), PD_STATE_COPYING_BACK); }},
        {"unsupported reason 1 and 2",
         [](FSA_STORAGE_DEVICE_INFO& i) { i.enclosureValue = 2; },
         [](const HardDrive& d) {
             EXPECT_EQ(d.getUnsupportedDeviceReason(), 2u);
             EXPECT_EQ(d.getState(), PD_STATE_UNSUPPORTED);
         }},
        {"raw drive: no end chunk",
         [](FSA_STORAGE_DEVICE_INFO& i) {
             // The flag without usage 1 makes a raw drive. The block counts equal those of the
             // JBOD case below, where they do give an end chunk, so it is the raw state that
             // suppresses it here.
             i.deviceFlags = 1;
             i.blockCountLow = 100000;
             i.capacityALow = 90000;
         },
         [](const HardDrive& d) {
             EXPECT_TRUE(d.rawDevice);
             EXPECT_EQ(d.getState(), PD_STATE_RAW_PASS_THROUGH);
             EXPECT_EQ(d.getChunk(0), nullptr);
         }},
        {"JBOD with chunks at both ends",
         [](FSA_STORAGE_DEVICE_INFO& i) {
             i.deviceFlags = 1;
             // Usage 1 is what separates this JBOD from the raw drive above; deviceFlags is 1 in
             // both.
             i.deviceUsage = 1;
             i.valueA = 2048;
             i.blockCountLow = 100000;
             i.capacityALow = 90000;
         },
         [](const HardDrive& d) {
             EXPECT_TRUE(d.jbod);
             EXPECT_EQ(d.getState(), PD_STATE_ONLINE);
             ASSERT_NE(d.getChunk(1), nullptr);
             EXPECT_EQ(d.getChunk(0)->getStartSector(), 0u);
             EXPECT_EQ(d.getChunk(0)->getNumSector(), 2048u);
             // The end chunk starts 128 sectors behind the usable blocks, 90000 + 128 = 90128, and
             // runs to the end of the drive, 100000 - 90128 = 9872 sectors.
             EXPECT_EQ(d.getChunk(1)->getStartSector(), 90128u);
             EXPECT_EQ(d.getChunk(1)->getNumSector(), 9872u);
         }},
        {"no room behind the usable blocks: no end chunk",
         [](FSA_STORAGE_DEVICE_INFO& i) {
             i.blockCountLow = 1000;
             // 50 blocks are left behind the usable ones, but 950 + 128 = 1078 already lies past
             // the 1000 blocks of the drive, so no end chunk is made. The drive's size still comes
             // from the full block count.
             i.capacityALow = 950;
         },
         [](const HardDrive& d) {
             EXPECT_EQ(d.getChunk(0), nullptr);
             EXPECT_EQ(d.getSize(), 1000u);
         }},
        {"write cache and drive values",
         [](FSA_STORAGE_DEVICE_INFO& i) {
             i.writeCacheState = 3;
             i.capacityBLow = 7;
             // The high word counts in units of 2^32, so 7 and 1 make 4294967303. A 32-bit sum
             // would lose the upper part.
             i.capacityBHigh = 1;
             i.nibbles[1] = 1;
             i.nibbles[3] = 2;
             i.extraWords[1] = 5;
             i.flag68bit7 = 1;
             i.blockSize2 = 4096;
         },
         [](const HardDrive& d) {
             EXPECT_EQ(d.getWriteCacheEnable(), 0);
             EXPECT_TRUE(d.getWriteCacheEnableSupported());
             EXPECT_EQ(d.getMaxUsableBlocks(), (1ull << 32) + 7);
             // The result names the positions 1 and 3 of the non-zero nibbles, not their values 1
             // and 2.
             EXPECT_EQ(d.getConnectorIDVec(), (std::vector<int32_t>{1, 3}));
             EXPECT_EQ(d.mediumErrorCount, 5u);
             EXPECT_TRUE(d.nonSpinning);
             EXPECT_EQ(d.blockSize, 4096u);
         }},
        {"worldwide name",
         [](FSA_STORAGE_DEVICE_INFO& i) { i.worldWideName = 0x5000C50012345678ull; },
         [](const HardDrive& d) {
             EXPECT_STREQ(d.getWwn(), "5000C50012345678");
             // The text shows the name from its highest byte on, while the two words hold the same
             // bytes read in little-endian order: 50 00 C5 00 gives 0x00C50050, and 12 34 56 78
             // gives 0x78563412.
             EXPECT_EQ(d.getWwn0(), 0x00C50050u);
             EXPECT_EQ(d.getWwn1(), 0x78563412u);
         }},
    };
    // A new target per case keeps the disks and drives of earlier cases, which stay in the tree,
    // out of the way.
    unsigned target = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        serialDisk(target, "S" + std::to_string(target));
        FSA_STORAGE_DEVICE_INFO info = record(target);
        c.set(info);
        HardDrive* drive = addDrive(target);
        // The pointer is not kept: the attachment registers itself with the drive, and the next
        // line gets it back from there.
        new QorPhysicalDeviceAttach(channel, drive, &info, nullptr);
        EXPECT_EQ(drive->getAttachment()->typeName(), std::string("QorPhysicalDeviceAttach"));
        c.check(*drive);
        ++target;
    }
}

TEST_F(QorPhysicalDeviceAttachTest, SerialNumberComesFromTheUnitSerialNumberPage)
{
    auto disk = serialDisk(1, "SN-ABC  ");
    FSA_STORAGE_DEVICE_INFO info = record(1);
    HardDrive* drive = addDrive(1);
    new QorPhysicalDeviceAttach(channel, drive, &info, nullptr);
    EXPECT_STREQ(drive->getSerialNumber(), "SN-ABC");
    const auto exchanges = inquiries(*disk);
    ASSERT_EQ(exchanges.size(), 4u);
    // Page 0, the list of supported pages, is asked first with room for 12 bytes and then with the
    // exact length: 4 header bytes and two page codes make 6. Page 0x80 follows in the same two
    // steps; 4 header bytes and the eight serial characters, blanks included, make 12 again.
    EXPECT_EQ(exchanges[0].cdb, (std::vector<uint8_t>{0x12, 0x01, 0x00, 0x00, 12, 0}));
    EXPECT_EQ(exchanges[1].cdb, (std::vector<uint8_t>{0x12, 0x01, 0x00, 0x00, 6, 0}));
    EXPECT_EQ(exchanges[2].cdb, (std::vector<uint8_t>{0x12, 0x01, 0x80, 0x00, 12, 0}));
    EXPECT_EQ(exchanges[3].cdb, (std::vector<uint8_t>{0x12, 0x01, 0x80, 0x00, 12, 0}));
}

TEST_F(QorPhysicalDeviceAttachTest, ADriveWithoutPage80IsNotAskedAgain)
{
    auto disk = std::make_shared<Sim::SimDisk>();
    // A page list of length 1 that names just page 0, so the drive says by itself that it has no
    // serial number page.
    disk->vpdPages[0x00] = {0, 0x00, 0, 1, 0x00};
    storage->attachBtl(0, 2, 0, disk);
    FSA_STORAGE_DEVICE_INFO info = record(2);
    // The failure is remembered under the worldwide name, so the drive needs a non-zero one to be
    // recognised the second time.
    info.worldWideName = 0x5000000000000777ull;
    HardDrive* first = addDrive(2);
    new QorPhysicalDeviceAttach(channel, first, &info, nullptr);
    // Both queries go to the page list; page 0x80 is not tried once the list lacks it.
    EXPECT_EQ(inquiries(*disk).size(), 2u);
    EXPECT_TRUE(QorAdapter::hadInquiryFailure(first));
    disk->clearExchanges();

    // A second drive object with the same record stands for the same disk found again. Its
    // construction must finish without an INQUIRY, with an empty serial number and no error line.
    HardDrive* again = addDrive(2);
    new QorPhysicalDeviceAttach(channel, again, &info, nullptr);
    EXPECT_TRUE(inquiries(*disk).empty());
    EXPECT_THAT(errors() + "", Not(HasSubstr("page80 read")));
    EXPECT_STREQ(again->getSerialNumber(), "");
    // Removal returns true because an entry was there. Both calls use the new object, which shows
    // that the entry is found by the drive's name and not by the object's address.
    EXPECT_TRUE(QorAdapter::delInquiryFailure(again));
    EXPECT_FALSE(QorAdapter::hadInquiryFailure(again));
}

// Two drives with neither a worldwide name nor a fingerprint share the key
// (0, 0): the first one's failure must not keep the second from its query.
TEST_F(QorPhysicalDeviceAttachTest, DrivesWithoutAWorldWideNameAreNotTakenForOne)
{
    auto failing = std::make_shared<Sim::SimDisk>();
    failing->vpdPages[0x00] = {0, 0x00, 0, 1, 0x00};
    storage->attachBtl(0, 2, 0, failing);
    FSA_STORAGE_DEVICE_INFO first = record(2); // no name, no fingerprint
    HardDrive* unnamed = addDrive(2);
    new QorPhysicalDeviceAttach(channel, unnamed, &first, nullptr);
    ASSERT_EQ(unnamed->getWwn0(), 0u);
    ASSERT_EQ(unnamed->getWwn1(), 0u);
    // The query failed, but a failure under the key (0, 0) is not recorded, since that key says
    // nothing about which drive it was.
    EXPECT_FALSE(QorAdapter::hadInquiryFailure(unnamed));

    auto disk = serialDisk(3, "SN-3");
    FSA_STORAGE_DEVICE_INFO second = record(3);
    HardDrive* other = addDrive(3);
    new QorPhysicalDeviceAttach(channel, other, &second, nullptr);
    EXPECT_STREQ(other->getSerialNumber(), "SN-3");
    // Four INQUIRYs are the full sequence for a serial number, so the second drive was asked as if
    // nothing had happened before.
    EXPECT_EQ(inquiries(*disk).size(), 4u);
    EXPECT_FALSE(QorAdapter::delInquiryFailure(other));
}

TEST_F(QorPhysicalDeviceAttachTest, ZevonDrivesTakeSerialAndFruFromStandardInquiry)
{
    // The first pass has a readable serial number and the second one with a control character;
    // each uses its own target and disk.
    for (bool control : {false, true}) {
        auto disk = std::make_shared<Sim::SimDisk>();
        disk->inquiry.assign(255, ' ');
        // The literal is split after \x01 because C and D are hex digits and would otherwise
        // become part of the escape. Both variants are eight bytes long, the count copied to
        // offset 36.
        std::memcpy(disk->inquiry.data() + 36, control ? "AB\x01" "CD   " : "ZS1234  ", 8);
        std::memcpy(disk->inquiry.data() + 114, "FRU-77      ", 12);
        const unsigned target = control ? 6 : 5;
        storage->attachBtl(0, static_cast<uint8_t>(target), 0, disk);
        FSA_STORAGE_DEVICE_INFO info = record(target);
        // The vendor text in the record picks this way of reading; the inquiry data of the disk
        // itself names no vendor.
        std::memcpy(info.inquiryId, "ZEVON   ", 8);
        HardDrive* drive = addDrive(target);
        new QorPhysicalDeviceAttach(channel, drive, &info, nullptr);
        // One control character empties the serial number altogether, so "AB" is not kept as a
        // partial one. The FRU number from the same answer is still taken.
        EXPECT_STREQ(drive->getSerialNumber(), control ? "" : "ZS1234");
        EXPECT_STREQ(drive->getFruNumber(), "FRU-77");
        ASSERT_EQ(inquiries(*disk).size(), 1u);
        // Byte 1 is 0, so this is standard inquiry data and no vital product page. One request of
        // 255 bytes covers both fields, the later of which ends at byte 125.
        EXPECT_EQ(inquiries(*disk)[0].cdb, (std::vector<uint8_t>{0x12, 0, 0, 0, 255, 0}));
    }
}

TEST_F(QorPhysicalDeviceAttachTest, SmartRecordAndSerialisation)
{
    serialDisk(1, "X");
    FSA_STORAGE_DEVICE_INFO info = record(1);
    FSA_SMART_DATA smart{};
    // The record has to be marked valid for its values to count; with this and the value 3 below,
    // the drive reports the failure prediction as supported, enabled and raised.
    smart.smartValid = 1;
    smart.smartValueB = 3;
    HardDrive* drive = addDrive(1);
    auto* attachment = new QorPhysicalDeviceAttach(channel, drive, &info, &smart);
    ASSERT_NE(attachment->getSmartInfo(), nullptr);
    EXPECT_TRUE(drive->getPfaSupported());
    EXPECT_TRUE(drive->getPfaEnabled());
    EXPECT_TRUE(drive->getPfaError());
    EXPECT_EQ(attachment->fsaEnclosureId, QorPhysicalDeviceAttach::Unset);
    EXPECT_TRUE(attachment->isInstanceOf("QorPhysicalDeviceAttach"));
    EXPECT_TRUE(attachment->isInstanceOf("Serializable"));
    // Type names are compared with their case.
    EXPECT_FALSE(attachment->isInstanceOf("qorphysicaldeviceattach"));

    HardDrive* plain = addDrive(2);
    // The disk may come after the drive object, as long as it is there before the attachment is
    // built and starts asking.
    serialDisk(2, "Y");
    FSA_STORAGE_DEVICE_INFO other = record(2);
    auto* without = new QorPhysicalDeviceAttach(channel, plain, &other, nullptr);
    EXPECT_EQ(without->getSmartInfo(), nullptr);
    EXPECT_FALSE(plain->getPfaSupported());
}

// What one pass-through ended with, on the wire and in the result.
struct PassThroughCase {
    const char* name;
    // The status the simulated adapter reports, flag bits included.
    uint32_t srbStatus;
    uint8_t scsiStatus;
    int returnCode;
    // Whether the failure dump must appear in the error log.
    bool dumped;
};

// Only SRB success, or a read's data under-run, with a good SCSI status is
// done; every other pair fails with the dump.
TEST_F(QorPhysicalDeviceAttachTest, SrbAndScsiStatusPairsDecideTheOutcome)
{
    const PassThroughCase cases[] = {
        {"good", 0x01, 0, 0, false},
        {"data under-run of a read", 0x12, 0, 0, false},
        {"data under-run with check condition", 0x12, 2, -10, true},
        {"success with check condition", 0x01, 2, -10, true},
        {"srb 4", 0x04, 0, -10, true},
        {"srb 6 with busy", 0x06, 8, -10, true},
        {"srb 6 with check condition", 0x06, 2, -10, true},
        {"time-out", 0x09, 0, -10, true},
        {"selection time-out", 0x0A, 0, -10, true},
        {"invalid LUN", 0x20, 0, -10, true},
        {"error with the queue frozen", 0x44, 0, -10, true},
        {"error recovery with the bytes in part", 0x23, 0, -10, true},
    };
    serialDisk(1, "X");
    FSA_STORAGE_DEVICE_INFO info = record(1);
    HardDrive* drive = addDrive(1);
    auto* attachment = new QorPhysicalDeviceAttach(channel, drive, &info, nullptr);
    auto disk = std::make_shared<Sim::SimDisk>();
    // The key joins page 0x2F with 0x40, the page control for current cumulative values, just as
    // byte 2 of the CDB does (6f in the dump). The queued answers end in 9s instead of 1 to 4, so
    // byte 4 tells which of the two was delivered.
    disk->logPages[0x40 | 0x2F] = {0x2F, 0, 0, 4, 1, 2, 3, 4};
    storage->attachBtl(0, 1, 0, disk);
    for (const PassThroughCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Stays in force for the commands that follow until it is set again, unlike the answer
        // pushed below, which serves one command.
        srb->srbStatus = c.srbStatus;
        Sim::ScsiAnswer answer;
        answer.status = c.scsiStatus;
        answer.dataIn = {0x2F, 0, 0, 4, 9, 9, 9, 9};
        disk->pending.push_back(answer);
        // The log grows through the whole test. Its text before the command is kept so that its
        // length can cut off what earlier cases wrote.
        const std::string before = errors();
        SCSICommand command;
        command.initLogSenseCommand(0x2F);
        Ret ret(0);
        attachment->doScsiPassThru(command, ret);
        EXPECT_EQ(ret.ReturnCode, c.returnCode);
        // The top bit, a flag for valid sense data, is not part of the status. Other flag bits
        // stay: 0x44 comes back as 0x44.
        EXPECT_EQ(command.getSrbStatus(), c.srbStatus & 0x7fu);
        EXPECT_EQ(command.getScsiStatus(), c.scsiStatus);
        // Checked for failures too: the bytes that arrived reach the caller whatever the outcome
        // is.
        EXPECT_EQ(command.getReadData().getByte(4), 9);
        EXPECT_EQ(disk->exchanges().back().cdb[0], 0x4D);
        const std::string added = errors().substr(before.size());
        if (c.dumped) {
            EXPECT_THAT(added, HasSubstr("FsaSendScsiCommand(),srbStatus"));
            // Bytes 7 and 8 hold the allocation length, 02 00 or 512 bytes. The eight bytes
            // answered are therefore short in every case, and with a good SCSI status the 0x12 row
            // accepts that.
            EXPECT_THAT(added, HasSubstr("CDB: 4d 00 6f 00 00 00 00 02 00 00"));
            EXPECT_THAT(added, HasSubstr("Read Data: 2f 00 00 04 09 09 09 09"));
        } else {
            EXPECT_THAT(added, Not(HasSubstr("Scsi Status")));
        }
    }
}

// The registers a pass-through asked for, returned with RECOVERED ERROR
// 00h/1Dh, are its answer: done, and no error record. An ATA command that
// ended in error is a failure, its record headed by its error line.
TEST_F(QorPhysicalDeviceAttachTest, TheAtaRegistersAnswerIsNoError)
{
    struct Case {
        const char* what;
        uint32_t srbStatus;
        std::vector<uint8_t> sense;
        int returnCode;
    };
    const Case cases[] = {
        {"registers, the SRB an error with sense", 0x84, ataStatusReturn(0x01, 0x1D, 0x00, 0x50), 0},
        {"registers in fixed sense, the SRB a success", 0x01, Sim::fixedSense(0x01, 0x00, 0x1D), 0},
        {"the command aborted by the drive", 0x84, ataStatusReturn(0x0B, 0x00, 0x04, 0x51), -10},
        {"recovered, another qualifier", 0x84, ataStatusReturn(0x01, 0x17, 0x00, 0x50), -10},
    };
    std::shared_ptr<Sim::SimDisk> disk;
    QorPhysicalDeviceAttach* attachment = attachedDisk(disk);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        srb->srbStatus = c.srbStatus;
        Sim::ScsiAnswer answer;
        // Check condition in all four cases, so the outcome has to come from the sense data.
        // Looking at the SCSI status alone would fail the two good answers as well.
        answer.status = 2;
        answer.sense = c.sense;
        disk->pending.push_back(answer);
        const std::string before = errors();
        SCSICommand command = smartReturnStatus();
        Ret ret(0);
        attachment->doScsiPassThru(command, ret);
        EXPECT_EQ(ret.ReturnCode, c.returnCode);
        // The status is handed on as the drive gave it, even when the command counts as done.
        EXPECT_EQ(command.getScsiStatus(), 2u);
        // Byte 3 is the features register of the 12-byte ATA pass-through; 0xDA there asks for the
        // SMART status.
        EXPECT_EQ(disk->exchanges().back().cdb[3], 0xDA);
        const std::string added = errors().substr(before.size());
        if (c.returnCode == 0) {
            EXPECT_EQ(added, "");
            EXPECT_EQ(command.getSenseData().getByte(1), c.sense[1]) << "the answer reaches the caller";
        } else {
            const std::string::size_type header = added.find("FsaSendScsiCommand(),srbStatus");
            ASSERT_NE(header, std::string::npos) << added;
            // The status line has to come after the header, so the order of the record is checked
            // and not just its content.
            EXPECT_GT(added.find("Scsi Status : 2"), header) << added;
        }
    }
    // The status would apply to later commands as well, so it goes back to success.
    srb->srbStatus = 1;
}

// A command completed after error recovery is done when the drive's
// status is good and every byte arrived, and a failure otherwise.
TEST_F(QorPhysicalDeviceAttachTest, ACommandCompletedAfterRecoveryIsDoneOnlyGoodAndWhole)
{
    struct Case {
        const char* name;
        uint32_t srbStatus;
        uint8_t scsiStatus;
        size_t answered;
        int returnCode;
    };
    // The command asks for 512 bytes. 300 of them fail here although the SCSI status is good,
    // whereas a plain data under-run (0x12) is accepted for a read. 0xA3 is 0x23 with the
    // valid-sense bit 0x80.
    const Case cases[] = {
        {"good and whole", 0x23, 0, 512, 0},
        {"good and short", 0x23, 0, 300, -10},
        {"check condition with sense", 0xA3, 2, 512, -10},
    };
    serialDisk(1, "X");
    FSA_STORAGE_DEVICE_INFO info = record(1);
    auto* attachment = new QorPhysicalDeviceAttach(channel, addDrive(1), &info, nullptr);
    auto disk = std::make_shared<Sim::SimDisk>();
    storage->attachBtl(0, 1, 0, disk);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Queued for the next command, so nothing has to be put back after the loop.
        srb->pendingSrbStatus.push_back(c.srbStatus);
        Sim::ScsiAnswer answer;
        answer.status = c.scsiStatus;
        answer.dataIn.assign(c.answered, 0x2F);
        if (c.scsiStatus == 2)
            answer.sense = Sim::fixedSense(0x01, 0x17, 0x00);
        disk->pending.push_back(answer);
        SCSICommand command;
        command.initLogSenseCommand(0x2F);
        Ret ret(0);
        attachment->doScsiPassThru(command, ret);
        EXPECT_EQ(ret.ReturnCode, c.returnCode);
        // The count of bytes that arrived is reported on failure too, for example 300 in the short
        // case.
        EXPECT_EQ(command.getTransferred(), c.answered);
    }
}

// A SAS drive's phys come from its Phy Control and Discover mode page only
// when the descriptors it names arrived whole: a page cut short builds no
// phy (the error line says why), never one of SAS address 0 and link rate
// 0 read from the zero fill.
TEST_F(QorPhysicalDeviceAttachTest, PhysAreBuiltOnlyFromDescriptorsThatArrivedWhole)
{
    Sim::AacSasPhyDrive page;
    for (uint8_t phy = 1; phy <= 2; ++phy) {
        std::array<unsigned char, 48> descriptor{};
        // Byte 1 is the phy's number and bytes 8 to 15 its SAS address, so phy 1 gets
        // 5000000000000001. Different last bytes let the test see that the descriptors are told
        // apart and kept in order.
        descriptor[1] = phy;
        descriptor[5] = 0x0A; // negotiated: 6 Gbit/s
        descriptor[8] = 0x50;
        descriptor[15] = phy;
        page.phys.push_back(descriptor);
    }
    const std::vector<uint8_t> data = page.modeData(); // 116 bytes
    struct Case {
        const char* what;
        size_t answered;
        size_t phys;
    };
    // Two descriptors of 48 bytes leave 20 of the 116 for the heads. 30 bytes thus end inside the
    // first descriptor. 100 bytes hold the first one whole (it ends at 68) but not the second, and
    // still no phy is built: it is both or none.
    const Case cases[] = {
        {"whole", data.size(), 2},
        {"the page head alone", 30, 0},
        {"the second descriptor cut", 100, 0},
    };
    uint8_t target = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto disk = std::make_shared<Sim::ScriptedTarget>();
        // 0x1A is MODE SENSE(6). The answer is cut to the case's length while the length fields
        // inside the page still promise both descriptors, which is how a short page is recognised.
        disk->on(0x1A, [&data, &c](const Sim::ScsiExchange&) {
            Sim::ScsiAnswer answer;
            answer.dataIn.assign(data.begin(), data.begin() + static_cast<long>(c.answered));
            return answer;
        });
        storage->attachBtl(0, target, 0, disk);
        FSA_STORAGE_DEVICE_INFO info = record(target);
        HardDrive* drive = addDrive(target);
        // Taken before construction because the phys are read there, and so the error line is
        // written there as well.
        const std::string before = errors();
        new QorPhysicalDeviceAttach(channel, drive, &info, nullptr);
        RaidObjectList phys;
        drive->getChildren(phys, "SASPhy", false, false);
        // Stops the test on a wrong count, since the loop below picks the expected address by
        // index.
        ASSERT_EQ(phys.size(), c.phys);
        for (size_t i = 0; i < phys.size(); ++i) {
            const auto* phy = static_cast<const SASPhy*>(phys[i]);
            EXPECT_STREQ(phy->getSASaddress(), i == 0 ? "5000000000000001" : "5000000000000002");
            EXPECT_EQ(phy->getNegPhyLinkRate(), 10);
        }
        if (c.phys == 0) {
            // The short page is reported under the code 6, as a failed firmware call would be, and
            // the attachment is still built.
            EXPECT_THAT(errors().substr(before.size()), HasSubstr("FsaGetDiskSasPhyInfo() == 6 (fsaStatus)"));
        }
        ++target;
    }
}

TEST_F(QorPhysicalDeviceAttachTest, APasswordBlockStaysOutOfTheFailureDump)
{
    std::shared_ptr<Sim::SimDisk> disk;
    QorPhysicalDeviceAttach* attachment = attachedDisk(disk);
    srb->srbStatus = 0x04; // every command fails and is dumped
    // One block of data that spells the password, for a command that holds
    // no secret.
    unsigned char written[512] = {};
    std::memcpy(written, "Not-it-9", 8);
    struct Case {
        const char* what;
        std::function<void(SCSICommand&)> build;
        bool dataShown;
    } const cases[] = {
        {"set password", [](SCSICommand& c) { c.initAtaPassthroughSetPassword("Not-it-9"); }, false},
        {"disable password", [](SCSICommand& c) { c.initAtaPassthroughDisablePassword("Not-it-9"); }, false},
        {"disable, older block", [](SCSICommand& c) { c.initAtaPassthroughDisablePasswordEarlyBlock("Not-it-9"); },
         false},
        {"plain write", [&](SCSICommand& c) { c.initWrite(0, 1, written, false); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SCSICommand command;
        c.build(command);
        // The mark is set by the command's own builder, so the caller of the pass-through has
        // nothing to declare.
        EXPECT_EQ(!c.dataShown, command.isSecret());
        const std::string before = errors();
        Ret ret(0);
        attachment->doScsiPassThru(command, ret);
        EXPECT_EQ(ret.ReturnCode, -10);
        // Secrecy affects the log alone; the data goes out whole.
        EXPECT_EQ(disk->exchanges().back().dataOut.size(), 512u) << "the block reached the drive";
        const std::string added = errors().substr(before.size());
        // The CDB is still dumped for a secret command; it holds the registers and not the
        // password.
        EXPECT_THAT(added, HasSubstr("CDB: "));
        EXPECT_EQ(c.dataShown, added.find("Write Data: ") != std::string::npos);
        // These are the password's characters in hex. The plain write carries the same text and
        // does show them, which proves that the search would find a leak in the other cases.
        EXPECT_EQ(c.dataShown, added.find("4e 6f 74 2d 69 74 2d 39") != std::string::npos);
        // Holds for the plain write too, because the dump prints data as hex and not as text.
        EXPECT_THAT(added, Not(HasSubstr("Not-it-9")));
    }
    srb->srbStatus = 1;
}

TEST_F(QorPhysicalDeviceAttachTest, LimitFirmwareFailureAndTheSenseDump)
{
    std::shared_ptr<Sim::SimDisk> disk;
    QorPhysicalDeviceAttach* attachment = attachedDisk(disk);
    controller->setMaxPassthroughBufferSize(4096);
    // Gives the SES read a page to return, so the command at the limit can succeed.
    disk->diagnosticPages[2] = {2, 0, 0, 4, 1, 2, 3, 4};

    // At the limit the command is sent; one byte more never reaches the drive.
    for (unsigned long length : {4096ul, 4097ul}) {
        // Cleared per length, so the counts below belong to this command alone.
        disk->clearExchanges();
        SCSICommand command;
        command.initReadSES(2, length);
        Ret ret(0);
        attachment->doScsiPassThru(command, ret);
        if (length == 4096) {
            EXPECT_EQ(ret.ReturnCode, 0);
            EXPECT_EQ(disk->exchanges().size(), 1u);
        } else {
            EXPECT_EQ(ret.ReturnCode, -5);
            EXPECT_EQ(ret.APIReturnCode, 730);
            // The result carries the limit, not the refused length; the log line names both.
            EXPECT_EQ(ret.UnsignedReturnValue, 4096u);
            EXPECT_TRUE(disk->exchanges().empty());
            EXPECT_THAT(errors(), HasSubstr("dataLength: 4097\tgetMaxPassthroughBufferSize(): 4096"));
        }
    }

    // Sense buffers of 17 and 32 bytes, a five-byte CDB and an empty sense
    // buffer (the sense-requested flag off, sense key 0).
    struct SenseCase {
        unsigned long senseLength;
        unsigned long cdbLength;
        bool senseLines;
        bool cdbLine;
    } senseCases[] = {{17, 6, false, true}, {32, 6, true, true}, {20, 5, true, false}, {0, 6, false, true}};
    // Sense lines appear for 20 and 32 bytes but not for 17, and the CDB line for six bytes but
    // not for five. The two conditions are independent: each of the first three rows switches them
    // in a different combination.
    for (const SenseCase& c : senseCases) {
        SCOPED_TRACE(c.senseLength);
        Sim::ScsiAnswer answer;
        answer.status = 2;
        answer.sense = Sim::fixedSense(5, 0x24, 0);
        disk->pending.push_back(answer);
        // Error together with the flag for valid sense data.
        srb->srbStatus = 0x04 | 0x80;
        Buffer cdb(c.cdbLength);
        // Zeroes the remaining bytes before the opcode is set, so the dump does not depend on what
        // the memory held.
        cdb.Clear();
        cdb.data[0] = 0x00;
        SCSICommand command(cdb, DIRECTION_NO_TRANSFER);
        Buffer sense(c.senseLength);
        // With length 0 the command keeps no sense buffer, so the drive's key 5 has nowhere to go
        // and the dump shows key 0.
        if (c.senseLength != 0)
            command.setSenseData(sense);
        const std::string before = errors();
        Ret ret(0);
        attachment->doScsiPassThru(command, ret);
        EXPECT_EQ(ret.ReturnCode, -10);
        const std::string added = errors().substr(before.size());
        EXPECT_THAT(added, HasSubstr(c.senseLength != 0 ? "senseKey : 5" : "senseKey : 0"));
        EXPECT_EQ(added.find("Sense Data Size") != std::string::npos, c.senseLines);
        EXPECT_EQ(added.find("CDB: ") != std::string::npos, c.cdbLine);
        if (c.senseLength == 32) {
            EXPECT_THAT(added, HasSubstr("Sense Data Size = 32"));
            EXPECT_THAT(added, HasSubstr("ASC=0x24"));
        }
        if (c.senseLength == 20) {
            // Only the twenty bytes the buffer holds are shown.
            const std::string::size_type at = added.find("Sense Data: ");
            // substr throws on npos, so a missing line has to stop the test here.
            ASSERT_NE(at, std::string::npos);
            const std::string line = added.substr(at, added.find('\n', at) - at);
            // A byte takes two digits and a separator, with none after the last: 20 * 3 - 1 = 59
            // characters behind the 12 of the label.
            EXPECT_EQ(line.size(), std::string("Sense Data: ").size() + 20 * 3 - 1);
        }
    }
    srb->srbStatus = 1;

    // A failing firmware-API call: code 6 with the status, and the dump.
    controller->fsaClose();
    SCSICommand command;
    command.initTestUnitReady();
    Ret ret(0);
    attachment->doScsiPassThru(command, ret);
    EXPECT_EQ(ret.ReturnCode, 6);
    EXPECT_EQ(ret.APIReturnCode, 9);
    EXPECT_THAT(errors(), HasSubstr("*** FSA API Error: FsaSendScsiCommand() fsaStatus=9 ***"));
}

TEST_F(QorPhysicalDeviceAttachTest, AtaCommandsReachTheDriveAndShortReadsFail)
{
    // Stands in for the drive on the ATA path: it keeps the requests it gets and answers reads
    // from readData.
    Sim::AacAtaDrive ata(*adapter);
    serialDisk(1, "X");
    FSA_STORAGE_DEVICE_INFO info = record(1);
    // Marks the drive as SATA before the attachment is built.
    info.device.reserved = 2;
    HardDrive* drive = addDrive(1);
    auto* attachment = new QorPhysicalDeviceAttach(channel, drive, &info, nullptr);

    _ATARegistersNonExtended registers{{0xD0, 1, 0, 0x4F, 0xC2, 0xA0, 0xB0, 0}};
    // Data to the drive: the registers and the bytes reach it.
    SATACommand write(registers);
    write.setProtocol(SATACommand::ProtocolPioOut);
    write.setDirection(DIRECTION_WRITE);
    write.setControlBits(2);
    write.getWriteData().Alloc(512, false);
    std::memset(write.getWriteData().data, 0xA5, 512);
    Ret ret(0);
    attachment->doSataPassThru(write, ret);
    EXPECT_EQ(ret.ReturnCode, 0);
    // Stops the test if nothing was sent, since back() on an empty list is undefined.
    ASSERT_FALSE(ata.requests.empty());
    EXPECT_EQ(ata.requests.back().target, 1u);
    EXPECT_EQ(ata.requests.back().dataLength, 512u);
    ASSERT_EQ(ata.requests.back().data.size(), 512u);
    // The last byte is checked so that a block cut short on the way would be noticed.
    EXPECT_EQ(ata.requests.back().data[511], 0xA5);
    EXPECT_EQ(ata.requests.back().cdb[0], 0xA1);

    // A 512-byte read from the drive: a drive that sends 100 bytes is a
    // short read; a full IDENTIFY DEVICE comes back whole, every byte the
    // drive's, although its answer is longer than its request.
    _ATARegistersNonExtended identify{{0, 1, 0, 0, 0, 0xA0, 0xEC, 0}};
    const struct {
        size_t sent;
        int returnCode;
    } reads[] = {{100, -5}, {512, 0}};
    for (const auto& r : reads) {
        SCOPED_TRACE(r.sent);
        // The size decides how many bytes the drive sends; the command asks for 512 both times.
        ata.readData.resize(r.sent);
        for (size_t i = 0; i < r.sent; ++i)
            ata.readData[i] = static_cast<unsigned char>(i * 7 + 3);
        SATACommand read(identify);
        read.setDirection(DIRECTION_READ);
        read.setProtocol(SATACommand::ProtocolPioIn);
        read.setControlBits(2);
        read.getReadData().Alloc(512, false);
        Ret readRet(0);
        attachment->doSataPassThru(read, readRet);
        EXPECT_EQ(readRet.ReturnCode, r.returnCode) << errors();
        if (r.returnCode != 0) {
            EXPECT_EQ(readRet.APIReturnCode, 5);
            // The result names the bytes that did arrive, 100 of the 512.
            EXPECT_EQ(readRet.UnsignedReturnValue, 100u);
        }
        // Compared for the short read as well: it fails, yet its first 100 bytes are in the
        // buffer.
        EXPECT_EQ(std::vector<unsigned char>(read.getReadData().data, read.getReadData().data + r.sent),
                  ata.readData);
    }

    // Direction 5 sends no buffer and a length of 0.
    SATACommand none(registers);
    none.getReadData().Alloc(512, false);
    Ret noneRet(0);
    attachment->doSataPassThru(none, noneRet);
    EXPECT_EQ(noneRet.ReturnCode, 0);
    EXPECT_EQ(ata.requests.back().dataLength, 0u);
}

TEST_F(QorPhysicalDeviceAttachTest, TheDriveElementCarriesTheAttachmentsAttributes)
{
    for (bool smart : {false, true}) {
        const unsigned target = smart ? 2 : 1;
        serialDisk(target, "X");
        FSA_STORAGE_DEVICE_INFO info = record(target);
        info.deviceUsage = 2;
        // The 255 shows up as fsaRawSlotNumber, while fsaEnclosureId is written as 2147483647: the
        // attribute with the similar name does not take this value.
        info.enclosureId = 255;
        FSA_SMART_DATA data{};
        data.smartValid = 1;
        data.smartStatus = 6;
        HardDrive* drive = addDrive(target);
        // The filled record is passed in the second pass alone; a null pointer means that the
        // drive has no SMART data.
        new QorPhysicalDeviceAttach(channel, drive, &info, smart ? &data : nullptr);
        char* text = nullptr;
        XMLWriter writer(&text);
        // Writing starts at the drive, so the attachment's attributes are expected in the drive's
        // output without the attachment being written separately.
        writer.writeTree(drive);
        ASSERT_NE(text, nullptr);
        const std::string xml = text;
        for (const char* field : {"attachmentType=\"QorPhysicalDeviceAttach\"", "fsaStorageDeviceUsage=\"2\"",
                                  "fsaRawSlotNumber=\"255\"", "fsaEnclosureId=\"2147483647\"",
                                  "pSesElement=\"null\""})
            EXPECT_THAT(xml, HasSubstr(field));
        // Without SMART data the attributes are left out altogether and not written with a
        // default.
        EXPECT_EQ(xml.find("fsaSmartMRIE=\"6\"") != std::string::npos, smart);
        EXPECT_EQ(xml.find("fsaSmartEnabled") != std::string::npos, smart);
    }
}

TEST_F(QorPhysicalDeviceAttachTest, NoDeviceOrChannelIsABadParameter)
{
    // Construction has to cope with null for all four arguments; the errors come when the
    // attachment is used.
    QorPhysicalDeviceAttach loose(nullptr, nullptr, nullptr, nullptr);
    SCSICommand command;
    command.initTestUnitReady();
    Ret ret(0);
    loose.doScsiPassThru(command, ret);
    // The missing device is found before the command goes out and gives -2, the same code in all
    // three calls.
    EXPECT_EQ(ret.ReturnCode, -2);
    EXPECT_THAT(errors(), HasSubstr("pDevice==NULL"));
    SATACommand ata;
    Ret ataRet(0);
    loose.doSataPassThru(ata, ataRet);
    EXPECT_EQ(ataRet.ReturnCode, -2);
    Ret blink(0);
    // Blinking goes through the adapter, so here it is the missing adapter that is reported.
    loose.identifyDevice(true, blink);
    EXPECT_EQ(blink.ReturnCode, -2);
    EXPECT_THAT(errors(), HasSubstr("pQorAdapter==NULL"));
}

} // namespace
} // namespace QorTest
