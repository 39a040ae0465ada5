// An NVMe controller node answering the admin-command ioctl. Each opcode is
// answered by a handler set by the test (data for the command's buffer and
// an NVMe status; a non-zero status is returned as the ioctl's positive
// result, as the driver does).
#pragma once

#include "simulator/kernel/SimDevice.h"

#include <cstdint>
#include <functional>
#include <linux/nvme_ioctl.h>
#include <map>
#include <mutex>
#include <vector>

namespace Sim {

class NvmeDevice : public Device {
public:
    struct Answer {
        std::vector<uint8_t> data; // copied to the command's data buffer
        uint16_t status = 0;       // NVMe status; 0 success
        uint32_t result = 0;       // completion dword 0
        int failErrno = 0;         // the ioctl fails with this errno
        // Longer than the command's time-out (its timeout_ms, the driver's
        // 60 seconds for 0): the driver cancels the command and the ioctl
        // fails with EINTR.
        uint32_t takesMilliseconds = 0;
    };
    using Handler = std::function<Answer(const nvme_admin_cmd&)>;

    void on(uint8_t opcode, Handler handler);
    int ioctl(unsigned long request, void* argument, int& error) override;
    std::vector<nvme_admin_cmd> commands() const;

private:
    std::map<uint8_t, Handler> handlers_;
    mutable std::mutex mutex_;
    std::vector<nvme_admin_cmd> commands_;
};

} // namespace Sim
