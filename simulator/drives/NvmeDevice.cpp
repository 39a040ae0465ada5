/*
 * Answers the NVMe admin-command ioctl by running the handler set for the opcode and turning its
 * Answer into an errno failure or a status with data and result. Commands are logged before the
 * lookup, so commands() also lists those without a handler.
 */
#include "simulator/drives/NvmeDevice.h"

#include "simulator/kernel/SimBytes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/ioctl.h>

namespace Sim {

void NvmeDevice::on(uint8_t opcode, Handler handler) { handlers_[opcode] = std::move(handler); }

int NvmeDevice::ioctl(unsigned long request, void* argument, int& error)
{
    if (request != NVME_IOCTL_ADMIN_CMD || argument == nullptr) {
        error = ENOTTY;
        return -1;
    }
    auto& command = *static_cast<nvme_admin_cmd*>(argument);
    {
        // The lock covers the log alone and is released before the handler runs, so a handler may
        // call commands().
        std::lock_guard<std::mutex> lock(mutex_);
        commands_.push_back(command);
    }
    auto it = handlers_.find(command.opcode);
    if (it == handlers_.end())
        return 0x4001; // invalid command opcode (do not retry)
    const Answer answer = it->second(command);
    if (answer.failErrno != 0) {
        error = answer.failErrno;
        return -1;
    }
    constexpr uint32_t DriverAdminTimeout = 60000;
    // Taking exactly the time-out still succeeds: with timeout_ms 0, 60000 passes and 60001 fails.
    if (answer.takesMilliseconds > (command.timeout_ms != 0 ? command.timeout_ms : DriverAdminTimeout)) {
        error = EINTR;
        return -1;
    }
    auto* data = reinterpret_cast<unsigned char*>(static_cast<uintptr_t>(command.addr));
    copyUpTo(data, command.data_len, answer.data);
    command.result = answer.result;
    return answer.status;
}

std::vector<nvme_admin_cmd> NvmeDevice::commands() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return commands_;
}

} // namespace Sim
