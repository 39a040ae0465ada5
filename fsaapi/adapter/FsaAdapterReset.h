// Resetting one SCSI bus of the adapter, or the whole controller.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstdint>

// The control command that resets one bus.
constexpr uint32_t ResetBus = 22;

// Resets bus `bus`: the failure of the bus-information read, 36 when the
// adapter has no such bus; otherwise the reset is sent and 1 returned
// whatever the adapter answers.
FSA_STATUS FsaResetScsiBus(FSA_HANDLE handle, uint32_t bus);
// The same on adapter `index` of the handle's adapter list.
FSA_STATUS FsaResetScsiBusEx(FSA_HANDLE handle, uint32_t index, uint32_t bus);
// Resets the controller through the host's SCSI layer: 1, 162 when the
// reset cannot be requested, 31 when the host offers no way to reset.
FSA_STATUS FsaResetController(FSA_HANDLE handle);
