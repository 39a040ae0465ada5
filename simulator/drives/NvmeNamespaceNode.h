// The block node of an NVMe namespace as current kernels present it: it
// names its namespace (NVME_IOCTL_ID) and refuses SCSI commands with
// ENOTTY, since the driver no longer translates them. Given a device that
// answers SG_IO, it hands every other request to it instead, as a kernel
// that still translates does.
#pragma once

#include "simulator/kernel/SimDevice.h"

#include <cstdint>
#include <memory>

namespace Sim {

class NvmeNamespaceNode : public Device {
public:
    explicit NvmeNamespaceNode(uint32_t namespaceId, std::shared_ptr<Device> translated = nullptr)
        : namespaceId_(namespaceId), translated_(std::move(translated))
    {
    }
    int ioctl(unsigned long request, void* argument, int& error) override;

private:
    uint32_t namespaceId_;
    std::shared_ptr<Device> translated_;
};

} // namespace Sim
