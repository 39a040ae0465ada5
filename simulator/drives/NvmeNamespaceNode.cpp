/*
 * Answers the namespace id request itself, even with a translated device present, and passes other
 * requests to that device or fails them.
 */
#include "simulator/drives/NvmeNamespaceNode.h"

#include <linux/nvme_ioctl.h>
#include <sys/ioctl.h>

namespace Sim {

int NvmeNamespaceNode::ioctl(unsigned long request, void* argument, int& error)
{
    if (request == static_cast<unsigned long>(NVME_IOCTL_ID))
        return static_cast<int>(namespaceId_);
    if (translated_)
        return translated_->ioctl(request, argument, error);
    error = ENOTTY;
    return -1;
}

} // namespace Sim
