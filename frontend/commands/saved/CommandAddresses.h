// The addresses the configuration commands hand to the library: a
// controller by its 0-based number, and below it a logical drive, an
// array or a device on a channel.
#pragma once

#include "RaidLib/types/Addr.h"

#include <cstdint>

class PhysicalDevice;

namespace Frontend {

Addr controllerAddress(int64_t controller);
Addr logicalDriveAddress(int64_t controller, uint64_t logicalDrive);
Addr arrayAddress(int64_t controller, uint64_t array);
Addr deviceAddress(int64_t controller, uint64_t channel, uint64_t device);
// The device's channel and device numbers under the controller.
Addr deviceAddress(int64_t controller, const PhysicalDevice& device);

} // namespace Frontend
