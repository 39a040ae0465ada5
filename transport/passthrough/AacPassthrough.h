// The aacraid control node's pass-through: the raw SRB that carries any CDB
// to a bus, target and LUN of the controller, and the FIB exchange.
#pragma once

#include "transport/passthrough/OpenDeviceNode.h"
#include "transport/commands/TransferType.h"

#include <cstdint>

namespace Core {
namespace SysMod {

// FSACTL_SENDFIB with a 2048-byte FIB buffer.
bool SendFIB2(OpenDeviceNode& node, unsigned char* fib, unsigned int& error);

// Fills the header of a FIB for `command` in a 2048-byte buffer (zeroed).
void prepareFib2(unsigned char* fib, uint16_t command);

// One raw SRB. `ioctlError`, when given, receives the errno of a failed
// ioctl, or EIO when the firmware refused the SRB.
bool SendQORSCSIPassthrough(OpenDeviceNode& node, uint8_t bus, uint8_t target, uint8_t lun, uint8_t cdbLength,
                            const unsigned char* cdb, uint32_t& transferred, unsigned char* data,
                            uint32_t dataLength, Interface::SysMod::Command::EnTransferType transfer,
                            uint32_t& senseLength, unsigned char* sense, uint32_t senseBufferLength,
                            uint8_t& scsiStatus, uint8_t& srbStatus, unsigned int* ioctlError = nullptr);

// A raw SRB that carries a wrapped CSMI buffer in a BMIC write (opcode
// 0x68), both directions, with a 32-byte sense buffer. False for a buffer
// whose size does not fit the CDB's 16-bit length. `wrapperStatus` takes
// the wrapper's own outcome in command-status words: success only when its
// SRB ended well with the whole buffer moved and no SCSI status of its own
// (the buffer is then the controller's answer); anything else means the
// wrapped command's answer is not there to read, and `error` then takes
// ETIMEDOUT when the wrapper's device did not answer (srbDeviceDidNotAnswer)
// and EIO otherwise.
bool sendWrappedCsmiBuffer(OpenDeviceNode& node, uint8_t bus, uint8_t target, uint8_t lun, uint8_t cdbControlCode,
                           unsigned char* buffer, uint32_t size, uint16_t& wrapperStatus, unsigned int& error);

// The command status of a wrapped CSMI buffer's return code (0 success).
uint16_t commandStatusOfCsmiReturnCode(uint32_t returnCode);

// Fills the 28-byte header of a wrapped CSMI buffer of `size` bytes.
void fillModifiedCsmiHeader(unsigned char* buffer, uint32_t size, uint32_t controlCode);

} // namespace SysMod
} // namespace Core
