// The CSMI control node of the mpt2sas driver: one node for all adapters,
// each request routed by the controller number in its header to the
// adapter registered under that number; other numbers fail with ENODEV.
#pragma once

#include "simulator/scsi/CsmiHba.h"

#include <map>
#include <memory>

namespace Sim {

class CsmiControlNode : public Device {
public:
    void attach(uint32_t controllerNumber, std::shared_ptr<CsmiHba> adapter);
    int ioctl(unsigned long request, void* argument, int& error) override;
    // Controller numbers of the requests, in order.
    std::vector<uint32_t> requested() const;

private:
    std::map<uint32_t, std::shared_ptr<CsmiHba>> adapters_;
    mutable std::mutex mutex_;
    std::vector<uint32_t> requested_;
};

} // namespace Sim
