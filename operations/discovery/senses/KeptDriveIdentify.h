// Identify physical drive as the operations of one re-enumeration send it:
// the phy discovery, the drive read and the array read of a run each ask
// the controller for the same drive's identify answer. Within the run the
// answer the controller first gave is taken again from the run's kept
// senses (EnumerationSenses: kept per run and controller, only when the
// command succeeded, dropped as soon as a command that writes has gone
// out); outside a run every call goes to the controller.
#pragma once

#include "common/containers/CopyPtr.h"
#include "core/operations/OperationReturn.h"
#include "operations/discovery/senses/EnumerationSenses.h"
#include "schema/controllers/ControllerRecords.h"

class BMICDevice;

namespace Operations {

// What Schema::PhysicalDrive::identifyPhysicalDrive answers for drive
// `number` through `transport`, the kept answer when `senses` hold one.
Core::OperationReturn identifyPhysicalDrive(const EnumerationSenses& senses, BMICDevice& transport,
                                            unsigned short number,
                                            Common::copy_ptr<_PHYSICAL_DRIVE_STATUS>& response);

} // namespace Operations
