/*
 * Turns a machine description into devices in a kernel, going through the controllers twice and
 * then the NVMe drives. The first pass adds cciss controllers and firmware-API adapters, the
 * second the framework-family controllers behind aacraid, because their adapter numbers start
 * where the firmware-API ones end. The named build looks the description up and passes it on.
 */
#include "simulator/machines/assembly/SimulatedMachine.h"

#include "simulator/aac/AacDriverTree.h"
#include "simulator/machines/description/MachineCatalog.h"
#include "simulator/machines/devices/NvmeDriveInstall.h"
#include "simulator/machines/firmware/AdapterEnclosure.h"
#include "simulator/machines/firmware/FirmwareAdapterInstall.h"
#include "simulator/machines/framework/FrameworkAacInstall.h"
#include "simulator/machines/framework/FrameworkControllerInstall.h"

namespace Sim {
namespace Machines {

BuiltMachine buildMachine(const MachineSpec& spec, Kernel& kernel)
{
    BuiltMachine machine;
    // Must be set before the loop, as AdapterEnclosure reads its controller from machine.spec.
    machine.spec = spec;
    // Where the program keeps its logs and locks.
    kernel.addDirectory("/var/log");
    kernel.addDirectory("/var/lock");
    kernel.addDirectory("/tmp");
    bool firmwareDriver = false;
    // Adds the driver once, at the first controller that needs it; a machine with none goes
    // without.
    const auto aacraidDriver = [&] {
        if (!firmwareDriver)
            AacDriverTree(kernel).addDriver();
        firmwareDriver = true;
    };
    unsigned framework = 0, firmware = 0;
    for (const ControllerSpec& controller : spec.controllers) {
        if (controller.family == ControllerFamily::Framework) {
            if (controller.driver == FrameworkDriver::Cciss)
                addFrameworkController(controller, framework++, kernel, machine);
            continue;
        }
        aacraidDriver();
        addFirmwareAdapter(controller, firmware++, kernel, machine);
        // The count has already moved on, so firmware - 1 is the adapter just added, which the
        // enclosure needs in place.
        if (controller.managesEnclosure)
            machine.adapterEnclosures.push_back(std::make_shared<AdapterEnclosure>(machine, firmware - 1));
    }
    // Framework-family controllers behind aacraid take the aacraid adapter
    // numbers after the firmware-API adapters'.
    unsigned aacraid = firmware;
    for (const ControllerSpec& controller : spec.controllers) {
        if (controller.family != ControllerFamily::Framework || controller.driver != FrameworkDriver::Aacraid)
            continue;
        aacraidDriver();
        // With one cciss controller and two firmware-API adapters, the first controller here gets
        // index 1 and minor 2.
        addFrameworkAacController(controller, framework++, aacraid++, kernel, machine);
    }
    for (unsigned i = 0; i < spec.nvmeDrives.size(); ++i)
        addNvmeDrive(spec.nvmeDrives[i], i, kernel, machine);
    return machine;
}

bool buildNamedMachine(const std::string& name, Kernel& kernel, BuiltMachine& machine, std::string& error)
{
    MachineSpec spec;
    // An unknown name returns before the kernel or machine is touched.
    if (!describeMachine(name, spec, error))
        return false;
    machine = buildMachine(spec, kernel);
    return true;
}

} // namespace Machines
} // namespace Sim
