// Hard-drive operations of firmware-API controllers: the SATA identify data
// and caching page of a drive behind the simulated adapter's SCSI path, the
// firmware-API pattern's refusals and failures, and the family tests.
#include "RaidLib/commands/SCSICommand.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/objects/logical/QorChunk.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorHardDrive.h"
#include "RaidModel/Implementation/Qor/objects/physical/fsa/QorHardDriveFields.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorPhysicalDeviceAttach.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/writers/XMLWriter.h"
#include "fsaapi/device/passthrough/FsaScsiPassThrough.h"
#include "tests/RaidModel/Implementation/Qor/FrameworkTree.h"
#include "tests/RaidModel/Implementation/Qor/PassThroughDriveWorld.h"
#include "simulator/aac/AacFib.h"
#include "simulator/aac/AacRawSrb.h"
#include "simulator/drives/SimSataDisk.h"
#include "simulator/scsi/StorageModel.h"

#include <gmock/gmock.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace {

using ::testing::HasSubstr;

// The container command that writes a drive's boot record.
constexpr uint32_t WriteBootRecord = 6;

// Identify data whose word 85 has the security bit and whose firmware
// revision (words 23 to 26) reads "FW12ABCD".
std::vector<uint8_t> identifyData()
{
    // Word n sits at bytes 2n and 2n + 1, low byte first. Word 85 is therefore bytes 170 and 171,
    // and 0x02 followed by 0x40 reads back as 0x4002. The revision starts at word 23, which is
    // byte 46.
    std::vector<uint8_t> data(512, 0);
    data[170] = 0x02;
    data[171] = 0x40;
    const char revision[] = "FW12ABCD";
    // The characters are stored in reading order, without swapping the two bytes of a word, and
    // the test expects them back in that same order.
    for (int i = 0; i < 8; ++i)
        data[46 + i] = static_cast<uint8_t>(revision[i]);
    return data;
}

// Puts a simulated SATA disk at target 4, the address sataDrive uses for its drive object. Tests
// can go on changing the disk's identify data and caching page through the shared pointer after it
// is attached, and the next command sees the change.
class QorHardDriveFsaTest : public QorTest::PassThroughDriveWorld {
protected:
    void SetUp() override
    {
        PassThroughDriveWorld::SetUp();
        disk->ataIdentify = identifyData();
        storage->attachBtl(0, 4, 0, disk);
    }
    // A SATA drive at target 4 with its attachment record.
    QorHardDrive* sataDrive(bool attached = true) { return driveAt(4, CHANNEL_TYPE_SATA, attached); }

    std::shared_ptr<Sim::SimSataDisk> disk = std::make_shared<Sim::SimSataDisk>();
};

