#include "transport/passthrough/NVMECommandHandler.h"

#include "platform/Kernel.h"

#include <cerrno>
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
    error = 0;
    const int answer = Platform::current().ioctl(node.fd, static_cast<unsigned int>(NVME_IOCTL_ADMIN_CMD), &command);
    if (answer < 0) {
        // The driver cancels a command that outlasted its time-out and
        // answers EINTR for it.
        error = errno == EINTR || errno == ETIMEDOUT ? static_cast<uint32_t>(ETIMEDOUT) : static_cast<uint32_t>(errno);
        return false;
    }
    return answer == 0;
}

} // namespace SysMod
} // namespace Core
