#include "transport/passthrough/NVMECommandHandler.h"

#include "platform/Kernel.h"

#include <sys/ioctl.h>

namespace Core {
namespace SysMod {

bool NVMECommandHandler::SendNVMECommand(OpenDeviceNode& node, Interface::SysMod::Command::EnTransferType,
                                         nvme_admin_cmd& command, uint32_t, unsigned char*, uint32_t, uint32_t)
{
    if (!node.isOpen()) {
        error = node.error;
        return false;
    }
    return Platform::current().ioctl(node.fd, static_cast<unsigned int>(NVME_IOCTL_ADMIN_CMD), &command) == 0;
}

} // namespace SysMod
} // namespace Core
