#include "simulator/kernel/FakeSysfs.h"
#include "simulator/kernel/SimKernel.h"
#include "transport/adapters/ScsiDevicePlace.h"
#include "transport/files/FMItem.h"

#include <gtest/gtest.h>

#include <string>

using Interface::SysMod::Discovery::persistentScsiPlace;

namespace {

// A PCI function with four ports whose hosts the kernel numbered from 3
// (another driver probed first), a pseudo host on no PCI function, and the
// folders of their devices as discovery reads them (canonical, below the
// simulated root).
class ScsiDevicePlace : public ::testing::Test {
protected:
    ScsiDevicePlace()
    {
        Sim::Kernel& k = sim.kernel();
        ahci = Sim::addPciFunction(k, {"0000:00:1f.2", "0x010601", "0x8086", "0x2922", "0x1af4", "0x1100", "ahci"});
        for (int port = 0; port < 4; ++port)
            Sim::addScsiHost(k, ahci + "/ata" + std::to_string(port + 1), "host" + std::to_string(port + 3), "ahci");
        Sim::addScsiHost(k, "/sys/devices/pseudo_0/adapter0", "host9", "scsi_debug");
    }
    std::string real(const std::string& path) { return FMItem(sim->root() + path).canonicalName(); }

    Sim::Environment sim;
    std::string ahci;
};

TEST_F(ScsiDevicePlace, CountsTheHostFromTheFirstBelowTheSameFunction)
{
    Sim::addScsiDevice(sim.kernel(), ahci + "/ata3/host5", "5:0:0:0", "0");
    EXPECT_EQ(real(ahci) + "/2:0:0:0", persistentScsiPlace(real(ahci) + "/ata3/host5/target5:0:0/5:0:0:0"));

    // A host on no PCI function is placed in the folder that holds it.
    Sim::addScsiDevice(sim.kernel(), "/sys/devices/pseudo_0/adapter0/host9", "9:0:1:2", "0");
    EXPECT_EQ(real("/sys/devices/pseudo_0/adapter0") + "/0:0:1:2",
              persistentScsiPlace(real("/sys/devices/pseudo_0/adapter0/host9/target9:0:1/9:0:1:2")));
}

TEST_F(ScsiDevicePlace, AFolderOfAnotherFormHasNone)
{
    for (const std::string& folder : {
             real(ahci) + "/nvme/nvme0/nvme0n1",                 // no SCSI address
             real(ahci) + "/ata1/host3/target3:0:0/3:0:0",       // three numbers
             real(ahci) + "/ata1/host3/target3:0:0/3:0:x:0",     // not a number
             real(ahci) + "/ata1/host4/target3:0:0/3:0:0:0",     // below another host
             std::string("3:0:0:0"),                              // no folder
         })
        EXPECT_EQ("", persistentScsiPlace(folder)) << folder;
}

} // namespace
