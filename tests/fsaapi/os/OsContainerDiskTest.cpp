/*
 * Follows a container number to its Linux disk and back out to the kernel's SCSI files. The
 * driver's disk query supplies the host, bus, target and flags; the sd nodes are then searched for
 * that address, with sysfs as the second source. Usage comes from the same query, and exposing or
 * removing a container writes its address to a scan, list or delete file. The tests share the
 * fixture's driver, adapter and simulated file system, where container 3 sits at host 2, bus 0,
 * target 3, and some build further machines to start clean.
 */
#include "fsaapi/ctrequests/logical/CtContainerUsage.h"
#include "fsaapi/ctrequests/exchange/CtReadMemo.h"
#include "fsaapi/os/services/FaosServices.h"
#include "tests/fsaapi/OsContainerFixture.h"

#include <algorithm>
#include <cerrno>

namespace {

using DiskTest = OsContainerTest;

// Both nodes answer with the container's address, so the result also fixes the search order.
TEST_F(DiskTest, TheSdNodeAtTheDriversAddressIsTheContainersDisk)
{
    auto sdc = addDisk("sdc", 2, 0, 3);
    addDisk("sdd", 2, 0, 3); // a later node of the same address is not reached

    // No real answer is -5, so an output that is never written shows up in the checks.
    int instance = -5, bus = -5, target = -5, lun = -5;
    char name[16];
    EXPECT_EQ(faux_CtrGetInstanceBusTargetLunAndDiskDeviceName(adapter.context.get(), 3, &instance, &bus, &target,
                                                                &lun, name, sizeof name),
              1);
    EXPECT_STREQ(name, "sdc");
    EXPECT_EQ(instance, 2);
    EXPECT_EQ(bus, 0);
    EXPECT_EQ(target, 3);
    EXPECT_EQ(lun, 0);
    EXPECT_EQ(specialFile(3), "/dev/sdc");
    EXPECT_EQ(sdc->bytesRead(), 0u); // a mapped container's disk is not woken
}

// A discovery (a caller holding the adapter's answers) opens each sd node
// once however many containers it names; outside one, after it, and after
// a sleep (a caller waiting for a disk to come) the nodes are opened again.
TEST_F(DiskTest, ADiscoveryOpensEachDiskNodeOnce)
{
    // The new container 4 is at target 4, which is where sdb answers, while container 3 belongs to
    // sdc.
    addDisk("sdc", 2, 0, 3);
    Sim::AacPresentedDisk other = ContainerMachine::disk();
    other.target = 4;
    driver.present(4, other);
    // Counts opens of sdb because a search for container 3 passes that node before it reaches sdc.
    // Each full search therefore adds one.
    const auto opensOfSdb = [&]() {
        const auto calls = sim->calls();
        return std::count_if(calls.begin(), calls.end(), [](const Sim::Kernel::Call& call) {
            return call.what == "open" && call.path == "/dev/sdb";
        });
    };

    EXPECT_EQ(specialFile(3), "/dev/sdc");
    EXPECT_EQ(specialFile(3), "/dev/sdc");
    EXPECT_EQ(opensOfSdb(), 2);

    // Starts the count again at zero; the figures from here to the end of the test add up.
    sim->clearCalls();
    ASSERT_EQ(FsaConfigReadsBegin(adapter.handle()), FSA_STS_SUCCESS);
    EXPECT_EQ(specialFile(3), "/dev/sdc");
    EXPECT_EQ(specialFile(4), "/dev/sdb");
    EXPECT_EQ(specialFile(3), "/dev/sdc");
    // Three lookups for two containers, with one open of sdb between them.
    EXPECT_EQ(opensOfSdb(), 1);
    // The sleep drops the remembered nodes although the discovery is still running, so the next
    // lookup raises the count from 1 to 2.
    faos_Sleep(1);
    EXPECT_EQ(specialFile(3), "/dev/sdc");
    EXPECT_EQ(opensOfSdb(), 2);
    ASSERT_EQ(FsaConfigReadsEnd(adapter.handle()), FSA_STS_SUCCESS);

    // With the discovery ended nothing is remembered, and this lookup adds the third open.
    EXPECT_EQ(specialFile(3), "/dev/sdc");
    EXPECT_EQ(opensOfSdb(), 3);
}

TEST_F(DiskTest, AnUnmappedContainersDiskIsWokenWithAOneByteRead)
{
    auto sdc = addDisk("sdc", 2, 0, 3);
    Sim::AacPresentedDisk disk = ContainerMachine::disk();
    disk.unmapped = 1;
    // Presenting container 3 again replaces the answer the fixture gave for it.
    driver.present(3, disk);

    EXPECT_EQ(specialFile(3), "/dev/sdc");
    EXPECT_EQ(sdc->bytesRead(), 1u);
}

TEST_F(DiskTest, ADiskOnlySysfsNamesIsFoundInEachLayout)
{
    const struct {
        Sim::SysfsDiskLayout layout;
        const char* name;
    } cases[] = {
        {Sim::SysfsDiskLayout::BlockFolder, "BlockFolder"},
        {Sim::SysfsDiskLayout::BlockLink, "BlockLink"},
        {Sim::SysfsDiskLayout::DeviceBlockFolder, "DeviceBlockFolder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new machine for each layout keeps the sysfs entries of one case from answering in the
        // next.
        ContainerMachine machine(1);
        // The node answers with another host's address: only sysfs names it.
        auto sde = machine.addDisk("sde", 6, 0, 0);
        Sim::addSysfsDisk(machine.sim.kernel(), 2, 1, 3, 0, "sde", c.layout);

        EXPECT_EQ(machine.specialFile(3), "/dev/sde");
        // Unlike the disk found through its node in the first test, this one is read by one byte.
        EXPECT_EQ(sde->bytesRead(), 1u);
    }
    // A block folder holding two disks names the first in name order.
    ContainerMachine machine(1);
    auto sde = machine.addDisk("sde", 6, 0, 0);
    // sdf is added before sde, so taking the entry created first would give the wrong disk.
    Sim::addSysfsDisk(machine.sim.kernel(), 2, 1, 3, 0, "sdf", Sim::SysfsDiskLayout::DeviceBlockFolder);
    Sim::addSysfsDisk(machine.sim.kernel(), 2, 1, 3, 0, "sde", Sim::SysfsDiskLayout::DeviceBlockFolder);
    EXPECT_EQ(machine.specialFile(3), "/dev/sde");
    EXPECT_EQ(sde->bytesRead(), 1u);
}

TEST_F(DiskTest, NoSpecialFileWithoutADiskOrForANameThatIsNotAPlainFileName)
{
    EXPECT_EQ(specialFile(3), ""); // neither a node nor sysfs knows it

    // A link that would put a parent folder after "/dev/".
    sim->addDirectory("/sys/class/scsi_host/host2/device/target2:0:3/2:0:3:0");
    // The last part of the link's target is normally the disk's name. Here it is "..", which must
    // not be taken for one.
    sim->addSymlink("/sys/class/scsi_host/host2/device/target2:0:3/2:0:3:0/block", "../..");
    EXPECT_EQ(specialFile(3), "");

    char buffer[32];
    EXPECT_STREQ(faux_ContainerSpecialFile(buffer, sizeof buffer, 0, 0, 0, 0, "sdc"), "/dev/sdc");
    EXPECT_STREQ(faux_ContainerSpecialFile(buffer, sizeof buffer, 0, 0, 0, 0, "../etc"), "");
    // "/dev/sdc" has eight characters and needs nine bytes with its terminator. A text that does
    // not fit gives an empty string, not a shortened path.
    EXPECT_STREQ(faux_ContainerSpecialFile(buffer, 8, 0, 0, 0, 0, "sdc"), ""); // does not fit
}

TEST_F(DiskTest, AContainerTheDriverDoesNotPresentIsLeftAlone)
{
    // The scan file of host 99 and the SCSI list exist and are empty, so a write for the missing
    // container would be seen at the end.
    Sim::addScsiHostScanFile(sim.kernel(), 99);
    Sim::addProcScsiFile(sim.kernel(), "");

    int instance = 0, bus = 0, target = 0, lun = 0;
    char name[16];
    faux_CtrGetInstanceBusTargetLunAndDiskDeviceName(context(), 4, &instance, &bus, &target, &lun, name, sizeof name);
    // The instance is filled in even though the container is not presented. Target -1 and the
    // empty name are what mark its absence.
    EXPECT_EQ(instance, 99);
    EXPECT_EQ(target, -1);
    EXPECT_STREQ(name, "");
    // Leaving the container alone counts as success and returns 0.
    EXPECT_EQ(faux_ExposeCtrToOs(context(), 4, 0), 0);
    EXPECT_EQ(faux_UnExposeCtrToOs(context(), 4), 0);
    EXPECT_EQ(sim->readFile("/sys/class/scsi_host/host99/scan"), "");
    EXPECT_EQ(sim->readFile("/proc/scsi/scsi"), "");
}

TEST_F(DiskTest, ContainersAtOrBeyondTheLimitAreNotAddressed)
{
    addDisk("sdc", 2, 0, 3);
    // Disks are presented on both sides of each limit, so a refusal for 8 or 40 cannot come from
    // the driver having no such disk.
    driver.present(7, Sim::AacPresentedDisk{});
    driver.present(8, Sim::AacPresentedDisk{});
    driver.present(39, Sim::AacPresentedDisk{});
    driver.present(40, Sim::AacPresentedDisk{});
    const struct {
        bool extended;
        uint32_t ctr;
        bool addressed;
    } cases[] = {
        {false, 7, true}, {false, 8, false}, {true, 39, true}, {true, 40, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ctr);
        FSA_GENERAL_INFO2& info = adapter->m_generalInfo;
        // Bit 28 and mode 4 together switch the limit from 8 to the count of 40.
        info.fsaSupportedOptions3 = c.extended ? 1u << 28 : 0;
        info.controllerModeCode = c.extended ? 4 : 0;
        // The count is set in every case. Container 8 is still refused without the bit and the
        // mode, so the count alone does not raise the limit.
        info.thirdContainerCount = 40;
        const unsigned before = driver.queries();
        EXPECT_EQ(faos_CtrGetUsage(adapter.context.get(), c.ctr), c.addressed ? FSA_CU_UX_VALID : FSA_CU_NONE);
        // An addressed container costs one driver query. One beyond the limit must be turned away
        // before the driver is asked.
        EXPECT_EQ(driver.queries() - before, c.addressed ? 1u : 0u);
        if (!c.addressed) {
            EXPECT_EQ(specialFile(c.ctr), "");
            EXPECT_EQ(faux_ExposeCtrToOs(adapter.context.get(), c.ctr, 0), 0);
            EXPECT_EQ(driver.queries() - before, 0u);
        }
    }
}

TEST_F(DiskTest, UsageFollowsTheDriversFlags)
{
    // A locked disk is open whatever its deleted and unmapped flags say, as the first case shows.
    // Without the valid flag the usage is unknown, even with unmapped set.
    const struct {
        uint32_t valid, locked, deleted, unmapped;
        FSA_CONTAINER_USAGE usage;
    } cases[] = {
        {1, 1, 1, 1, FSA_CU_UX_OPEN},     {1, 0, 1, 0, FSA_CU_UX_DELETED}, {1, 0, 0, 1, FSA_CU_UX_UNMAPPED},
        {1, 0, 0, 0, FSA_CU_UX_VALID},    {0, 0, 0, 1, FSA_CU_UX_UNKNOWN},
    };
    for (const auto& c : cases) {
        Sim::AacPresentedDisk disk;
        disk.valid = c.valid;
        disk.locked = c.locked;
        disk.deleted = c.deleted;
        disk.unmapped = c.unmapped;
        driver.present(5, disk);
        EXPECT_EQ(faos_CtrGetUsage(adapter.context.get(), 5), c.usage);
        EXPECT_EQ(CT_GetContainerUsage(adapter.context.get(), 5), c.usage);
    }
}

TEST_F(DiskTest, AFailedDriverQueryThrows479)
{
    // Given no count, the failure lasts through the calls below.
    adapter.adapter->failIoctl(Sim::AacQueryDisk, EIO);
    addDisk("sdc", 2, 0, 3);
    // thrownBy turns the thrown status into a value and gives FSA_STS_SUCCESS when nothing is
    // thrown.
    EXPECT_EQ(thrownBy([&] { faos_CtrGetUsage(adapter.context.get(), 3); }), FSA_STS_UX_IOCTL_FAILED);
    EXPECT_EQ(thrownBy([&] { specialFile(3); }), FSA_STS_UX_IOCTL_FAILED);
    EXPECT_EQ(thrownBy([&] { faux_UnExposeCtrToOs(adapter.context.get(), 3); }), FSA_STS_UX_IOCTL_FAILED);
    // The partition re-read ignores it.
    EXPECT_EQ(thrownBy([&] { faos_ReReadPartitionTable(adapter.context.get(), 3); }), FSA_STS_SUCCESS);
}

TEST_F(DiskTest, ExposingWritesTheHostsScanFileThenRereadsThePartitionTable)
{
    auto sdc = addDisk("sdc", 2, 0, 3);
    Sim::addScsiHostScanFile(sim.kernel(), 2);
    Sim::addProcScsiFile(sim.kernel(), "");

    faos_ExposeCtrToOs(adapter.context.get(), 3, 0);
    // The line holds bus, target and lun; the host is already named by the path.
    EXPECT_EQ(sim->readFile("/sys/class/scsi_host/host2/scan"), "0 3 0\n");
    // The list exists too, but the scan file is preferred and just one of them is written.
    EXPECT_EQ(sim->readFile("/proc/scsi/scsi"), "");
    EXPECT_EQ(sdc->partitionRereads(), 1u);
}

TEST_F(DiskTest, WithoutAScanFileTheKernelsScsiListTakesTheLines)
{
    addDisk("sdc", 2, 0, 3);
    Sim::addProcScsiFile(sim.kernel(), "");

    EXPECT_EQ(faux_ExposeCtrToOs(adapter.context.get(), 3, 0), 0);
    // The list serves every host, so its line starts with the host number, which the scan file's
    // line leaves out.
    EXPECT_EQ(sim->readFile("/proc/scsi/scsi"), "scsi add-single-device 2 0 3 0\n");

    // Empties the file, so that the next check sees the remove line by itself.
    Sim::addProcScsiFile(sim.kernel(), "");
    EXPECT_EQ(faos_UnExposeCtrToOs(adapter.context.get(), 3), 0);
    EXPECT_EQ(sim->readFile("/proc/scsi/scsi"), "scsi remove-single-device 2 0 3 0\n");

    sim->removePath("/proc/scsi/scsi"); // nothing to write to: nothing happens
    EXPECT_EQ(faux_ExposeCtrToOs(adapter.context.get(), 3, 0), 0);
    EXPECT_EQ(faux_UnExposeCtrToOs(adapter.context.get(), 3), 0);
    EXPECT_FALSE(sim->exists("/proc/scsi/scsi"));

    // Without the list, the SCSI device's own delete file drops the disk.
    sim->addFile("/sys/class/scsi_device/2:0:3:0/device/delete", "");
    // The delete file is reached once the list has been removed above; it takes a plain "1".
    EXPECT_EQ(faux_UnExposeCtrToOs(adapter.context.get(), 3), 0);
    EXPECT_EQ(sim->readFile("/sys/class/scsi_device/2:0:3:0/device/delete"), "1");
}

TEST_F(DiskTest, ChangeCompletionAndRestoringExposeTheContainerAgain)
{
    auto sdc = addDisk("sdc", 2, 0, 3);
    Sim::addScsiHostScanFile(sim.kernel(), 2);

    // The preparation has nothing to do on this platform and returns null, and the completion must
    // accept that.
    faos_CtrChangeComplete(adapter.context.get(), 3, 0, faos_PrepareCtrForChange(adapter.context.get(), 3));
    EXPECT_EQ(sim->readFile("/sys/class/scsi_host/host2/scan"), "0 3 0\n");

    // Empties the scan file, so the second write cannot be mistaken for the first.
    Sim::addScsiHostScanFile(sim.kernel(), 2);
    const tag_FSA_CONTAINER container{3, 0, 0};
    EXPECT_EQ(faos_RestoreDriveLetters(adapter.context.get(), &container), 1);
    EXPECT_EQ(sim->readFile("/sys/class/scsi_host/host2/scan"), "0 3 0\n");
    // The counter runs through the whole test: one re-read for the completion and one for the
    // restore.
    EXPECT_EQ(sdc->partitionRereads(), 2u);
}

} // namespace