TEST_F(QorHardDriveFsaTest, SataIdentifyDataAndCachingPageThroughThePassThrough)
{
    QorHardDrive* drive = sataDrive();
    unsigned long word = 0;
    Ret ret = drive->GetSataIdentifyWord(85, &word);
    ASSERT_EQ(0, ret.ReturnCode) << errors();
    EXPECT_EQ(0x4002u, word);
    ASSERT_FALSE(disk->cdbs.empty());
    // 0xA1 is the 12-byte ATA PASS-THROUGH command. Its byte 9 carries the ATA command, here 0xEC,
    // IDENTIFY DEVICE.
    EXPECT_EQ(0xA1, disk->cdbs.back()[0]);
    EXPECT_EQ(0xEC, disk->cdbs.back()[9]);

    char revision[12];
    // The filler shows how far the call writes: exactly eight characters, with no terminator, so
    // revision[8] keeps its 'z'. A caller has to bound the string itself, as the next check does
    // with a length of 8.
    std::memset(revision, 'z', sizeof revision);
    ASSERT_EQ(0, drive->GetSataIdentifyFirmware(revision).ReturnCode);
    EXPECT_EQ(std::string("FW12ABCD"), std::string(revision, 8));
    EXPECT_EQ('z', revision[8]);

    // Without support for the setting nothing is read.
    std::size_t sent = disk->cdbs.size();
    EXPECT_EQ(0, drive->GetWriteCacheSetting().ReturnCode);
    EXPECT_EQ(sent, disk->cdbs.size());
    // The starting value 4 is one the drive does not report, so the 0 seen after the call must
    // have come from the page.
    QorHardDriveFields::setWriteCache(*drive, 4, true);
    ASSERT_EQ(0, drive->GetWriteCacheSetting().ReturnCode);
    EXPECT_EQ(0x1A, disk->cdbs.back()[0]);
    // The low six bits of byte 2 are the page code, 8 for caching. The mask drops the page control
    // bits above them.
    EXPECT_EQ(0x08, disk->cdbs.back()[2] & 0x3F);
    EXPECT_EQ(0, drive->getWriteCacheEnable());
    // Byte 2 of the caching page holds the write-cache-enable bit. Clearing the byte turns the
    // cache off, and the getter then gives 1: in this property 0 means on and 1 means off.
    disk->cachingPage[2] = 0;
    ASSERT_EQ(0, drive->GetWriteCacheSetting().ReturnCode);
    EXPECT_EQ(1, drive->getWriteCacheEnable());

    // Answers that stop before the field they hold give no value: the
    // cleared rest of the buffer is not read as the drive's.
    disk->cachingPage.resize(2);
    // With two bytes left, the page ends just before byte 2, which holds the setting. The call
    // fails and the property keeps the 1 from the last good read.
    Ret cut = drive->GetWriteCacheSetting();
    EXPECT_EQ(-5, cut.ReturnCode);
    EXPECT_EQ(6u, cut.UnsignedReturnValue);
    EXPECT_EQ(1, drive->getWriteCacheEnable());
    const std::vector<uint8_t> identify = disk->ataIdentify;
    // This leaves 171 bytes, so the last one is byte 170: the low half of word 85 is there and the
    // high half is missing. Half a word counts as no word, and the caller's variable stays 0.
    disk->ataIdentify.resize(2 * 85 + 1);
    word = 0;
    EXPECT_EQ(-5, drive->GetSataIdentifyWord(85, &word).ReturnCode);
    EXPECT_EQ(0u, word);
    // Fifty bytes hold the first four characters of the revision. The call copies none of them, as
    // the 'z' in revision[0] shows.
    disk->ataIdentify.resize(46 + 4);
    std::memset(revision, 'z', sizeof revision);
    EXPECT_EQ(-5, drive->GetSataIdentifyFirmware(revision).ReturnCode);
    EXPECT_EQ('z', revision[0]);
    disk->ataIdentify = identify;

    // The drive's XML carries what was read and the class's own fields.
    drive->setScsiAddress(4, 0, 0);
    char* text = nullptr;
    XMLWriter writer(&text);
    drive->writeTo(&writer);
    ASSERT_NE(nullptr, text);
    const std::string xml = text;
    // The write-cache value is the one from the last complete read. The missing disk set appears
    // as 2147483647, which is 0x7FFFFFFF, and having read word 85 with its security bit does not
    // make ataSecuritySupport true. For blockSize just the presence of the field is checked.
    for (const char* field : {"writeCacheEnable=\"1\"", "writeCacheEnableSupported=\"true\"", "scsiID=\"4\"",
                              "disksetID=\"2147483647\"", "ataSecuritySupport=\"false\"", "blockSize="})
        EXPECT_THAT(xml, HasSubstr(field));

}

// The controller's refresh of raw drives re-reads the write-cache setting of
// a drive in state 11 only.
TEST_F(QorHardDriveFsaTest, TheRawDriveRefreshReReadsTheWriteCache)
{
    QorHardDrive* raw = sataDrive();
    auto otherDisk = std::make_shared<Sim::SimSataDisk>();
    QorHardDrive* ready = addDrive(5, otherDisk, CHANNEL_TYPE_SATA);
    // Both drives start with a stored value of 0, cache on, which differs from what their disks
    // will report. A changed value therefore means the drive was read again.
    for (QorHardDrive* drive : {raw, ready})
        QorHardDriveFields::setWriteCache(*drive, 0, true);
    raw->setStateProperty(static_cast<EnumPhysicalDeviceState>(11));
    ready->setStateProperty(PD_STATE_READY);
    disk->cachingPage[2] = 0; // both drives now have their write cache off
    otherDisk->cachingPage[2] = 0;
    // Commands from building the drives are dropped, so what the lists hold afterwards comes from
    // the refresh alone.
    disk->cdbs.clear();
    otherDisk->cdbs.clear();

    EXPECT_EQ(0, controller->updateOstquinDeviceProperties().ReturnCode) << errors();
    EXPECT_EQ(1, raw->getWriteCacheEnable());
    ASSERT_FALSE(disk->cdbs.empty());
    EXPECT_EQ(0x1A, disk->cdbs.front()[0]) << "MODE SENSE of the caching page";
    // The disk of the ready drive also reports its cache off, yet the stored 0 remains and no
    // command reached that disk.
    EXPECT_EQ(0, ready->getWriteCacheEnable());
    EXPECT_TRUE(otherDisk->cdbs.empty());
}

