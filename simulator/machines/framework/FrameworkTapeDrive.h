// A tape drive on a machine's framework-family controller: listed in the
// controller's physical device report as a tape drive, answering the
// controller's pass-through inquiry and identify records for its device
// number, and reached as a SCSI target at its LUN address, where it records
// the WRITE BUFFERs it is sent. Its vendor, product and revision are the
// same on every path. Give it after the machine is built and before the
// program discovers the controller.
#pragma once

#include "simulator/drives/SimTapeDrive.h"
#include "simulator/machines/built/BuiltMachine.h"
#include "simulator/machines/description/MachineDescription.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Sim {
namespace Machines {

// `number` is a device number the controller does not use yet, below its
// physical unit count.
std::shared_ptr<SimTapeDrive> giveTapeDrive(BuiltMachine& machine, std::size_t frameworkController, uint16_t number,
                                            const DriveSpec& identity);

// The identity the machine tests give their tape drive.
DriveSpec simulatedTapeIdentity();

} // namespace Machines
} // namespace Sim
