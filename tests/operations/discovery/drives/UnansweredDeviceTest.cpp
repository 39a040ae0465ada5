// A disk that lets its commands run out their time-out (hung, or gone
// while its node stays) is sent nothing more in that discovery pass, and
// the log names it; the next pass asks it again, and the other disks are
// discovered as ever. A disk that stops answering after a pass that read it
// keeps its drive and volume as they were, whatever form its silence takes.
#include "common/streams/UnansweredDeviceList.h"
#include "schema/drives/NonBrisnelPhysicalDrive.h"
#include "tests/support/rigs/DiscoveryMachine.h"
#include "tests/operations/discovery/drives/AdapterDiskMachine.h"
#include "tests/transport/LogCapture.h"
#include "simulator/kernel/FakeSysfs.h"
#include "simulator/scsi/SgDevice.h"
#include "simulator/drives/SimDisk.h"
#include "simulator/kernel/SimKernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

const char* const DriveType = "ATTR_VALUE_TYPE_NON_BRISNEL_PHYSICAL_DRIVE";
const char* const VolumeType = "ATTR_VALUE_TYPE_STORAGE_VOLUME";

std::string silenceLine(const std::string& node)
{
    return "Device " + node + " did not answer: this discovery sends it nothing more";
}

TEST(UnansweredDevice, GetsNoMoreCommandsInThePassThatFoundIt)
{
    DiscoveryTest::DiscoveryMachine machine;
    Sim::Kernel& k = machine.sim.kernel();
    DiscoveryTest::withoutMounts(k);
    const std::string ahci = DiscoveryTest::addAhciFunction(k);
    Sim::ScsiAnswer late;
    late.takesMilliseconds = UINT32_MAX; // past any time-out
    // sda answers nothing; sdb lists its pages and then hangs; sdc answers.
    auto hung = std::make_shared<Sim::ScriptedTarget>();
    hung->answerAll(late);
    auto hangsLater = std::make_shared<Sim::ScriptedTarget>();
    hangsLater->answerAll(late);
    hangsLater->on(0x12, [late](const Sim::ScsiExchange& exchange) {
        if ((exchange.cdb[1] & 1) == 0 || exchange.cdb[2] != 0x00)
            return late;
        Sim::ScsiAnswer pages;
        pages.dataIn = {0, 0, 0, 1, 0x00};
        return pages;
    });
    auto answers = std::make_shared<Sim::SimDisk>();
    answers->inquiry.assign(96, 0);
    answers->vpdPages[0x00] = {0, 0, 0, 1, 0x00};
    answers->ataIdentify.assign(512, 0);
    const std::string serial = "OGDO21"; // "GOOD12" as IDENTIFY words carry it
    std::copy(serial.begin(), serial.end(), answers->ataIdentify.begin() + 20);
    answers->blockCount = 64;
    const std::vector<std::pair<std::string, std::shared_ptr<Sim::ScsiTarget>>> disks = {
        {"sda", hung}, {"sdb", hangsLater}, {"sdc", answers}};
    for (std::size_t port = 0; port < disks.size(); ++port) {
        const std::string h = std::to_string(port);
        const std::string host = Sim::addScsiHost(k, ahci + "/ata" + std::to_string(port + 1), "host" + h, "ahci");
        Sim::addBlockDevice(k, Sim::addScsiDevice(k, host, h + ":0:0:0", "0"),
                            {disks[port].first, "64", "0", "ATA", "DISK", ""});
        k.addNode("/dev/" + disks[port].first, std::make_shared<Sim::SgDevice>(disks[port].second));
    }

    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        TransportTest::LogCapture log;
        machine.reenumerate();
        // sda: the first INQUIRY only; sdb: its page list and the ATA
        // IDENTIFY that hung.
        EXPECT_EQ(1u * pass, hung->exchanges().size());
        EXPECT_EQ(2u * pass, hangsLater->exchanges().size());
        int named[2] = {0, 0};
        for (const std::string& line : log.lines()) {
            named[0] += line == silenceLine("/dev/sda");
            named[1] += line == silenceLine("/dev/sdb");
        }
        EXPECT_EQ(1, named[0]);
        EXPECT_EQ(1, named[1]);
        const auto drives = machine.all(DriveType);
        ASSERT_EQ(1u, drives.size());
        EXPECT_EQ("GOOD12", dynamic_cast<Schema::NonBrisnelPhysicalDrive&>(*drives.front()).UniqueID());
    }
}

