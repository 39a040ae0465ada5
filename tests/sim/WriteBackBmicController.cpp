#include "tests/sim/WriteBackBmicController.h"

namespace Sim {

namespace {

constexpr uint8_t BmicWrite = 0x27;
constexpr uint8_t SenseMnpStatus = 0x72;
constexpr std::size_t MnpStatusDelayOffset = 4;

} // namespace

void WriteBackBmicController::setMnpStatus(std::vector<uint8_t> bytes)
{
    mnpStatus_ = std::move(bytes);
    setBlock(SenseMnpStatus, mnpStatus_);
}

ScsiAnswer WriteBackBmicController::answer(const ScsiExchange& exchange)
{
    ScsiAnswer reply = BmicController::answer(exchange);
    const std::vector<uint8_t>& cdb = exchange.cdb;
    const bool accepted = reply.status == 0 && reply.failErrno == 0 && reply.commandStatus == 0;
    if (!accepted || cdb.size() < 10 || cdb[0] != BmicWrite || exchange.dataOut.empty())
        return reply;
    const uint8_t opcode = cdb[6];
    const uint16_t driveIndex = static_cast<uint16_t>(cdb[1] | (cdb[9] << 8));
    switch (opcode) {
    case 0x63:
        setBlock(0x64, exchange.dataOut);
        break;
    case 0x51:
        setBlock(0x50, 0, driveIndex, exchange.dataOut);
        break;
    case 0x62:
        if (exchange.dataOut.size() >= 2 && mnpStatus_.size() >= MnpStatusDelayOffset + 2) {
            mnpStatus_[MnpStatusDelayOffset] = exchange.dataOut[0];
            mnpStatus_[MnpStatusDelayOffset + 1] = exchange.dataOut[1];
            setBlock(SenseMnpStatus, mnpStatus_);
        }
        break;
    default:
        break;
    }
    return reply;
}

} // namespace Sim
