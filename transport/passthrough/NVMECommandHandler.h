// NVMe admin commands through the NVMe driver's admin-command ioctl.
#pragma once

#include "transport/passthrough/OpenDeviceNode.h"
#include "transport/commands/TransferType.h"

#include <cstdint>
#include <linux/nvme_ioctl.h>

namespace Core {
namespace SysMod {

class NVMECommandHandler {
public:
    // True exactly when the ioctl returns 0; a positive return is an NVMe
    // status from the device and fails too. Only the node and the admin
    // command are used. `error`: the ioctl's errno, ETIMEDOUT for a
    // command that ran out its time-out.
    bool SendNVMECommand(OpenDeviceNode& node, Interface::SysMod::Command::EnTransferType transfer,
                         nvme_admin_cmd& command, uint32_t length, unsigned char* data, uint32_t value1,
                         uint32_t value2);

    uint32_t error = 0;
};

} // namespace SysMod
} // namespace Core
