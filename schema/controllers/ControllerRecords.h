// The controller replies the device classes read, under the names of their
// layouts: each is the payload record of the BMIC command that answers it,
// read by byte offset through the bounds-checked reader.
#pragma once

#include "transport/bmic/BmicTraits.h"

// Identify controller (512 bytes).
using _IDENTIFY_CONTROLLER = IdentifyControllerTrait::Payload;
// Identify physical drive (2560 bytes).
using _PHYSICAL_DRIVE_STATUS = IdentifyPhysicalDriveTrait::Payload;
// Sense logical drive status (1536 bytes).
using _LOGICAL_DRIVE_STATUS = SenseLogicalDriveStatusTrait::Payload;
