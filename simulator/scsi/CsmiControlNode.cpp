/*
 * Reads the controller number from the first four bytes of a request and passes the whole request
 * to that adapter's own ioctl.
 */
#include "simulator/scsi/CsmiControlNode.h"

#include "simulator/kernel/SimBytes.h"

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
        std::lock_guard<std::mutex> lock(mutex_);
        // Noted before the lookup, so numbers without an adapter are listed too.
        requested_.push_back(number);
        auto found = adapters_.find(number);
        if (found != adapters_.end())
            adapter = found->second;
    }
    if (!adapter) {
        error = ENODEV;
        return -1;
    }
    // Runs with the lock released; the copied pointer keeps the adapter alive if attach() replaces
    // it meanwhile.
    return adapter->ioctl(request, argument, error);
}

std::vector<uint32_t> CsmiControlNode::requested() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return requested_;
}

} // namespace Sim
