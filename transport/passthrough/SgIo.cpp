#include "transport/passthrough/SgIo.h"

#include "common/records/ScsiStatusAndSenseKeys.h"
#include "transport/TransportLog.h"
#include "transport/commands/ExchangeOutcome.h"
#include "transport/commands/KernelStatusBytes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <linux/bsg.h>
#include <scsi/sg.h>

namespace Core {
namespace SysMod {

using namespace Interface::SysMod::Command;

namespace {

// ETIMEDOUT for a failed ioctl whose host or driver byte shows its device
// did not answer, else its own errno, which the paths' readers judge as it
// is (ENXIO, ENODEV: a unit the kernel refused at once).
unsigned int unansweredOr(uint32_t hostStatus, uint32_t driverStatus, unsigned int error)
{
    AnswerSigns signs;
    signs.hostStatus = hostStatus;
    signs.driverStatus = driverStatus;
    return deviceDidNotAnswer(signs) ? static_cast<unsigned int>(ETIMEDOUT) : error;
}

uint64_t pointerValue(const void* pointer) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pointer)); }

bool sendSg(int fd, const SgIoExchange& exchange, SgIoOutcome& outcome, unsigned int& error)
{
    sg_io_hdr_t header;
    std::memset(&header, 0, sizeof header);
    header.interface_id = 'S';
    switch (exchange.transfer) {
    case TransferIn:
        header.dxfer_direction = SG_DXFER_FROM_DEV;
        break;
    case TransferOut:
        header.dxfer_direction = SG_DXFER_TO_DEV;
        break;
    case TransferInOut:
        header.dxfer_direction = SG_DXFER_TO_FROM_DEV;
        break;
    default:
        header.dxfer_direction = SG_DXFER_NONE;
        break;
    }
    const bool moves = header.dxfer_direction != SG_DXFER_NONE;
    header.cmd_len = exchange.cdbLength;
    // The header counts its sense room in one byte: a larger buffer offers
    // the most that byte holds.
    header.mx_sb_len = static_cast<unsigned char>(exchange.sense == nullptr ? 0 : std::min<uint32_t>(exchange.senseLength, 0xFF));
    header.dxfer_len = moves ? exchange.dataLength : 0;
    header.dxferp = moves ? exchange.data : nullptr;
    header.cmdp = const_cast<unsigned char*>(exchange.cdb);
    header.sbp = exchange.sense;
    header.timeout = exchange.timeoutMilliseconds;
    const bool sent = SendIOCTL(fd, SG_IO, &header, error);
    outcome.hostStatus = header.host_status;
    outcome.driverStatus = header.driver_status;
    if (!sent) {
        error = unansweredOr(header.host_status, header.driver_status, error);
        return false;
    }
    outcome.tookMilliseconds = header.duration;
    outcome.timeoutMilliseconds = header.timeout;
    outcome.scsiStatus = header.status;
    const uint32_t length = header.dxfer_len;
    outcome.residualValid = header.resid >= 0 && static_cast<uint32_t>(header.resid) <= length;
    outcome.transferred = outcome.residualValid ? length - static_cast<uint32_t>(header.resid) : 0;
    outcome.senseReturned = std::min<uint32_t>(header.sb_len_wr, header.mx_sb_len);
    return true;
}

