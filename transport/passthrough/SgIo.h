// One SG_IO exchange on an sg node (sg_io_hdr) or a bsg node (sg_io_v4),
// with everything the kernel reports back.
#pragma once

#include "transport/passthrough/OpenDeviceNode.h"
#include "transport/commands/TransferType.h"

#include <cstdint>

namespace Core {
namespace SysMod {

// The time-out SG_IO uses when a request asks for 0 seconds.
constexpr uint32_t DefaultScsiTimeoutSeconds = 60;

// seconds * 1000 + 1 milliseconds, held within 32 bits.
uint32_t sgTimeoutMilliseconds(uint32_t seconds);

struct SgIoExchange {
    Interface::SysMod::Command::EnTransferType transfer = Interface::SysMod::Command::TransferNone;
    const unsigned char* cdb = nullptr;
    uint8_t cdbLength = 0;
    unsigned char* data = nullptr;
    uint32_t dataLength = 0;
    unsigned char* sense = nullptr;
    uint32_t senseLength = 0;
    uint32_t timeoutMilliseconds = 0;
};

struct SgIoOutcome {
    uint8_t scsiStatus = 0;       // status (sg) or device_status (bsg)
    uint32_t hostStatus = 0;      // sg only
    uint32_t driverStatus = 0;
    uint32_t transportStatus = 0; // bsg only
    uint32_t transferred = 0;     // data length less the residual count
    uint32_t senseReturned = 0;   // sense bytes the kernel wrote, within the room given
    bool residualValid = true;    // the residual was within the data length
    uint32_t tookMilliseconds = 0;    // the kernel's count of how long the command took
    uint32_t timeoutMilliseconds = 0; // the time-out it was sent with
};

// Issues SG_IO on the open node `fd` (a bsg node when `bsg`): false with
// errno in `error` when the ioctl fails, the outcome then holding only the
// host, transport and driver statuses the kernel wrote back. Writes no log.
bool exchangeSgIo(int fd, bool bsg, const SgIoExchange& exchange, SgIoOutcome& outcome, unsigned int& error);

// exchangeSgIo on an opened node; the statuses of a failed ioctl go to the
// transport log.
bool sendSgIo(OpenDeviceNode& node, const SgIoExchange& exchange, SgIoOutcome& outcome, unsigned int& error);

// The host (sg) or transport (bsg) status and the driver status of an
// exchange, one line each in the transport log.
void logSgIoStatuses(bool bsg, const SgIoOutcome& outcome);

// The errno that describes a delivered SG_IO whose host or driver status
// shows the transfer failed (a driver error, a bad residual), or 0 when it
// completed; ETIMEDOUT for one its device did not answer
// (deviceDidNotAnswer), which is a failure also when it came back with a
// SCSI status of its own. The driver's "sense data present" bit is no
// failure.
unsigned int sgKernelFailure(const SgIoOutcome& outcome);

} // namespace SysMod
} // namespace Core
