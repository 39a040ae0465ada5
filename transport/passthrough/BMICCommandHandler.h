// BMIC controller commands packed into a 10-byte CDB and sent by the path
// of the adapter kind.
#pragma once

#include "transport/passthrough/OpenDeviceNode.h"
#include "transport/commands/ExchangeOutcome.h"
#include "transport/commands/TransferType.h"

#include <cstdint>
#include <string>

namespace Core {
namespace SysMod {

// The BMIC CDB: 0x26 read / 0x27 otherwise, drive index, block (big-endian),
// opcode, transfer length (block count, else data length), drive index high.
void buildBmicCdb(unsigned char (&cdb)[10], Interface::SysMod::Command::EnTransferType transfer, uint8_t opcode,
                  uint16_t driveIndex, uint32_t block, uint32_t dataLength, uint32_t blockCount);

class BMICCommandHandler {
public:
    // `received` takes the bytes the command moved, of a read or a write
    // (the cciss residual, bsg's and SG_IO's counts, the aacraid SRB's
    // count, CSMI's data bytes); the command status is the path's own in
    // the cciss pass-through's words on every path (0 where the path has
    // none). `outcome` holds the same for the judgement.
    bool SendBMICCommand(OpenDeviceNode& node, uint16_t kind, const std::string& address,
                         Interface::SysMod::Command::EnTransferType transfer, uint8_t opcode, uint16_t driveIndex,
                         uint32_t block, unsigned char* data, uint32_t dataLength, uint32_t timeoutSeconds,
                         unsigned char* sense, uint32_t senseLength, uint8_t& scsiStatus, uint16_t& commandStatus,
                         uint32_t blockCount, uint32_t& received);

    uint32_t error = 0;
    // The sense bytes the path delivered, within the room given.
    uint32_t senseReturned = 0;
    Interface::SysMod::Command::ExchangeOutcome outcome;
};

} // namespace SysMod
} // namespace Core
