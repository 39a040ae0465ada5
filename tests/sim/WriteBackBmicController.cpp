/*
 * Lets the base controller answer each command first, then carries an accepted write over into the
 * block that the matching sense reads. Some writes replace the whole block; the two delay writes
 * patch a few bytes in a kept copy and publish that copy again.
 */
#include "tests/sim/WriteBackBmicController.h"

namespace Sim {

namespace {

constexpr uint8_t BmicWrite = 0x27;
constexpr uint8_t SenseMnpStatus = 0x72;
constexpr std::size_t MnpStatusDelayOffset = 4;
constexpr uint8_t SenseSurfaceStatus = 0x70;
constexpr std::size_t SurfaceStatusDelayOffset = 100;
constexpr std::size_t SurfaceStatusParallelCountOffset = 1447;

constexpr std::size_t CacheStatusBytes = 512;
constexpr std::size_t CacheStatusTotalLength = 16;

} // namespace

WriteBackBmicController::WriteBackBmicController() { setBlock(0xC1, plainCacheStatus()); }

std::vector<uint8_t> WriteBackBmicController::plainCacheStatus()
{
    std::vector<uint8_t> status(CacheStatusBytes, 0);
    // The length is stored low byte first: 512 gives 0 here and 2 in the next byte.
    status[CacheStatusTotalLength] = static_cast<uint8_t>(CacheStatusBytes);
    status[CacheStatusTotalLength + 1] = static_cast<uint8_t>(CacheStatusBytes >> 8);
    return status;
}

void WriteBackBmicController::setMnpStatus(std::vector<uint8_t> bytes)
{
    // The copy is kept besides the published block because a later delay write patches it and
    // publishes it whole.
    mnpStatus_ = std::move(bytes);
    setBlock(SenseMnpStatus, mnpStatus_);
}

void WriteBackBmicController::setSurfaceStatus(std::vector<uint8_t> bytes)
{
    surfaceStatus_ = std::move(bytes);
    setBlock(SenseSurfaceStatus, surfaceStatus_);
}

ScsiAnswer WriteBackBmicController::answer(const ScsiExchange& exchange)
{
    ScsiAnswer reply = BmicController::answer(exchange);
    const std::vector<uint8_t>& cdb = exchange.cdb;
    const bool accepted = reply.status == 0 && reply.failErrno == 0 && reply.commandStatus == 0;
    // Reads, refused writes, writes without data and CDBs too short to hold byte 9 leave the
    // blocks as they are.
    if (!accepted || cdb.size() < 10 || cdb[0] != BmicWrite || exchange.dataOut.empty())
        return reply;
    const uint8_t opcode = cdb[6];
    // Low byte in CDB byte 1, high byte in byte 9: 05h and 01h give 0105h, drive 261.
    const uint16_t driveIndex = static_cast<uint16_t>(cdb[1] | (cdb[9] << 8));
    switch (opcode) {
    case 0x63:
        setBlock(0x64, exchange.dataOut);
        break;
    case 0x51:
        setBlock(0x50, 0, driveIndex, exchange.dataOut);
        break;
    case 0x62:
        // A status block too short for the delay word is left unchanged, though the write still
        // reports success.
        if (exchange.dataOut.size() >= 2 && mnpStatus_.size() >= MnpStatusDelayOffset + 2) {
            mnpStatus_[MnpStatusDelayOffset] = exchange.dataOut[0];
            mnpStatus_[MnpStatusDelayOffset + 1] = exchange.dataOut[1];
            setBlock(SenseMnpStatus, mnpStatus_);
        }
        break;
    case 0xC0:
        // Set Controller Cache Configuration Status; the SSD cache requests
        // of the same opcode go to drive index 1.
        if (driveIndex == 0)
            setBlock(0xC1, exchange.dataOut);
        break;
    case 0x60:
        // The parallel count lies beyond the delay word, so this one size check covers both.
        if (exchange.dataOut.size() >= 3 && surfaceStatus_.size() > SurfaceStatusParallelCountOffset) {
            surfaceStatus_[SurfaceStatusDelayOffset] = exchange.dataOut[0];
            surfaceStatus_[SurfaceStatusDelayOffset + 1] = exchange.dataOut[1];
            // A zero count keeps the current one, while the delay is still updated.
            if (exchange.dataOut[2] != 0)
                surfaceStatus_[SurfaceStatusParallelCountOffset] = exchange.dataOut[2];
            setBlock(SenseSurfaceStatus, surfaceStatus_);
        }
        break;
    default:
        break;
    }
    return reply;
}

} // namespace Sim
