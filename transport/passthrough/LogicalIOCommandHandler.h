// Block reads and writes of a logical drive, carried as SCSI commands: a
// 16-byte BMIC read/write on aacraid, READ(16)/WRITE(16) on the cciss path.
#pragma once

#include "transport/passthrough/OpenDeviceNode.h"
#include "transport/commands/ExchangeOutcome.h"
#include "transport/commands/TransferType.h"

#include <cstdint>
#include <string>

namespace Core {
namespace SysMod {

void buildAacLogicalDriveCdb(unsigned char (&cdb)[16], bool read, uint16_t logicalDrive, uint64_t lba,
                             uint32_t blocks);
void buildReadWrite16Cdb(unsigned char (&cdb)[16], bool read, uint64_t lba, uint32_t blocks);

class LogicalIOCommandHandler {
public:
    // True only when the block transfer succeeded as exchangeSucceeded
    // judges it (any error status fails, a write moves every byte); the
    // data length then holds the bytes moved (0 when nothing was sent).
    bool SendLogicalIOCommand(OpenDeviceNode& node, uint16_t kind, const std::string& address,
                              const std::string& parentAddress, Interface::SysMod::Command::EnTransferType transfer,
                              uint64_t lba, unsigned char* data, uint32_t& dataLength, uint16_t unused);

    uint32_t error = 0;
    Interface::SysMod::Command::ExchangeOutcome outcome;
};

} // namespace SysMod
} // namespace Core
