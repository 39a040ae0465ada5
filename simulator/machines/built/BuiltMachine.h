// The devices of a machine description built into a simulated kernel, as
// the build hands them to the tests and to veldran-sim, and the changes
// they took.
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
#include "simulator/machines/description/MachineDescription.h"

#include <cstdint>
#include <memory>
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

// The changes the machine's controllers took, all together: the BMIC
// writes of the framework-family controllers, the changes of the
// firmware-API adapters (simulator/aac/AacTakenChanges.h) and the writes
// the drives behind either family kept. A count that moves exactly when a
// controller took a change; safe to read while another thread runs the
// program.
uint64_t changesTaken(const BuiltMachine& machine);

} // namespace Machines
} // namespace Sim