bool sendBsg(int fd, const SgIoExchange& exchange, SgIoOutcome& outcome, unsigned int& error)
{
    sg_io_v4 header;
    std::memset(&header, 0, sizeof header);
    header.guard = 'Q';
    header.protocol = BSG_PROTOCOL_SCSI;
    header.subprotocol = BSG_SUB_PROTOCOL_SCSI_CMD;
    header.request_len = exchange.cdbLength;
    header.request = pointerValue(exchange.cdb);
    header.max_response_len = exchange.sense == nullptr ? 0 : exchange.senseLength;
    header.response = pointerValue(exchange.sense);
    const bool in = readsData(exchange.transfer);
    const bool out = writesData(exchange.transfer);
    if (in) {
        header.din_xfer_len = exchange.dataLength;
        header.din_xferp = pointerValue(exchange.data);
    }
    if (out) {
        header.dout_xfer_len = exchange.dataLength;
        header.dout_xferp = pointerValue(exchange.data);
    }
    header.timeout = exchange.timeoutMilliseconds;
    const bool sent = SendIOCTL(fd, SG_IO, &header, error);
    outcome.transportStatus = header.transport_status;
    outcome.driverStatus = header.driver_status;
    if (!sent) {
        // The bsg driver answers a command it gave up on as it answers any
        // other: the ioctl returns 0 and transport_status holds the host
        // byte DID_TIME_OUT (sgKernelFailure reads it). A failed ioctl that
        // carries that host byte is a time-out all the same.
        error = unansweredOr(header.transport_status, header.driver_status, error);
        return false;
    }
    outcome.tookMilliseconds = header.duration;
    outcome.timeoutMilliseconds = header.timeout;
    outcome.scsiStatus = static_cast<uint8_t>(header.device_status);
    outcome.senseReturned = std::min(header.response_len, header.max_response_len);
    // Data both ways: each direction has its residual, and the exchange
    // moved only what the shorter of the two moved.
    auto moved = [&](uint32_t length, int32_t residual) {
        if (residual < 0 || static_cast<uint32_t>(residual) > length)
            outcome.residualValid = false;
        return outcome.residualValid ? length - static_cast<uint32_t>(residual) : 0;
    };
    const uint32_t inMoved = in ? moved(header.din_xfer_len, header.din_resid) : UINT32_MAX;
    const uint32_t outMoved = out ? moved(header.dout_xfer_len, header.dout_resid) : UINT32_MAX;
    outcome.transferred = !outcome.residualValid ? 0 : (in || out) ? std::min(inMoved, outMoved) : 0;
    return true;
}

} // namespace

uint32_t sgTimeoutMilliseconds(uint32_t seconds)
{
    const uint64_t milliseconds = static_cast<uint64_t>(seconds) * 1000u + 1u;
    return milliseconds > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(milliseconds);
}

bool exchangeSgIo(int fd, bool bsg, const SgIoExchange& exchange, SgIoOutcome& outcome, unsigned int& error)
{
    outcome = SgIoOutcome();
    return bsg ? sendBsg(fd, exchange, outcome, error) : sendSg(fd, exchange, outcome, error);
}

bool sendSgIo(OpenDeviceNode& node, const SgIoExchange& exchange, SgIoOutcome& outcome, unsigned int& error)
{
    if (exchangeSgIo(node.fd, node.bsg, exchange, outcome, error))
        return true;
    logSgIoStatuses(node.bsg, outcome);
    return false;
}

void logSgIoStatuses(bool bsg, const SgIoOutcome& outcome)
{
    if (bsg) {
        transportLog(LogMask::Scsi, "SGIO transport_status: 0x%08X", outcome.transportStatus);
        transportLog(LogMask::Scsi, "SGIO driver_status: 0x%08X", outcome.driverStatus);
    } else {
        transportLog(LogMask::Scsi, "SGIO host_status: 0x%04X", outcome.hostStatus & 0xFFFF);
        transportLog(LogMask::Scsi, "SGIO driver_status: 0x%04X", outcome.driverStatus & 0xFFFF);
    }
}

unsigned int sgKernelFailure(const SgIoOutcome& outcome)
{
    const uint32_t driver = DriverByte::fault(outcome.driverStatus);
    const uint32_t host = outcome.hostStatus != 0 ? outcome.hostStatus : outcome.transportStatus;
    AnswerSigns signs;
    signs.hostStatus = host;
    signs.driverStatus = outcome.driverStatus;
    signs.endedWell = outcome.scsiStatus == StructureLayouts::ScsiStatus::Good && host == 0 && driver == 0;
    signs.tookMilliseconds = outcome.tookMilliseconds;
    signs.timeoutMilliseconds = outcome.timeoutMilliseconds;
    if (deviceDidNotAnswer(signs))
        return ETIMEDOUT;
    if (outcome.hostStatus != 0 || driver != 0 || !outcome.residualValid)
        return EIO;
    return 0;
}

} // namespace SysMod
} // namespace Core
