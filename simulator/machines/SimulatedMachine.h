// A machine description built into a simulated kernel: the sysfs, procfs
// and /dev entries through which the drivers show its controllers, and the
// simulated devices that answer for them, all from the one description.
#pragma once

#include "simulator/aac/AacAdapter.h"
#include "simulator/aac/physical/AacBusModel.h"
#include "simulator/aac/logical/AacContainerInfo.h"
#include "simulator/aac/logical/AacCreationCommands.h"
#include "simulator/aac/AacDiskNodes.h"
#include "simulator/aac/logical/AacPartitionTable.h"
#include "simulator/aac/AacRawSrb.h"
#include "simulator/bmic/BmicController.h"
#include "simulator/bmic/ControllerConsole.h"
#include "simulator/drives/NvmeDevice.h"
#include "simulator/drives/SimDisk.h"
#include "simulator/kernel/SimKernel.h"
#include "simulator/enclosures/SimSmpExpander.h"
#include "simulator/scsi/StorageModel.h"
#include "simulator/machines/MachineDescription.h"

#include <memory>
#include <string>
#include <vector>

namespace Sim {
namespace Machines {

class AdapterEnclosure;

// The devices of a built machine, for tests that look at what they answer
// and were sent. Entries follow the description's order.
struct BuiltMachine {
    MachineSpec spec;
    // One entry per framework-family controller, and its drives by number.
    std::vector<std::shared_ptr<BmicController>> frameworkControllers;
    // Their serial consoles, in the same order.
    std::vector<std::shared_ptr<ControllerConsole>> frameworkConsoles;
    std::vector<std::vector<std::shared_ptr<SimDisk>>> frameworkDrives;
    // The enclosure processor of each of their cages, by cage.
    std::vector<std::vector<std::shared_ptr<SimDisk>>> frameworkEnclosureProcessors;
    // The storage model each of them reaches its drives' LUN addresses in.
    std::vector<std::shared_ptr<StorageModel>> frameworkModels;
    // The expander of each of their cages that answers SMP (framework-family
    // controllers behind aacraid only; none on cciss), by controller and cage.
    std::vector<std::vector<std::shared_ptr<SimSmpExpander>>> frameworkExpanders;
    // The aacraid adapter and raw pass-through of each framework-family
    // controller behind aacraid, in their order.
    std::vector<std::shared_ptr<AacAdapter>> frameworkAacAdapters;
    std::vector<std::shared_ptr<AacRawSrb>> frameworkPassThroughs;
    // One entry per firmware-API adapter, with the models its logical
    // drives are answered from (held by the adapter's handlers).
    std::vector<std::shared_ptr<AacAdapter>> adapters;
    std::vector<const AacPartitionTableModel*> partitionTables;
    std::vector<const AacContainerInfoModel*> containerInfo;
    // How each adapter's firmware builds the logical drives it is asked to
    // create.
    std::vector<std::shared_ptr<AacCreationModel>> creationModels;
    // The aacraid driver's disk answers of each adapter, and how many sd
    // disks the adapters' logical drives present so far (named in order).
    std::vector<std::shared_ptr<AacDiskDriver>> diskDrivers;
    unsigned presentedDisks = 0;
    // Each adapter's raw SCSI pass-through to its drives.
    std::vector<std::shared_ptr<AacRawSrb>> passThroughs;
    // Each adapter's buses and the probe records of its drives.
    std::vector<std::shared_ptr<AacBusModel>> busModels;
    // The enclosures of the adapters that manage one, in their order.
    std::vector<std::shared_ptr<AdapterEnclosure>> adapterEnclosures;
    std::vector<std::shared_ptr<NvmeDevice>> nvmeDrives;
};

// Builds `spec` into `kernel`, whose root should be fresh.
BuiltMachine buildMachine(const MachineSpec& spec, Kernel& kernel);

// The changes the machine's controllers took, all together: the BMIC
// writes of the framework-family controllers, the changes of the
// firmware-API adapters (simulator/aac/AacTakenChanges.h) and the writes
// the drives behind either family kept. A count that moves exactly when a
// controller took a change; safe to read while another thread runs the
// program.
uint64_t changesTaken(const BuiltMachine& machine);

// Builds the named machine; false (with `error` set) for an unknown name.
bool buildNamedMachine(const std::string& name, Kernel& kernel, BuiltMachine& machine, std::string& error);

// The parts of the build, one per family.
void addFrameworkController(const ControllerSpec& controller, unsigned index, Kernel& kernel, BuiltMachine& machine);
// A framework-family controller behind the aacraid driver: `minor` is its
// adapter node's minor number, the aacraid adapters before it in number.
void addFrameworkAacController(const ControllerSpec& controller, unsigned index, unsigned minor, Kernel& kernel,
                               BuiltMachine& machine);
void addFirmwareAdapter(const ControllerSpec& controller, unsigned index, Kernel& kernel, BuiltMachine& machine);
void addNvmeDrive(const DriveSpec& drive, unsigned index, Kernel& kernel, BuiltMachine& machine);

} // namespace Machines
} // namespace Sim
