// The control node of a BMIC controller: the cciss pass-through of
// CissDevice, and the driver's version and PCI information ioctls.
#pragma once

#include "simulator/bmic/CissDevice.h"

#include <cstdint>

namespace Sim {

class BmicControlNode : public CissDevice {
public:
    using CissDevice::CissDevice;
    int ioctl(unsigned long request, void* argument, int& error) override;

    uint32_t driverVersion = 0x00030204; // 3.2.4
    uint16_t domain = 0;
    uint8_t bus = 3;
    uint8_t deviceFunction = 0;          // device << 3 | function
    uint32_t boardId = 0;
    bool answersDriverQueries = true;
};

} // namespace Sim