// A SATA disk behind AHCI that stops answering when `silence` is set: the
// commands that reach it get that answer from then on. While the kernel
// still knows the disk its SCSI translation answers INQUIRY itself and
// only ATA PASS-THROUGH reaches the disk; once the kernel has given up on
// it, every command does.
class SilencedDisk : public Sim::SimDisk {
public:
    SilencedDisk()
    {
        inquiry.assign(96, 0);
        // The kernel's translation lists the ATA information page.
        vpdPages[0x00] = {0, 0, 0, 3, 0x00, 0x80, 0x89};
        vpdPages[0x80] = {0, 0x80, 0, 8, 'S', 'A', 'T', 'A', '0', '0', '5', '5'};
        vpdPages[0x89] = std::vector<uint8_t>(60, 0);
        vpdPages[0x89][1] = 0x89;
        vpdPages[0x89][3] = 56;
        ataIdentify.assign(512, 0);
        const std::string serial = "ASAT0055"; // "SATA0055" as IDENTIFY words carry it
        std::copy(serial.begin(), serial.end(), ataIdentify.begin() + 20);
        ataIdentify[200] = 0x00; // words 100-103: 196608 sectors
        ataIdentify[201] = 0x00;
        ataIdentify[202] = 0x03;
        blockCount = 196608;
    }

    std::optional<Sim::ScsiAnswer> silence;
    bool everyCommand = false;
    unsigned silentAnswers = 0;
    // The logical unit is not accessible on this path: its INQUIRY data
    // and pages carry peripheral qualifier 3; every other command is
    // answered as ever.
    bool inaccessible = false;
    // The commands of operation code `errorOpcode` answered with
    // `errorAnswer`, every time or only the next time.
    uint8_t errorOpcode = 0x25;
    std::optional<Sim::ScsiAnswer> errorAnswer;
    bool errorAnswerOnce = false;

    // A SCSI disk with a world wide name of its own, which refuses ATA
    // PASS-THROUGH and yet lists the ATA information page (as the kernel's
    // pseudo disks do); its serial page the one the kernel holds.
    void becomeScsiDisk()
    {
        sas = true;
        vpdPages[0x00] = {0, 0, 0, 4, 0x00, 0x80, 0x83, 0x89};
        vpdPages[0x83] = {0, 0x83, 0, 12, 1, 3, 0, 8, 0x50, 0x00, 0xC5, 0x00, 0x12, 0x34, 0x56, 0x78};
    }

    // A SATA disk whose SCSI pages do not list the ATA information page,
    // as some translations present one: its serial page is all it shows.
    void listNoAtaInformation() { vpdPages[0x00] = {0, 0, 0, 2, 0x00, 0x80}; }

protected:
    Sim::ScsiAnswer answer(const Sim::ScsiExchange& exchange) override
    {
        const uint8_t opcode = exchange.cdb.empty() ? 0 : exchange.cdb[0];
        if (opcode == errorOpcode && errorAnswer) {
            const Sim::ScsiAnswer given = *errorAnswer;
            if (errorAnswerOnce)
                errorAnswer.reset();
            return given;
        }
        if (!silence || (!everyCommand && opcode != 0x85)) {
            Sim::ScsiAnswer answered = Sim::SimDisk::answer(exchange);
            if (opcode == 0x12 && inaccessible && !answered.dataIn.empty())
                answered.dataIn[0] = 0x7F;
            return answered;
        }
        ++silentAnswers;
        return *silence;
    }
};

