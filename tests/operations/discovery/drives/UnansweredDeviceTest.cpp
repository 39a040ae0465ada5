// A disk that lets its commands run out their time-out (hung, or gone
// while its node stays) is sent nothing more in that discovery pass, and
// the log names it; the next pass asks it again, and the other disks are
// discovered as ever.
#include "schema/drives/NonBrisnelPhysicalDrive.h"
#include "tests/support/rigs/DiscoveryMachine.h"
#include "tests/operations/discovery/drives/AdapterDiskMachine.h"
#include "tests/transport/LogCapture.h"
#include "simulator/kernel/FakeSysfs.h"
#include "simulator/scsi/SgDevice.h"
#include "simulator/drives/SimDisk.h"
#include "simulator/kernel/SimKernel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const char* const DriveType = "ATTR_VALUE_TYPE_NON_BRISNEL_PHYSICAL_DRIVE";

std::string silenceLine(const std::string& node)
{
    return "Device " + node + " did not answer within the command's time-out: this discovery sends it nothing more";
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

} // namespace
