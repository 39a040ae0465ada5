#include "simulator/bmic/CissDevice.h"

#include "simulator/bmic/CissStatus.h"
#include "simulator/kernel/SimBytes.h"

#include <algorithm>
#include <cstring>
#include <linux/cciss_ioctl.h>

namespace Sim {

template <typename Command>
int CissDevice::passthrough(unsigned long request, Command& command, uint32_t mallocSize)
{
    Record record;
    record.request = request;
    std::memcpy(record.lun.data(), command.LUN_info.LunAddrBytes, 8);
    std::memcpy(&record.type, &command.Request.Type, 1);
    record.timeout = command.Request.Timeout;
    record.cdb.assign(command.Request.CDB, command.Request.CDB + std::min<int>(command.Request.CDBLen, 16));
    record.bufferSize = command.buf_size;
    record.mallocSize = mallocSize;
    const uint8_t type = record.type;
    const Address8 lun = record.lun;
    const uint32_t timeoutMilliseconds = record.timeout * 1000u;
    // A command for a device takes its CDB along; the record keeps a copy.
    // The exchange is made in one kept per thread, whose buffers stay from
    // one command to the next; a command sent while one is being answered
    // gets one of its own.
    thread_local ScsiExchange kept;
    thread_local bool keptInUse = false;
    ScsiExchange own;
    ScsiExchange& exchange = keptInUse ? own : kept;
    struct Use {
        bool& inUse;
        const bool was;
        ~Use() { inUse = was; }
    } use{keptInUse, keptInUse};
    keptInUse = true;
    if ((type & 0x07) != 1)
        exchange.cdb.assign(record.cdb.begin(), record.cdb.end());
    {
        std::lock_guard<std::mutex> lock(mutex_);
        records_.emplace_back(std::move(record));
    }
    std::memset(&command.error_info, 0, sizeof command.error_info);
    if ((type & 0x07) == 1) // a message: taken by the controller
        return 0;
    const uint8_t direction = static_cast<uint8_t>(type >> 6);
    std::shared_ptr<ScsiTarget> target = model_->atLun(lun);
    if (!target) {
        command.error_info.CommandStatus = CissStatus::Invalid; // a LUN the model does not hold
        return 0;
    }
    exchange.via.assign("ciss", 4);
    exchange.lun = lun;
    exchange.timeoutMilliseconds = timeoutMilliseconds;
    exchange.senseLength = sizeof command.error_info.SenseInfo;
    exchange.dataOut.clear();
    if (direction == 1 && command.buf != nullptr)
        exchange.dataOut.assign(command.buf, command.buf + command.buf_size);
    exchange.dataInLength = direction == 2 ? command.buf_size : 0;
    const ScsiAnswer answer = target->execute(exchange);
    if (answer.failErrno != 0)
        return -answer.failErrno;
    if (answer.takesMilliseconds > exchange.timeoutMilliseconds) {
        command.error_info.CommandStatus = CissStatus::Timeout;
        return 0;
    }
    // The residual counts the bytes of the buffer not moved: of a read, the
    // room the answer left; a write is taken whole unless the target says
    // otherwise.
    uint32_t moved = direction == 1 ? command.buf_size : 0;
    if (direction == 2 && command.buf != nullptr)
        moved = static_cast<uint32_t>(copyUpTo(command.buf, command.buf_size, answer.dataIn));
    command.error_info.ResidualCnt = answer.residualOverride >= 0 ? static_cast<uint32_t>(answer.residualOverride)
                                                                  : command.buf_size - moved;
    command.error_info.ScsiStatus = answer.status;
    command.error_info.CommandStatus = answer.commandStatus;
    const size_t senseBytes = copyUpTo(command.error_info.SenseInfo, sizeof command.error_info.SenseInfo, answer.sense);
    command.error_info.SenseLen = static_cast<uint8_t>(senseBytes);
    return 0;
}

int CissDevice::ioctl(unsigned long request, void* argument, int& error)
{
    int result = 0;
    if (request == CCISS_PASSTHRU && argument != nullptr) {
        result = passthrough(request, *static_cast<IOCTL_Command_struct*>(argument), 0);
    } else if (request == CCISS_BIG_PASSTHRU && argument != nullptr) {
        auto& command = *static_cast<BIG_IOCTL_Command_struct*>(argument);
        result = passthrough(request, command, command.malloc_size);
    } else if (request == CCISS_REGNEWD) {
        std::lock_guard<std::mutex> lock(mutex_);
        ++registrations_;
    } else {
        error = ENOTTY;
        return -1;
    }
    if (result < 0) {
        error = -result;
        return -1;
    }
    return 0;
}

std::vector<CissDevice::Record> CissDevice::records() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Record> copies;
    copies.reserve(records_.size());
    records_.forEach([&](const Record& record) { copies.push_back(record); });
    return copies;
}

unsigned CissDevice::registrations() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return registrations_;
}

} // namespace Sim