// One SATA disk behind AHCI, as the kernel shows it: its SCSI device
// folder keeps the serial page the kernel read when it found the disk.
struct SilencedDiskMachine {
    explicit SilencedDiskMachine(const std::string& name) : name(name), node("/dev/" + name)
    {
        Sim::Kernel& k = machine.sim.kernel();
        DiscoveryTest::withoutMounts(k);
        ahci = DiscoveryTest::addAhciFunction(k);
        attach(0);
        k.addNode(node, std::make_shared<Sim::SgDevice>(disk));
    }

    // The unit on port `port`'s host, its serial page the kernel's.
    void attach(int port)
    {
        Sim::Kernel& k = machine.sim.kernel();
        const std::string h = std::to_string(port);
        const std::string host = Sim::addScsiHost(k, ahci + "/ata" + std::to_string(port + 1), "host" + h, "ahci");
        unit = Sim::addScsiDevice(k, host, h + ":0:0:0", "0");
        kernelSerial("SATA0055");
        kernelDesignator(0x55);
        Sim::addBlockDevice(k, unit, {name, "196608", "0", "ATA", "DISK", ""});
    }

    // The kernel took the unit away and found one on the next port, which
    // it gave the same block device name.
    void foundAnew()
    {
        Sim::Kernel& k = machine.sim.kernel();
        k.removePath("/sys/block/" + name);
        k.removePath(ahci + "/ata1");
        attach(1);
    }

    // The serial page the kernel holds of the unit, its serial padded to
    // the twenty characters of the IDENTIFY field as the translation does.
    void kernelSerial(const std::string& serial)
    {
        std::string page("\0\x80\0\x14", 4);
        page += serial + std::string(20 - serial.size(), ' ');
        machine.sim.kernel().addFile(unit + "/vpd_pg80", page);
    }

    // The identification page the kernel holds of the unit: the unit's
    // NAA 5 designator, its last byte `last`.
    void kernelDesignator(uint8_t last)
    {
        const std::string page("\0\x83\0\x0C\x01\x03\0\x08\x50\0\xC5\0\0\0\0", 15);
        machine.sim.kernel().addFile(unit + "/vpd_pg83", page + static_cast<char>(last));
    }

    // The disk made a SCSI disk of its own world wide name, whose
    // identification page the kernel read when it scanned the unit.
    void becomeScsiDisk()
    {
        disk->becomeScsiDisk();
        const std::vector<uint8_t>& page = disk->vpdPages[0x83];
        machine.sim.kernel().addFile(unit + "/vpd_pg83", std::string(page.begin(), page.end()));
    }

    struct Seen {
        const Core::Device* drive = nullptr;
        std::string id, blocks;
        const Core::Device* volume = nullptr;
        std::string key, blockSize;
        std::size_t drives = 0, volumes = 0;
    };

    Seen look()
    {
        machine.reenumerate();
        Seen seen;
        const auto drives = machine.all(DriveType);
        const auto volumes = machine.all(VolumeType);
        seen.drives = drives.size();
        seen.volumes = volumes.size();
        if (drives.size() == 1) {
            seen.drive = drives.front().get();
            seen.id = dynamic_cast<const Schema::NonBrisnelPhysicalDrive&>(*drives.front()).UniqueID();
            seen.blocks = drives.front()->getValueFor("ATTR_NAME_TOTAL_BLOCKS");
        }
        if (volumes.size() == 1) {
            seen.volume = volumes.front().get();
            seen.key = volumes.front()->toString();
            seen.blockSize = volumes.front()->getValueFor("ATTR_NAME_BLOCK_SIZE");
        }
        return seen;
    }

    DiscoveryTest::DiscoveryMachine machine;
    std::shared_ptr<SilencedDisk> disk = std::make_shared<SilencedDisk>();
    const std::string name, node;
    std::string ahci, unit;
};

