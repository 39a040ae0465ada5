// The NVMe drive of the "mixed" machine as the device framework sees it: a
// host bus adapter of the NVMe kind on the host's nvme driver, holding one
// drive the operating system reaches directly, which answers the identity
// the machine gives it. The back end makes controller objects of array
// controllers only, so the program counts the three controllers and not
// the NVMe drive.
#include "RaidModel/Implementation/Qor/system/QorLib.h"
#include "core/attributes/Attribute.h"
#include "core/devicemodel/Device.h"
#include "core/devicemodel/DeviceFactory.h"
#include "core/search/DeviceFinder.h"
#include "fsaapi/handles/FsaHandleTable.h"
#include "simulator/machines/assembly/SimulatedMachine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Ends the process: 0 with "found" when the machine's NVMe drive sits below
// an NVMe host bus adapter with its identity, 1 with the reason otherwise.
[[noreturn]] void discoverTheNvmeDrive()
{
    auto fail = [](const std::string& reason) {
        std::fprintf(stderr, "%s\n", reason.c_str());
        std::exit(1);
    };
    Sim::Environment sim;
    Sim::Machines::BuiltMachine machine;
    std::string error;
    if (!Sim::Machines::buildNamedMachine("mixed", sim.kernel(), machine, error) || machine.spec.nvmeDrives.size() != 1)
        fail("no machine: " + error);
    const Sim::Machines::DriveSpec nvme = machine.spec.nvmeDrives[0];
    {
        QorLib library;
        library.getSystemConfig();
        unsigned long count = 0;
        library.getControllerCount(count);
        if (count != 3)
            fail("controllers: " + std::to_string(count));

        Core::DeviceFinder adapters(Core::DeviceFactory().pRoot());
        adapters.AddAttribute(Core::Attribute("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_HBA"));
        adapters.AddAttribute(Core::Attribute("ATTR_NAME_ADAPTER_TYPE", "ATTR_VALUE_ADAPTER_TYPE_NVME"));
        Core::DeviceList found;
        adapters.find(found, Core::DeviceFinder::DOWN);
        if (found.size() != 1)
            fail("NVMe adapters: " + std::to_string(found.size()));
        Core::DeviceFinder drives(*found.begin());
        drives.AddAttribute(Core::Attribute("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_NON_BRISNEL_PHYSICAL_DRIVE"));
        Core::DeviceList held;
        drives.find(held, Core::DeviceFinder::DOWN);
        if (held.size() != 1)
            fail("drives below the NVMe adapter: " + std::to_string(held.size()));
        const Common::shared_ptr<Core::Device>& drive = *held.begin();
        const std::string identity = drive->getValueFor("ATTR_NAME_INTERFACE") + " " +
                                     drive->getValueFor("ATTR_NAME_SERIAL_NUMBER") + " " +
                                     drive->getValueFor("ATTR_NAME_FIRMWARE_REVISION");
        if (identity != "ATTR_VALUE_INTERFACE_NVME " + nvme.serial + " " + nvme.firmware)
            fail("identity: " + identity);
    }
    UtilFreeHandleResources();
    std::fprintf(stderr, "found\n");
    std::exit(0);
}

// The framework's root device and its adapter lists live for the process,
// so the discovery runs in a process of its own.
TEST(NvmeDriveDiscoveryDeathTest, TheNvmeDriveIsAnNvmeHostBusAdapterWithItsDriveNotAController)
{
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(discoverTheNvmeDrive(), testing::ExitedWithCode(0), "found");
}

} // namespace
