// The request records that carry one command from the command records to
// the OS paths. Plain structures owned by the caller; buffers are the
// caller's. Fields marked "out" are written by the paths.
#pragma once

#include "transport/commands/TransferType.h"

#include <cstdint>
#include <linux/nvme_ioctl.h>

namespace Interface {
namespace SysMod {
namespace Command {

// commandStatus of a request whose address names no device.
constexpr uint16_t InvalidAddressStatus = 0x7F00;
// commandStatus of a command that ran but moved fewer bytes than the
// transfer length (a data under-run) or had more to move (a data
// over-run).
constexpr uint16_t DataUnderrunStatus = 2;
constexpr uint16_t DataOverrunStatus = 3;

struct SCSIRequest {
    EnTransferType transfer = TransferIn;
    uint32_t timeout = 0;            // seconds; 0 asks for the default
    unsigned char* cdb = nullptr;
    uint8_t cdbLength = 0;           // at most 16
    unsigned char* data = nullptr;
    uint32_t dataLength = 0;         // in/out: bytes moved where a path reports them
    uint32_t lowLevelError = 0;      // out: errno of a failed open or ioctl
    uint16_t commandStatus = 0;      // out: CISS command status or transport status
    uint8_t scsiStatus = 0;          // out
    unsigned char* sense = nullptr;
    uint32_t senseLength = 0;        // room for sense data
    uint32_t senseReturned = 0;      // out: sense bytes the path delivered into it
};

struct BMICRequest {
    EnTransferType transfer = TransferIn;
    uint32_t timeout = 0;
    uint8_t opcode = 0;
    uint32_t block = 0;              // block number or command parameter
    uint16_t driveIndex = 0;
    unsigned char* data = nullptr;
    uint32_t dataLength = 0;
    uint32_t lowLevelError = 0;      // out
    uint16_t commandStatus = 0;      // out
    uint8_t scsiStatus = 0;          // out
    unsigned char* sense = nullptr;
    uint32_t senseLength = 0;
    uint32_t senseReturned = 0;      // out: sense bytes the path delivered into it
    uint32_t blockCount = 0;         // 0: the transfer length is the data length
    // in/out: the bytes the controller returned to a read, or took of a
    // write, as the path counts them (the cciss residual, bsg's transferred
    // count, SG_IO's residual, CSMI's data length); the sender sets the data
    // length, which a path without a count leaves: a full answer.
    uint32_t received = 0;
};

struct ATARequest {
    EnTransferType transfer = TransferIn;
    uint32_t timeout = 0;
    // 0-4 previous features, count, LBA low, mid, high; 8-14 features, count,
    // LBA low, mid, high, device, command.
    unsigned char registers[16] = {};
    // out: 0-10 the output registers from the sense data, 11 the sense
    // response code.
    unsigned char result[12] = {};
    unsigned char* data = nullptr;
    uint32_t dataLength = 0;
    uint32_t lowLevelError = 0;      // out
    uint8_t scsiStatus = 0;          // out
    unsigned char* sense = nullptr;  // receives a copy of the sense data
    uint32_t senseLength = 0;
    uint32_t senseReturned = 0;      // out: sense bytes the path delivered into it
};

struct NVMERequest {
    EnTransferType transfer = TransferIn;
    uint32_t timeout = 0;
    nvme_admin_cmd command = {};     // the driver writes the result dword back
    unsigned char* data = nullptr;
    uint32_t dataLength = 0;
    uint32_t lowLevelError = 0;      // out: the ioctl's errno, ETIMEDOUT for a time-out
};

struct CSMIRequest {
    bool pause = false; // pause (set) or resume (clear) background activity
    uint32_t lowLevelError = 0; // out
};

struct SMPRequest {
    uint8_t phy = 0;
    uint8_t port = 0;
    unsigned char sasAddress[8] = {};
    uint8_t frameType = 0;           // in/out
    uint8_t function = 0;            // in/out
    uint8_t requestByte2 = 0;
    uint8_t requestByte3 = 0;
    uint32_t requestLength = 0;
    uint8_t functionResult = 0;      // out
    uint8_t responseByte3 = 0;       // out
    unsigned char* buffer = nullptr; // request bytes in, response bytes out
    uint32_t responseLength = 0;     // in/out: room for response bytes; the bytes that arrived
    uint32_t lowLevelError = 0;      // out
};

struct LogicalIORequest {
    EnTransferType transfer = TransferIn; // 0 read, any other value write
    uint64_t lba = 0;                // 512-byte blocks
    unsigned char* data = nullptr;
    uint32_t dataLength = 0;         // a multiple of 512
    uint16_t blockSize = 0;          // carried, not read here
    uint32_t lowLevelError = 0;      // out
};

} // namespace Command
} // namespace SysMod
} // namespace Interface