TEST(UnansweredDevice, ADiskThatStopsAnsweringKeepsItsDriveAndVolumeAndIsNamedOnce)
{
    Sim::ScsiAnswer timeOut;
    timeOut.takesMilliseconds = UINT32_MAX;
    // The kernel's ATA error handling ends a command it timed out, once its
    // resets are done, with ABORTED COMMAND and registers that show no
    // error, every byte counted as moved.
    Sim::ScsiAnswer abortedAfterHandling;
    abortedAfterHandling.takesMilliseconds = 108000;
    abortedAfterHandling.afterErrorHandling = true;
    abortedAfterHandling.status = 2;
    abortedAfterHandling.sense = {0x70, 0, 0x0B, 0, 0x50, 0, 0, 0x0A, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    abortedAfterHandling.residualOverride = 0;
    Sim::ScsiAnswer badTarget;
    badTarget.hostStatus = 0x04; // DID_BAD_TARGET
    Sim::ScsiAnswer noConnect;
    noConnect.hostStatus = 0x01; // DID_NO_CONNECT
    Sim::ScsiAnswer transportFailFast;
    transportFailFast.hostStatus = 0x0F; // DID_TRANSPORT_FAILFAST: the path is down
    // A healthy disk that aborts a command answers at once, its error bit
    // set: it answered, is not named, and the pass goes on asking it.
    Sim::ScsiAnswer abortedAtOnce = abortedAfterHandling;
    abortedAtOnce.takesMilliseconds = 0;
    abortedAtOnce.afterErrorHandling = false;
    abortedAtOnce.sense[4] = 0x51;
    Sim::ScsiAnswer refusedAtOnce;
    refusedAtOnce.status = 2;
    refusedAtOnce.sense = Sim::fixedSense(5, 0x24, 0); // invalid field in CDB
    struct Case {
        const char* what;
        const char* disk;
        Sim::ScsiAnswer answer;
        bool everyCommand;
        bool silent;
        bool listsAtaInformation = true;
    } const cases[] = {
        {"ATA IDENTIFY runs out its time-out", "sdsa", timeOut, false, true},
        {"ATA IDENTIFY ends in ABORTED COMMAND after the error handling", "sdsb", abortedAfterHandling, false, true},
        {"ATA IDENTIFY meets DID_BAD_TARGET", "sdsc", badTarget, false, true},
        {"ATA IDENTIFY meets DID_NO_CONNECT", "sdsd", noConnect, false, true},
        {"every command runs out its time-out", "sdse", timeOut, true, true},
        {"every command ends in ABORTED COMMAND after the error handling", "sdsf", abortedAfterHandling, true, true},
        {"every command meets DID_BAD_TARGET", "sdsg", badTarget, true, true},
        {"every command meets DID_NO_CONNECT", "sdsh", noConnect, true, true},
        {"ATA IDENTIFY aborted at once", "sdsi", abortedAtOnce, false, false},
        {"ATA IDENTIFY refused at once", "sdsj", refusedAtOnce, false, false},
        {"every command aborted at once", "sdsk", abortedAtOnce, true, false},
        {"ATA IDENTIFY meets DID_TRANSPORT_FAILFAST", "sdtf", transportFailFast, false, true},
        {"ATA IDENTIFY aborted at once, the serial page all the pages show", "sdsl", abortedAtOnce, false, false,
         false},
        {"ATA IDENTIFY refused at once, the serial page all the pages show", "sdsm", refusedAtOnce, false, false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SilencedDiskMachine rig(c.disk);
        auto& disk = rig.disk;
        if (!c.listsAtaInformation)
            disk->listNoAtaInformation();
        const std::string& node = rig.node;
        using Seen = SilencedDiskMachine::Seen;
        const auto look = [&rig] { return rig.look(); };
        const Seen read = look();
        ASSERT_EQ("SATA0055", read.id);
        ASSERT_EQ("196608", read.blocks);
        ASSERT_NE(std::string::npos, read.key.find("SV:VSN_SATA0055")) << read.key;
        ASSERT_EQ("512", read.blockSize);

        disk->silence = c.answer;
        disk->everyCommand = c.everyCommand;
        for (int pass = 2; pass <= 3; ++pass) {
            SCOPED_TRACE(pass);
            TransportTest::LogCapture log;
            const unsigned before = disk->silentAnswers;
            const std::size_t exchangesBefore = disk->exchanges().size();
            const Seen again = look();
            const std::vector<std::string> lines = log.lines();
            const long named = std::count(lines.begin(), lines.end(), silenceLine(node));
            if (!c.silent) {
                EXPECT_EQ(0, named);
                EXPECT_LT(exchangesBefore + 1, disk->exchanges().size()); // asked on after the abort
            } else {
                EXPECT_EQ(1u, disk->silentAnswers - before); // and nothing more that pass
                EXPECT_EQ(1, named);
            }
            // Silent or answering in error, the disk is what it was.
            EXPECT_EQ(read.drive, again.drive);
            EXPECT_EQ(read.id, again.id);
            EXPECT_EQ(read.blocks, again.blocks);
            EXPECT_EQ(read.volume, again.volume);
            EXPECT_EQ(read.key, again.key);
            EXPECT_EQ(read.blockSize, again.blockSize);
        }
        const std::vector<std::string> unanswered = Common::unansweredDevices();
        EXPECT_EQ(c.silent ? 1 : 0, std::count(unanswered.begin(), unanswered.end(), node));

        // Answering again, it is the drive it was.
        disk->silence.reset();
        const Seen answered = look();
        EXPECT_EQ(read.id, answered.id);
        EXPECT_EQ(read.drive, answered.drive);
        EXPECT_EQ(read.key, answered.key);
    }
}

// The kernel found another unit at the disk's node (its serial page
// changed, or the unit is in another sysfs folder) and the new unit does
// not answer: neither its drive nor its volume is the old one's; both are
// left out until it answers, and then it is the unit it is.
TEST(UnansweredDevice, AUnitReplacedAtItsAddressIsNotShownAsTheOldOne)
{
    Sim::ScsiAnswer timeOut;
    timeOut.takesMilliseconds = UINT32_MAX;
    struct Replacement {
        const char* what;
        void (*replace)(SilencedDiskMachine&);
    } const replacements[] = {
        {"the kernel's serial page changed", [](SilencedDiskMachine& rig) { rig.kernelSerial("SATA0077"); }},
        // The serial number alike (one made from the unit's address), its
        // designator another: the half that tells such units apart.
        {"the kernel's designator changed", [](SilencedDiskMachine& rig) { rig.kernelDesignator(0x77); }},
        {"the unit found anew in another folder", [](SilencedDiskMachine& rig) { rig.foundAnew(); }},
    };
    for (const Replacement& replacement : replacements) {
        for (bool everyCommand : {false, true}) {
            SCOPED_TRACE(std::string(replacement.what) + (everyCommand ? ", every command" : ", ATA IDENTIFY"));
            SilencedDiskMachine rig("sdra");
            ASSERT_EQ("SATA0055", rig.look().id);
            replacement.replace(rig);
            rig.disk->silence = timeOut;
            rig.disk->everyCommand = everyCommand;
            const SilencedDiskMachine::Seen replaced = rig.look();
            EXPECT_EQ(0u, replaced.drives);
            EXPECT_EQ(0u, replaced.volumes);
        }
    }

    // The old unit back, then a new one that answers: a drive and volume
    // of its own.
    SilencedDiskMachine rig("sdrb");
    const SilencedDiskMachine::Seen read = rig.look();
    rig.kernelSerial("SATA0077");
    rig.disk->silence = timeOut;
    rig.look();
    rig.kernelSerial("SATA0055");
    rig.disk->silence.reset();
    EXPECT_EQ(read.id, rig.look().id);
    rig.kernelSerial("SATA0077");
    const std::string serial = "ASAT0077";
    std::copy(serial.begin(), serial.end(), rig.disk->ataIdentify.begin() + 20);
    rig.disk->vpdPages[0x80] = {0, 0x80, 0, 8, 'S', 'A', 'T', 'A', '0', '0', '7', '7'};
    const SilencedDiskMachine::Seen answered = rig.look();
    EXPECT_EQ("SATA0077", answered.id);
    EXPECT_NE(read.drive, answered.drive);
    EXPECT_NE(std::string::npos, answered.key.find("SV:VSN_SATA0077")) << answered.key;
}

// A process that never saw the disk answer publishes neither its drive nor
// its volume (no stand-in key that would change once it answers), and
// names it once.
TEST(UnansweredDevice, ANewProcessLeavesOutADiskItNeverSawAnswerAndItsVolume)
{
    Sim::ScsiAnswer timeOut;
    timeOut.takesMilliseconds = UINT32_MAX;
    for (bool everyCommand : {false, true}) {
        SCOPED_TRACE(everyCommand);
        SilencedDiskMachine rig("sdna");
        rig.disk->silence = timeOut;
        rig.disk->everyCommand = everyCommand;
        TransportTest::LogCapture log;
        const SilencedDiskMachine::Seen seen = rig.look();
        EXPECT_EQ(0u, seen.drives);
        EXPECT_EQ(0u, seen.volumes);
        const std::vector<std::string> lines = log.lines();
        EXPECT_EQ(1, std::count(lines.begin(), lines.end(), silenceLine(rig.node)));
        rig.disk->silence.reset();
        const SilencedDiskMachine::Seen answered = rig.look();
        EXPECT_EQ("SATA0055", answered.id);
        EXPECT_NE(std::string::npos, answered.key.find("SV:VSN_SATA0055")) << answered.key;
    }
}

// A unit the kernel refuses at once, as it refuses one it cannot reach: its
// node does not open (a unit its error handling set offline: ENXIO; one
// going away: ENODEV), or every command ends at once with the host byte of
// a path that is down (DID_TRANSPORT_DISRUPTED). It did not answer: a
// process that saw it answer keeps its drive and volume as they were, a
// new one leaves out both (no stand-in volume), and each names it once a
// pass; answering again, it is the unit it was.
TEST(UnansweredDevice, AUnitTheKernelRefusesAtOnceDidNotAnswer)
{
    Sim::ScsiAnswer disrupted;
    disrupted.hostStatus = 0x0E; // DID_TRANSPORT_DISRUPTED
    struct Refusal {
        const char* what;
        const char* disk;
        int openError;
    } const refusals[] = {
        {"the node opens with ENXIO", "sdua", ENXIO},
        {"the node opens with ENODEV", "sdub", ENODEV},
        {"every command meets DID_TRANSPORT_DISRUPTED", "sduc", 0},
    };
    for (const Refusal& r : refusals) {
        for (const bool seenBefore : {true, false}) {
            SCOPED_TRACE(std::string(r.what) + (seenBefore ? ", a process that saw it answer" : ", a new process"));
            SilencedDiskMachine rig(r.disk);
            Sim::Kernel& k = rig.machine.sim.kernel();
            SilencedDiskMachine::Seen read;
            if (seenBefore)
                read = rig.look();
            const auto refuse = [&](bool refusing) {
                if (r.openError != 0)
                    k.failOpen(rig.node, refusing ? r.openError : 0);
                else if (refusing)
                    rig.disk->silence = disrupted;
                else
                    rig.disk->silence.reset();
                rig.disk->everyCommand = true;
            };
            refuse(true);
            for (int pass = 1; pass <= 2; ++pass) {
                SCOPED_TRACE(pass);
                TransportTest::LogCapture log;
                const SilencedDiskMachine::Seen refused = rig.look();
                const std::vector<std::string> lines = log.lines();
                EXPECT_EQ(1, std::count(lines.begin(), lines.end(), silenceLine(rig.node)));
                EXPECT_EQ(seenBefore ? 1u : 0u, refused.drives);
                EXPECT_EQ(seenBefore ? 1u : 0u, refused.volumes);
                EXPECT_EQ(read.drive, refused.drive);
                EXPECT_EQ(read.volume, refused.volume);
                EXPECT_EQ(read.key, refused.key);
                EXPECT_EQ(read.blockSize, refused.blockSize);
            }
            const std::vector<std::string> unanswered = Common::unansweredDevices();
            EXPECT_EQ(1, std::count(unanswered.begin(), unanswered.end(), rig.node));
            refuse(false);
            const SilencedDiskMachine::Seen answered = rig.look();
            EXPECT_EQ("SATA0055", answered.id);
            EXPECT_NE(std::string::npos, answered.key.find("SV:VSN_SATA0055")) << answered.key;
            EXPECT_EQ("512", answered.blockSize);
            if (seenBefore) {
                EXPECT_EQ(read.drive, answered.drive);
                EXPECT_EQ(read.volume, answered.volume);
            }
        }
    }
}

// A unit that answers at once, but not with what was asked: a logical unit
// not accessible on this path (peripheral qualifier 3), an identity read
// met by a unit attention, a READ CAPACITY met by NOT READY. It is named
// nowhere; a drive that told its identity keeps it, object and id; one
// published without an identity takes the unit's own once it gives one; a
// unit attention is asked past, once; a known size is never shown as 0.
TEST(UnansweredDevice, AUnitThatAnswersAtOnceInErrorKeepsWhatItToldAndTakesWhatItTellsLater)
{
    const auto sensed = [](uint8_t key, uint8_t asc, uint8_t ascq) {
        Sim::ScsiAnswer answer;
        answer.status = 2;
        answer.sense = Sim::fixedSense(key, asc, ascq);
        return answer;
    };
    const Sim::ScsiAnswer capacityChanged = sensed(6, 0x2A, 0x09);
    const Sim::ScsiAnswer accessChanged = sensed(6, 0x2A, 0x06);
    const Sim::ScsiAnswer nexusLoss = sensed(6, 0x29, 0x07);
    const Sim::ScsiAnswer unavailable = sensed(2, 0x04, 0x0C);
    constexpr uint8_t ReadCapacity = 0x25, AtaPassThrough = 0x85;
    const char* const wwid = "5000C50012345678";
    const char* const sataSerial = "SATA0055";
    struct Case {
        const char* what;
        const char* disk;
        bool scsiDisk;                           // a SCSI disk, else a SATA disk
        bool knownFirst;                         // a first pass reads the unit as it is
        bool inaccessible;                       // then it is not accessible on this path
        uint8_t opcode;                          // then the commands of this code
        std::optional<Sim::ScsiAnswer> answer;   // are answered so
        bool once;                               // only the next time
        uint64_t blocksThen;                     // the unit's size from then on
        const char* id;                          // in the pass after ("CHK_": a key of where it sits)
        const char* blocks;
    } const cases[] = {
        {"a unit not accessible when first met, answering later", "sdua", true, false, true, ReadCapacity, {},
         false, 196608, "CHK_", "196608"},
        {"a known unit no longer accessible on this path", "sdub", true, true, true, ReadCapacity, {}, false,
         196608, wwid, "196608"},
        {"CAPACITY DATA HAS CHANGED to a known process", "sduc", true, true, false, ReadCapacity, capacityChanged,
         true, 393216, wwid, "393216"},
        {"CAPACITY DATA HAS CHANGED to a new process", "sdud", true, false, false, ReadCapacity, capacityChanged,
         true, 393216, wwid, "393216"},
        {"ASYMMETRIC ACCESS STATE CHANGED to a known process", "sdue", true, true, false, ReadCapacity,
         accessChanged, true, 196608, wwid, "196608"},
        {"I_T NEXUS LOSS OCCURRED to a new process", "sduf", true, false, false, ReadCapacity, nexusLoss, true,
         196608, wwid, "196608"},
        {"NOT READY, asymmetric access unavailable, to a known process", "sdug", true, true, false, ReadCapacity,
         unavailable, false, 196608, wwid, "196608"},
        {"NOT READY, asymmetric access unavailable, to a new process", "sduh", true, false, false, ReadCapacity,
         unavailable, false, 196608, wwid, "0"},
        {"I_T NEXUS LOSS OCCURRED to every READ CAPACITY of a known process", "sdui", true, true, false,
         ReadCapacity, nexusLoss, false, 196608, wwid, "196608"},
        {"I_T NEXUS LOSS OCCURRED to ATA IDENTIFY of a new process", "sduj", false, false, false, AtaPassThrough,
         nexusLoss, true, 196608, sataSerial, "196608"},
        {"I_T NEXUS LOSS OCCURRED to ATA IDENTIFY of a known process", "sduk", false, true, false, AtaPassThrough,
         nexusLoss, true, 196608, sataSerial, "196608"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SilencedDiskMachine rig(c.disk);
        auto& disk = rig.disk;
        if (c.scsiDisk)
            rig.becomeScsiDisk();
        const std::string id = c.scsiDisk ? wwid : sataSerial;
        SilencedDiskMachine::Seen first;
        if (c.knownFirst) {
            first = rig.look();
            ASSERT_EQ(id, first.id);
            ASSERT_EQ("196608", first.blocks);
        }
        disk->inaccessible = c.inaccessible;
        disk->errorOpcode = c.opcode;
        disk->errorAnswer = c.answer;
        disk->errorAnswerOnce = c.once;
        disk->blockCount = c.blocksThen;
        // The commands of the code in question a pass sends (of the ATA
        // commands, IDENTIFY DEVICE: the drive's reads send others).
        const auto asked = [&disk, &c] {
            const std::vector<Sim::ScsiExchange> sent = disk->exchanges();
            disk->clearExchanges();
            return std::count_if(sent.begin(), sent.end(), [&c](const Sim::ScsiExchange& e) {
                return !e.cdb.empty() && e.cdb[0] == c.opcode &&
                       (c.opcode != AtaPassThrough || (e.cdb.size() > 14 && e.cdb[14] == 0xEC));
            });
        };
        TransportTest::LogCapture log;
        disk->clearExchanges();
        const SilencedDiskMachine::Seen then = rig.look();
        const long askedThen = asked();
        const std::vector<std::string> lines = log.lines();
        EXPECT_EQ(0, std::count(lines.begin(), lines.end(), silenceLine(rig.node)));
        EXPECT_EQ(1u, then.drives);
        EXPECT_EQ(0u, then.id.rfind(c.id, 0)) << then.id;
        EXPECT_EQ(c.blocks, then.blocks);
        if (c.knownFirst) {
            EXPECT_EQ(first.drive, then.drive);
            EXPECT_EQ(first.key, then.key);
        }

        // Answering as ever again, the unit is the drive it tells, and
        // stays that object.
        disk->inaccessible = false;
        disk->errorAnswer.reset();
        const SilencedDiskMachine::Seen answered = rig.look();
        // A unit attention asked past once more, and only once.
        const bool unitAttention = c.answer && c.answer->sense[2] == 6;
        EXPECT_EQ(asked() + (unitAttention ? 1 : 0), askedThen);
        EXPECT_EQ(id, answered.id);
        EXPECT_EQ(std::to_string(c.blocksThen), answered.blocks);
        EXPECT_EQ(answered.drive, rig.look().drive);
        if (c.knownFirst) {
            EXPECT_EQ(first.drive, answered.drive);
        }
    }
}

// A SCSI disk that refuses ATA IDENTIFY tells who it is through SCSI: a
// logical unit mapped anew behind the kernel's back (the kernel's pages still
// the old unit's) is the unit it tells, in a drive of its own.
TEST(UnansweredDevice, ALogicalUnitMappedAnewIsTheUnitItTells)
{
    SilencedDiskMachine rig("sdva");
    rig.becomeScsiDisk();
    rig.disk->vpdPages.erase(0x89);
    rig.disk->vpdPages[0x00] = {0, 0, 0, 3, 0x00, 0x80, 0x83};
    const SilencedDiskMachine::Seen first = rig.look();
    ASSERT_EQ("5000C50012345678", first.id);
    rig.disk->vpdPages[0x83][15] = 0x79;
    const SilencedDiskMachine::Seen mapped = rig.look();
    EXPECT_EQ("5000C50012345679", mapped.id);
    EXPECT_NE(first.drive, mapped.drive);
}

} // namespace
