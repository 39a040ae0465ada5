/*
 * Asks the NVMe driver, through an ioctl on the handle's own block node, which namespace that node
 * stands for.
 */
#include "transport/devices/NvmeNamespaceId.h"

#include "platform/Kernel.h"
#include "transport/handles/DeviceHandle.h"
#include "transport/passthrough/OpenDeviceNode.h"

#include <linux/nvme_ioctl.h>
#include <sys/ioctl.h>

namespace Interface {
namespace SysMod {
namespace Command {

bool GetNvmeNamespaceId(const std::string& handle, uint32_t& namespaceId)
{
    std::string table[Core::SysMod::HandleFieldCount];
    Core::SysMod::toPropertyTable(handle, table);
    Core::SysMod::OpenDeviceNode node(table, true);
    if (!node.isOpen())
        return false;
    // The identifier is the ioctl's result; 0 is no namespace.
    const int result = Platform::current().ioctl(node.fd, static_cast<unsigned long>(NVME_IOCTL_ID), nullptr);
    // Zero and negative results leave here alike, before namespaceId is written, so on failure the
    // caller's value stays as it was.
    if (result <= 0)
        return false;
    namespaceId = static_cast<uint32_t>(result);
    return true;
}

} // namespace Command
} // namespace SysMod
} // namespace Interface