// Mode 0 turns the drive's write cache on; every other mode turns it off.
TEST_F(QorHardDriveFsaTest, PhysicalDriveCacheModesBecomeTheCachePolicy)
{
    QorHardDrive* drive = sataDrive();
    model().options2 |= 1u << 2; // per-drive write cache
    struct Case {
        int mode;
        // The mode and the setting sent run in opposite directions: mode 0 sends 1, while modes 1
        // and 3 send 0.
        uint32_t setting;
    } cases[] = {{0, 1}, {1, 0}, {3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        adapter->clearRequests();
        Ret ret = drive->setPhysicalDriveCache(static_cast<EnumHardDriveCacheMode>(c.mode));
        std::vector<Sim::AacContainerRequest> sent;
        // Setting the policy may involve other container commands, so the one that carries it is
        // picked out by its subcommand, 203.
        for (const Sim::AacContainerRequest& request : adapter->containerRequests())
            if (request.subcommand == 203)
                sent.push_back(request);
        // This has to be an ASSERT, because the next line indexes the first element. The result of
        // the call is not judged here, it just helps to explain a failure.
        ASSERT_EQ(1u, sent.size()) << ret.ReturnCode << " " << ret.APIReturnCode;
        EXPECT_EQ(c.setting, sent[0].parameters[1]);
    }
}

TEST_F(QorHardDriveFsaTest, RefusalsBeforeAnythingIsSent)
{
    // This drive has no attachment record, which is what most of the cases below trip over.
    QorHardDrive* bare = sataDrive(false);
    struct Case {
        const char* what;
        // The lambdas capture nothing and so convert to plain function pointers. Each one gets the
        // drive as its argument.
        Ret (*call)(QorHardDrive&);
        const char* line;
    } cases[] = {
        {"write cache", [](QorHardDrive& d) { return d.setWriteCacheEnable(true); },
         "*** Bad Parameter: Hard drive object had no attachment, paramValue=0 ***"},
        {"jbod", [](QorHardDrive& d) { return d.createJBOD(); }, "*** Bad Parameter: pAttach==NULL, paramValue=0 ***"},
        {"wear-out", [](QorHardDrive& d) { return d.SetWearOutParams(1, 2, 3); }, "Hard drive object had no attachment"},
        {"diagnostic", [](QorHardDrive& d) { return d.startDiskDiagnostic(static_cast<EnumDiskDiagType>(1)); },
         "Hard drive object had no attachment"},
        {"pass-through",
         [](QorHardDrive& d) {
             SCSICommand command;
             command.initTestUnitReady();
             return d.scsiPassThruCommand(command);
         },
         "Hard drive object had no attachment"},
        {"state of a ready drive", [](QorHardDrive& d) { return d.setState(PD_STATE_REBUILDING); },
         "*** Bad Parameter: invalid (HardDrive) state, paramValue=0 ***"},
    };
    // The last case shows the order of checks in setState: the drive lacks an attachment there
    // too, but the message is about the state, so the state is judged first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        adapter->clearRequests();
        Ret ret = c.call(*bare);
        EXPECT_EQ(-2, ret.ReturnCode);
        // The value 0 agrees with the paramValue=0 in those messages that print one. The refusal
        // of the online drive further down returns 1 here instead.
        EXPECT_EQ(0, ret.SignedReturnValue);
        EXPECT_THAT(errors(), HasSubstr(c.line));
    }
    // This getter has no Ret to report through, so a missing attachment shows as 0 plus a line in
    // the log. The 0 alone is ambiguous: the attached online drive at the end of the test returns
    // it as well.
    EXPECT_EQ(0u, bare->getPfaWarn());
    EXPECT_THAT(errors(), HasSubstr("HardDrive had no FSA attachment"));

    // A failed drive whose only chunk has no consumer fails nothing.
    QorHardDrive* failed = sataDrive();
    failed->setStateProperty(PD_STATE_FAILED);
    // The cast merely gives the null pointer its type. The chunk belongs to no logical drive, so
    // there is nothing that setting the drive ready would have to fail.
    failed->addChild(new QorChunk(nullptr, failed, static_cast<LogicalDrive*>(nullptr), 0, 100,
                                  CHUNK_TYPE_UNASSIGNED_FREE, 0, CHUNK_STATE_PRESENT, 0, 0));
    adapter->clearRequests();
    EXPECT_EQ(0, failed->setState(PD_STATE_READY).ReturnCode) << errors();

    // A rebuilding drive without an attachment.
    bare->setStateProperty(PD_STATE_REBUILDING);
    Ret rebuild = bare->setState(PD_STATE_REBUILDING);
    EXPECT_EQ(-2, rebuild.ReturnCode);
    EXPECT_THAT(errors(), HasSubstr("*** Bad Parameter: HardDrive had no FSA attachment, paramValue=0 ***"));

    QorHardDrive* online = sataDrive();
    online->setStateProperty(PD_STATE_ONLINE);
    Ret ret = online->setState(PD_STATE_READY);
    EXPECT_EQ(-2, ret.ReturnCode);
    EXPECT_EQ(1, ret.SignedReturnValue);
    EXPECT_EQ(0u, online->getPfaWarn());
}

