// What a framework-family controller of a machine description answers,
// whichever driver carries its commands: its BMIC answers (configuration,
// identify and every controller sense its information read sends), and its
// drives and cage enclosure processors as SCSI targets at their LUN
// addresses in one storage model. The cciss install adds the controller
// itself at LUN address zero behind a cciss control node; the aacraid
// install puts it at the virtual device of an aacraid adapter and carries
// the drives' commands in wrapped CSMI buffers.
#pragma once

#include "simulator/bmic/BmicController.h"
#include "simulator/bmic/ControllerConsole.h"
#include "simulator/drives/SimDisk.h"
#include "simulator/scsi/StorageModel.h"
#include "simulator/machines/description/MachineDescription.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Sim {
namespace Machines {

struct FrameworkControllerParts {
    std::shared_ptr<BmicController> bmic;
    // The drives at their LUN addresses, then the cages' processors.
    std::shared_ptr<StorageModel> model;
    std::vector<std::shared_ptr<SimDisk>> drives;
    std::vector<std::shared_ptr<SimDisk>> enclosureProcessors;
    // Its serial console.
    std::shared_ptr<ControllerConsole> console;
};

// The parts of framework-family controller number `index` (of its family).
FrameworkControllerParts buildFrameworkControllerParts(const ControllerSpec& controller, unsigned index);

// The PCI device id (or, with `subsystem`, subsystem device id) of a
// framework-family model.
const char* frameworkPciDevice(const std::string& model, bool subsystem);

} // namespace Machines
} // namespace Sim
