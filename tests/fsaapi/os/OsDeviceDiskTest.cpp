#include "fsaapi/os/container/FaosDeviceDisk.h"
#include "tests/fsaapi/OsContainerFixture.h"

#include <functional>
#include <string>

namespace {

// The disk of the device at adapter bus 0, target 5 (host 2): the sd node
// that gives channel 1 (the bus after the container channel), target 5,
// else the disk sysfs lists below that SCSI device; a device named by its
// host address uses that channel as it is; none without a SCSI host or a
// disk at the address.
TEST(OsDeviceDisk, AJbodsDiskIsTheOneAtItsBusAfterTheContainerChannel)
{
    struct Case {
        const char* name;
        std::function<void(ContainerMachine&)> setUp;
        bool hostAddress; // the device named by channel 3, target 5
        const char* disk;
    } const cases[] = {
        {"sd node on channel 1",
         [](ContainerMachine& t) {
             t.addDisk("sdc", 2, 0, 5); // a container's disk at the same target
             t.addDisk("sdd", 2, 1, 5);
         },
         false, "/dev/sdd"},
        {"sysfs alone",
         [](ContainerMachine& t) { t.sim->addDirectory("/sys/class/scsi_device/2:1:5:0/device/block/sde"); }, false,
         "/dev/sde"},
        {"host address", [](ContainerMachine& t) { t.addDisk("sdf", 2, 3, 5); }, true, "/dev/sdf"},
        {"no disk there", [](ContainerMachine& t) { t.addDisk("sdc", 2, 0, 5); }, false, ""},
        {"no SCSI host",
         [](ContainerMachine& t) {
             t.addDisk("sdd", 2, 1, 5);
             t.adapter->m_osComm->scsiHostNumber = -1;
         },
         false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContainerMachine machine;
        machine.addDisk("sda", 0, 1, 5); // another host's
        c.setUp(machine);
        FSA_STORAGE_DEVICE device{};
        device.bus = 0;
        device.target = 5;
        if (c.hostAddress) {
            device.addressKind = 1;
            device.osChannel = 3;
            device.osTarget = 5;
        }
        char name[48] = "stale";
        EXPECT_EQ(std::string(faos_DeviceSpecialFile(machine.context(), device, name, sizeof name)), c.disk);
    }
}

} // namespace
