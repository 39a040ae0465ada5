/*
 * Answers the driver version and PCI information ioctls from its public fields and passes other
 * requests to CissDevice.
 */
#include "simulator/bmic/BmicControlNode.h"

#include <linux/cciss_ioctl.h>

namespace Sim {

int BmicControlNode::ioctl(unsigned long request, void* argument, int& error)
{
    if (request != CCISS_GETDRIVVER && request != CCISS_GETPCIINFO)
        return CissDevice::ioctl(request, argument, error);
    // A null argument gets the same ENOTTY as switched-off queries, so nothing is written through
    // it.
    if (!answersDriverQueries || argument == nullptr) {
        error = ENOTTY;
        return -1;
    }
    if (request == CCISS_GETDRIVVER) {
        *static_cast<DriverVer_type*>(argument) = driverVersion;
        return 0;
    }
    auto* info = static_cast<cciss_pci_info_struct*>(argument);
    info->bus = bus;
    info->dev_fn = deviceFunction;
    info->domain = domain;
    info->board_id = boardId;
    return 0;
}

} // namespace Sim
