// The cciss-family driver's pass-through: CCISS_PASSTHRU for buffers that
// fit its 16-bit size, CCISS_BIG_PASSTHRU for larger ones, and SG_IO when the
// controller is reached through a bsg node.
#include "transport/passthrough/CSMICommandHandler.h"

#include "platform/Kernel.h"
#include "transport/commands/ExchangeOutcome.h"
#include "transport/passthrough/CommandLog.h"
#include "transport/passthrough/SgIo.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <linux/cciss_ioctl.h>

namespace Core {
namespace SysMod {

using namespace Interface::SysMod::Command;

namespace {

// Direction values go into the top two bits of the request's type byte: a read gives 0x20 | (2 <<
// 6) = 0xA0, a write 0x60 and a command without data 0x20.
constexpr uint8_t DirectionNone = 0;
constexpr uint8_t DirectionWrite = 1;
constexpr uint8_t DirectionRead = 2;
constexpr uint8_t CommandSimple = 0x20; // type command, simple queue attribute
constexpr uint8_t MessageSimple = 0x21; // type message, simple queue attribute
constexpr uint32_t MinimumCissSeconds = 30;
constexpr uint32_t MaximumCissSeconds = 600;
constexpr uint32_t MinimumBsgMilliseconds = 30000;
constexpr uint32_t LargestSmallBuffer = 0xFFFF; // buf_size of CCISS_PASSTHRU is 16 bits
// This many bytes are read from the SenseInfo array of the driver's error record, so it must not
// exceed that array's size.
constexpr std::size_t CissSenseBytes = 32;

// Keeps the time-out within 30 to 600 seconds: 0 becomes 30, 60 stays 60 and 3600 becomes 600. The
// upper limit also makes the cast to 16 bits lossless.
uint16_t cissTimeout(uint32_t seconds)
{
    return static_cast<uint16_t>(std::min(std::max(seconds, MinimumCissSeconds), MaximumCissSeconds));
}

// Type is a one-byte structure of bit-fields (type, attribute, direction); copying the byte sets
// all three at once.
void setType(RequestBlock_struct& request, uint8_t type) { std::memcpy(&request.Type, &type, 1); }

// Copies `cdbLength` bytes unchecked into the 16-byte CDB field. Both callers have by then refused
// a null CDB and a length above 16, and have zeroed the structure, so the bytes after a short CDB
// are 0.
void fillRequest(RequestBlock_struct& request, const unsigned char* cdb, uint8_t cdbLength, uint8_t type,
                 uint32_t timeoutSeconds)
{
    request.CDBLen = cdbLength;
    setType(request, type);
    request.Timeout = cissTimeout(timeoutSeconds);
    std::memcpy(request.CDB, cdb, cdbLength);
}

// Whether the device behind the controller did not answer a command the
// controller completed with `commandStatus` and `scsiStatus` after
// `tookMicroseconds` of its `timeoutSeconds`: the controller gave up on it
// (CMD_TIMEOUT), or it failed only once its whole time-out had gone.
bool cissDeviceDidNotAnswer(uint16_t commandStatus, uint8_t scsiStatus, uint64_t tookMicroseconds,
                            uint16_t timeoutSeconds)
{
    AnswerSigns signs;
    signs.commandStatus = commandStatus;
    // An underrun or overrun still counts as a good end: the command completed, only with a
    // different number of bytes than asked.
    signs.endedWell = scsiStatus == 0 && (commandStatus == CMD_SUCCESS || commandStatus == CMD_DATA_UNDERRUN ||
                                          commandStatus == CMD_DATA_OVERRUN);
    // Rounded down to whole milliseconds (1500 microseconds count as 1) and held at the 32-bit
    // maximum instead of wrapping to a short time.
    signs.tookMilliseconds = static_cast<uint32_t>(std::min<uint64_t>(tookMicroseconds / 1000, UINT32_MAX));
    // Expects the clamped time-out that went into the request, not the caller's raw one; at most
    // 600 seconds, so the product of 600000 fits.
    signs.timeoutMilliseconds = timeoutSeconds * 1000u;
    return deviceDidNotAnswer(signs);
}

// Sends one pass-through ioctl and tells how long it took by the kernel's
// clock.
template <class Command>
bool sendTimed(int fd, unsigned long request, Command& command, uint32_t& error, uint64_t& tookMicroseconds)
{
    Platform::Kernel& kernel = Platform::current();
    // A monotonic clock, so setting the system time during the command does not distort the
    // difference.
    const uint64_t start = kernel.monotonicMicroseconds();
    const bool sent = SendIOCTL(fd, static_cast<int>(request), &command, error);
    tookMicroseconds = kernel.monotonicMicroseconds() - start;
    return sent;
}

// Piece size for the big pass-through: a 31st of the data rounded up to a whole KiB, which keeps
// the count of pieces at 32 or fewer. For 65536 bytes the quotient is 2114 and the size 3072,
// hence 22 pieces.
uint32_t bigMallocSize(uint32_t dataLength)
{
    const uint32_t quotient = dataLength / 31;
    // Below 31 bytes the quotient is 0 and the rounding would give a size of 0.
    if (quotient == 0)
        return 1024;
    return (quotient + 1023) / 1024 * 1024;
}

} // namespace

// True means that the command was delivered and answered, not that it succeeded: the caller still
// has to judge `scsiStatus` and `commandStatus`. A call refused before sending leaves both as they
// were.
bool sendCissPassthruCommand(OpenDeviceNode& node, const unsigned char (&lun)[8], EnTransferType transfer,
                             const unsigned char* cdb, uint8_t cdbLength, uint32_t timeoutSeconds,
                             unsigned char* data, uint32_t dataLength, unsigned char* sense, uint32_t senseLength,
                             uint8_t& scsiStatus, uint16_t& commandStatus, uint32_t& error, uint32_t* moved,
                             uint32_t* senseReturned)
{
    // The optional counts are zeroed ahead of every exit, so a failed call never leaves an old
    // count behind.
    if (moved != nullptr)
        *moved = 0;
    if (senseReturned != nullptr)
        *senseReturned = 0;
    if (!node.isOpen()) {
        error = node.error;
        return false;
    }
    error = 0;
    const bool logging = CheckCommandLogActive();
    if (logging)
        BeginLogPTSCSICommand(transfer, cdb, cdbLength, dataLength, senseLength);

    uint8_t direction = DirectionNone;
    if (transfer == TransferIn)
        direction = DirectionRead;
    else if (writesData(transfer))
        direction = DirectionWrite;
    // A read or write of no bytes is sent as a command without data, which also lets its `data`
    // pointer be null.
    if (dataLength == 0)
        direction = DirectionNone;

    bool result = false;
    if (cdb == nullptr || cdbLength > 16 || (direction != DirectionNone && data == nullptr)) {
        error = EINVAL;
    } else if (node.bsg) {
        SgIoExchange exchange;
        exchange.transfer = transfer;
        exchange.cdb = cdb;
        exchange.cdbLength = cdbLength;
        exchange.data = data;
        exchange.dataLength = dataLength;
        exchange.sense = sense;
        exchange.senseLength = sense == nullptr ? 0 : senseLength;
        // The floor of 30 seconds matches that of the ioctl path, but the 600-second ceiling of
        // cissTimeout is not applied here.
        exchange.timeoutMilliseconds = std::max(sgTimeoutMilliseconds(timeoutSeconds), MinimumBsgMilliseconds);
        SgIoOutcome outcome;
        if (sendSgIo(node, exchange, outcome, error)) {
            // bsg's transport status is the host's verdict (a bus busy, a
            // time-out, a lost device), never a CISS command status: any
            // value but 0 is a transfer that failed, as on the SG_IO path.
            unsigned int failure = sgKernelFailure(outcome);
            if (failure == 0 && outcome.transportStatus != 0)
                failure = EIO;
            if (failure != 0) {
                error = failure;
            } else {
                scsiStatus = outcome.scsiStatus;
                commandStatus = 0;
                if (moved != nullptr && direction != DirectionNone)
                    *moved = outcome.transferred;
                if (senseReturned != nullptr)
                    *senseReturned = outcome.senseReturned;
                result = true;
            }
        }
    } else {
        // Both ioctl structures are local to their branch; their error record is copied here so
        // that one piece of code can judge either.
        ErrorInfo_struct errorInfo;
        std::memset(&errorInfo, 0, sizeof errorInfo);
        bool sent = false;
        uint64_t took = 0;
        // 65535 bytes still fit the small form. 65536 would turn into 0 in its 16-bit size field,
        // so it takes the big one.
        if (dataLength > LargestSmallBuffer) {
            BIG_IOCTL_Command_struct command;
            // Zeroed first, so that fields not set below reach the driver as 0 and not as leftover
            // stack bytes.
            std::memset(&command, 0, sizeof command);
            std::memcpy(command.LUN_info.LunAddrBytes, lun, sizeof lun);
            fillRequest(command.Request, cdb, cdbLength, static_cast<uint8_t>(CommandSimple | (direction << 6)),
                        timeoutSeconds);
            // The driver moves the data in pieces of `malloc_size`, while `buf_size` is the whole
            // length.
            command.malloc_size = bigMallocSize(dataLength);
            command.buf_size = dataLength;
            command.buf = data;
            sent = sendTimed(node.fd, CCISS_BIG_PASSTHRU, command, error, took);
            errorInfo = command.error_info;
        } else {
            IOCTL_Command_struct command;
            std::memset(&command, 0, sizeof command);
            std::memcpy(command.LUN_info.LunAddrBytes, lun, sizeof lun);
            fillRequest(command.Request, cdb, cdbLength, static_cast<uint8_t>(CommandSimple | (direction << 6)),
                        timeoutSeconds);
            // Lossless, because this branch only sees lengths up to 0xFFFF.
            command.buf_size = static_cast<uint16_t>(dataLength);
            command.buf = data;
            sent = sendTimed(node.fd, CCISS_PASSTHRU, command, error, took);
            errorInfo = command.error_info;
        }
        // Judged with the same clamped time-out the request carried: a caller's 5 seconds went out
        // as 30, so a failure after 6 seconds did not use up its time. When the device did not
        // answer, the command status is passed on, but the SCSI status, sense and moved count are
        // not.
        if (sent && cissDeviceDidNotAnswer(errorInfo.CommandStatus, errorInfo.ScsiStatus, took,
                                           cissTimeout(timeoutSeconds))) {
            // Nothing the controller returned is the device's answer.
            commandStatus = errorInfo.CommandStatus;
            error = ETIMEDOUT;
        } else if (sent) {
            scsiStatus = errorInfo.ScsiStatus;
            commandStatus = errorInfo.CommandStatus;
            // The residual counts the bytes of the buffer the controller did
            // not move; one past the buffer leaves none counted as moved.
            if (moved != nullptr && direction != DirectionNone)
                *moved = errorInfo.ResidualCnt <= dataLength ? dataLength - errorInfo.ResidualCnt : 0;
            if (sense != nullptr) {
                // The copy and the count differ on purpose of the record: with room for 64 bytes
                // and a SenseLen of 18, 32 bytes are copied and 18 are reported. Only the reported
                // ones are sense data.
                const std::size_t copied = std::min<std::size_t>(senseLength, CissSenseBytes);
                std::memcpy(sense, errorInfo.SenseInfo, copied);
                if (senseReturned != nullptr)
                    *senseReturned = static_cast<uint32_t>(std::min<std::size_t>(errorInfo.SenseLen, copied));
            }
            result = true;
        }
    }
    if (logging)
        EndLogPTSCSICommand(result, cdb, cdbLength, dataLength, node.error);
    return result;
}

// Sends a controller message instead of a SCSI command. A true result still leaves `commandStatus`
// to be judged, since only a device that did not answer is turned into a failure here.
bool sendCissPassthruMessage(OpenDeviceNode& node, const unsigned char (&lun)[8], EnTransferType transfer,
                             const unsigned char* cdb, uint8_t cdbLength, uint32_t timeoutSeconds,
                             uint16_t& commandStatus, uint32_t& error)
{
    if (!node.isOpen()) {
        error = node.error;
        return false;
    }
    error = 0;
    if (cdb == nullptr || cdbLength > 16) {
        error = EINVAL;
        return false;
    }
    // The same two direction bits as for a command: a message read gives 0xA1, a message write
    // 0x61, and any other transfer stays at 0x21.
    uint8_t type = MessageSimple;
    if (transfer == TransferMessageRead)
        type |= 0x80;
    else if (transfer == TransferMessageWrite)
        type |= 0x40;
    // The request names a one-byte buffer. A write sends this 0, and whatever a read puts here is
    // dropped.
    unsigned char scratch = 0;
    IOCTL_Command_struct command;
    std::memset(&command, 0, sizeof command);
    std::memcpy(command.LUN_info.LunAddrBytes, lun, sizeof lun);
    fillRequest(command.Request, cdb, cdbLength, type, timeoutSeconds);
    command.buf_size = 1;
    command.buf = &scratch;
    uint64_t took = 0;
    if (!sendTimed(node.fd, CCISS_PASSTHRU, command, error, took))
        return false;
    // Stored before the time-out test, so the caller also sees the status behind an ETIMEDOUT.
    commandStatus = command.error_info.CommandStatus;
    if (cissDeviceDidNotAnswer(commandStatus, command.error_info.ScsiStatus, took, cissTimeout(timeoutSeconds))) {
        error = ETIMEDOUT;
        return false;
    }
    return true;
}

// Forwards to the free function and keeps the errno in the handler's `error`. The moved and sense
// counts are not requested, so the member `senseReturned` is not updated by this call.
bool CSMICommandHandler::SendCISSPassthruCommand(OpenDeviceNode& node, const unsigned char (&lun)[8],
                                                 EnTransferType transfer, const unsigned char* cdb,
                                                 uint8_t cdbLength, uint32_t timeoutSeconds, unsigned char* data,
                                                 uint32_t dataLength, unsigned char* sense, uint32_t senseLength,
                                                 uint8_t& scsiStatus, uint16_t& commandStatus)
{
    return sendCissPassthruCommand(node, lun, transfer, cdb, cdbLength, timeoutSeconds, data, dataLength, sense,
                                   senseLength, scsiStatus, commandStatus, error);
}

// The errno ends in `error` here as well, replacing that of any earlier command on this handler.
bool CSMICommandHandler::SendCISSPassthruMessage(OpenDeviceNode& node, const unsigned char (&lun)[8],
                                                 EnTransferType transfer, const unsigned char* cdb,
                                                 uint8_t cdbLength, uint32_t timeoutSeconds,
                                                 uint16_t& commandStatus)
{
    return sendCissPassthruMessage(node, lun, transfer, cdb, cdbLength, timeoutSeconds, commandStatus, error);
}

} // namespace SysMod
} // namespace Core