TEST_F(QorHardDriveFsaTest, NoWriteHandleIsMinusSixAndAFailedCallMinusFive)
{
    QorHardDrive* drive = sataDrive();
    // With every container command failing, the call cannot get its write handle. That is reported
    // as busy, -6, and not as -5, the code for a firmware call that was made and failed.
    adapter->failFib(Sim::Aac::ContainerCommand, EIO);
    Ret busy = drive->setWriteCacheEnable(false);
    EXPECT_EQ(-6, busy.ReturnCode);
    EXPECT_EQ(479, busy.APIReturnCode);
    EXPECT_THAT(errors(), HasSubstr("*** Busy: Failed to obtain FSA API adapter write handle ***"));
    // Lifts the failure again, so the cases below get their handle and reach the firmware.
    adapter->failFib(Sim::Aac::ContainerCommand, 0, 0);

    // The simulated firmware has no write-cache or JBOD support for the
    // drive (status 31), and the drive refuses the self-test's commands
    // with ILLEGAL REQUEST, sense the adapter flags valid (not supported,
    // 31 too); the firmware runs initialisation (it takes the drive's boot
    // record).
    adapter->setContainerHandler(Sim::AacVmContainerConfig, WriteBootRecord,
                                 [](const Sim::AacContainerRequest&) { return Sim::AacContainerAnswer(); });
    struct Case {
        Ret (*call)(QorHardDrive&);
        // The label serves twice: it names the case in the trace and is the call name expected in
        // the error line, for example "*** FSA API Error: FsaCreateJBOD() fsaStatus=31 ***".
        const char* label;
        int returnCode;
    } cases[] = {
        {[](QorHardDrive& d) { return d.setWriteCacheEnable(false); }, "FsaStorageDevice2()", -5},
        {[](QorHardDrive& d) { return d.createJBOD(); }, "FsaCreateJBOD()", -5},
        {[](QorHardDrive& d) { return d.abortDiskDiagnostic(); }, "FsaOnlineDiskDiagnostic(ABORT)", -5},
        {[](QorHardDrive& d) {
             DISK_DIAGNOSTIC_STATE state{};
             return d.getDiskDiagnosticResults(state);
         },
         "FsaOnlineDiskDiagnostic(GET_PROGRESS)", -5},
        {[](QorHardDrive& d) { return d.initializeHardDrive(); }, "FsaInitStorageDeviceForFsa()", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Ret ret = c.call(*drive);
        EXPECT_EQ(c.returnCode, ret.ReturnCode);
        // Initialisation is the one case expected to succeed, through the handler registered
        // above, so it has neither a status nor an error line to check.
        if (c.returnCode == -5) {
            EXPECT_EQ(31, ret.APIReturnCode);
            EXPECT_THAT(errors(), HasSubstr(std::string("*** FSA API Error: ") + c.label + " fsaStatus=31 ***"));
        }
    }
}

// Operations that exist in the firmware API alone return -1 on a framework-family controller. This
// keeps them apart from a bad parameter (-2), a failed call (-5) and a busy adapter (-6).
TEST_F(QorHardDriveFsaTest, FrameworkFamilyDrivesRefuseTheFirmwareOnlyOperations)
{
    // Only the root is held by a smart pointer. The channel and the drive are created with new and
    // handed to the tree through addChild.
    std::unique_ptr<QorAdapter, FrameworkTree::TreeDeleter> framework(
        new QorAdapter(FrameworkTree::controller(), nullptr, 1));
    SCSIChannel* frameworkChannel = new SCSIChannel(framework.get(), 0, 1, static_cast<EnumSpeed>(0x7FFFFFFF));
    framework->addChild(frameworkChannel);
    QorHardDrive* drive = new QorHardDrive(framework.get(), frameworkChannel, 0, 10);
    frameworkChannel->addChild(drive);
    // A failed drive is one that setState accepts for PD_STATE_READY on a firmware-API controller,
    // so the -1 below comes from the controller family and not from the drive's state.
    drive->setStateProperty(PD_STATE_FAILED);
    DISK_DIAGNOSTIC_STATE state{};
    char revision[8];
    EXPECT_EQ(-1, drive->initializeHardDrive().ReturnCode);
    EXPECT_EQ(-1, drive->createJBOD().ReturnCode);
    EXPECT_EQ(-1, drive->deleteJBOD().ReturnCode);
    EXPECT_EQ(-1, drive->startDiskDiagnostic(static_cast<EnumDiskDiagType>(2)).ReturnCode);
    EXPECT_EQ(-1, drive->getDiskDiagnosticProgress(state).ReturnCode);
    EXPECT_EQ(-1, drive->setState(PD_STATE_READY).ReturnCode);
    EXPECT_EQ(-1, drive->GetSataIdentifyFirmware(revision).ReturnCode);
    EXPECT_EQ(-1, drive->GetWriteCacheSetting().ReturnCode);
}

} // namespace
