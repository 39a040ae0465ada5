/*
 * Routes an ioctl on one control node to the adapter registered under the controller number that
 * opens the argument, and logs that number. A mutex guards the adapter table and the log. A
 * separate helper builds a 180-byte controller configuration body.
 */
#include "tests/sim/CsmiControlNode.h"

#include "tests/sim/SimBytes.h"

namespace Sim {

void CsmiControlNode::attach(uint32_t controllerNumber, std::shared_ptr<CsmiHba> adapter)
{
    std::lock_guard<std::mutex> lock(mutex_);
    adapters_[controllerNumber] = std::move(adapter);
}

int CsmiControlNode::ioctl(unsigned long request, void* argument, int& error)
{
    if (argument == nullptr) {
        error = EFAULT;
        return -1;
    }
    const uint32_t number = le32At(static_cast<unsigned char*>(argument), 0);
    std::shared_ptr<CsmiHba> adapter;
    {
        // The lock covers only the log and the lookup; the copied shared pointer keeps the adapter
        // alive while its own ioctl runs unlocked.
        std::lock_guard<std::mutex> lock(mutex_);
        // Logged before the lookup, so numbers that end in ENODEV appear too.
        requested_.push_back(number);
        auto found = adapters_.find(number);
        if (found != adapters_.end())
            adapter = found->second;
    }
    if (!adapter) {
        error = ENODEV;
        return -1;
    }
    return adapter->ioctl(request, argument, error);
}

std::vector<uint32_t> CsmiControlNode::requested() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return requested_;
}

std::vector<uint8_t> csmiControllerConfig(uint8_t bus, uint8_t device, uint8_t function, uint16_t slot,
                                          const std::string& serial)
{
    std::vector<uint8_t> body(180, 0);
    putLe16(body.data(), 16, slot);
    body[20] = bus;
    body[21] = device;
    body[22] = function;
    std::copy(serial.begin(), serial.end(), body.begin() + 52);
    const uint16_t revisions[8] = {2, 5, 10, 1, 7, 3, 0, 9}; // firmware, then BIOS
    // Two bytes each: the fifth value, 7, lands at 134 + 8 = 142.
    for (int i = 0; i < 8; ++i)
        putLe16(body.data(), 134 + 2 * i, revisions[i]);
    return body;
}

} // namespace Sim
