// The model's addresses of a controller's devices and logical drives, for
// either family: the ids named, every other id unset.
#pragma once

#include "RaidLib/types/Addr.h"

#include <cstdint>

// The address of the device at `channel` and `device` of a controller.
inline Addr qorDeviceAddress(uint64_t controller, uint64_t channel, uint64_t device)
{
    return Addr(controller, Addr::Unset, Addr::Unset, channel, device, Addr::UnsetChunk, Addr::Unset, Addr::Unset);
}

// The address of a controller's logical drive.
inline Addr qorLogicalDriveAddress(uint64_t controller, uint64_t logicalDrive)
{
    return Addr(controller, Addr::Unset, logicalDrive, Addr::Unset, Addr::Unset, Addr::UnsetChunk, Addr::Unset,
                Addr::Unset);
}
