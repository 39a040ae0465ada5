/*
 * Answers SG_IO by turning the caller's header into a ScsiExchange, running it on the target and
 * writing the ScsiAnswer back into the same header and its buffers. The header's first int decides
 * between the sg and the bsg path. Each path first stores a copy of the header, while its result
 * fields are still the caller's, under the mutex that the two header getters also take; the target
 * runs with that mutex released. Both paths then test for a failed ioctl, next for a time-out, and
 * only after that fill in data, residual, status and sense.
 */
#include "simulator/scsi/SgDevice.h"

#include "simulator/kernel/SimBytes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace Sim {

namespace {
constexpr uint32_t HostTimedOut = 0x03;
constexpr uint32_t DriverTimedOut = 0x06;
constexpr uint32_t DriverSense = 0x08;

unsigned char* pointerOf(uint64_t value) { return reinterpret_cast<unsigned char*>(static_cast<uintptr_t>(value)); }

// The kernel gives up on a command that outlasts its time-out, unless its
// error handling then ends it with an answer of its own.
bool timesOut(const ScsiAnswer& answer, uint32_t timeout)
{
    // Only a longer time counts: with a time-out of 1000, an answer that takes 1000 ms completes
    // and one that takes 1001 times out.
    return answer.takesMilliseconds > timeout && !answer.afterErrorHandling;
}

// How long the kernel counts the command took: its time-out at most, unless
// the error handling that ended it took longer.
uint32_t tookMilliseconds(const ScsiAnswer& answer, uint32_t timeout)
{
    // With a time-out of 1000, an answer that takes 5000 ms is counted as 1000, but as the full
    // 5000 when afterErrorHandling is set.
    return timesOut(answer, timeout) ? timeout : answer.takesMilliseconds;
}
} // namespace

int SgDevice::ioctl(unsigned long request, void* argument, int& error)
{
    if (request != SG_IO || argument == nullptr) {
        error = ENOTTY;
        return -1;
    }
    // Both header types begin with an int that holds the guard character, so it can be read before
    // the type is known.
    const int guard = *static_cast<int*>(argument);
    if (guard == 'S')
        return answerSg(*static_cast<sg_io_hdr_t*>(argument), error);
    if (guard == 'Q')
        return answerBsg(*static_cast<sg_io_v4*>(argument), error);
    error = ENOSYS;
    return -1;
}

int SgDevice::answerSg(sg_io_hdr_t& header, int& error)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        sg_.push_back(header);
    }
    ScsiExchange exchange;
    exchange.via = "sg";
    exchange.cdb.assign(header.cmdp, header.cmdp + header.cmd_len);
    exchange.timeoutMilliseconds = header.timeout;
    exchange.senseLength = header.mx_sb_len;
    const bool toDevice = header.dxfer_direction == SG_DXFER_TO_DEV || header.dxfer_direction == SG_DXFER_TO_FROM_DEV;
    const bool fromDevice =
        header.dxfer_direction == SG_DXFER_FROM_DEV || header.dxfer_direction == SG_DXFER_TO_FROM_DEV;
    auto* data = static_cast<unsigned char*>(header.dxferp);
    // A transfer in both directions uses one buffer, so the outgoing bytes must be copied here,
    // before the answer's data overwrites them.
    if (toDevice && data != nullptr)
        exchange.dataOut.assign(data, data + header.dxfer_len);
    if (fromDevice)
        exchange.dataInLength = header.dxfer_len;
    const ScsiAnswer answer = target_->execute(exchange);
    // A failed ioctl writes back the host status alone; residual, duration, status and sense keep
    // what the caller put there.
    if (answer.failErrno != 0) {
        header.host_status = static_cast<unsigned short>(answer.hostStatus);
        error = answer.failErrno;
        return -1;
    }
    // Starts as if nothing had moved, which is what a timed-out command reports when it returns
    // below.
    header.resid = static_cast<int>(header.dxfer_len);
    header.duration = tookMilliseconds(answer, header.timeout);
    // The ioctl itself still succeeds, and the caller learns of the time-out from the host and
    // driver status. Data and sense in the answer are dropped.
    if (timesOut(answer, header.timeout)) {
        header.host_status = HostTimedOut;
        header.driver_status = DriverTimedOut;
        return 0;
    }
    uint32_t moved = 0;
    if (fromDevice && data != nullptr) {
        moved = static_cast<uint32_t>(copyUpTo(data, header.dxfer_len, answer.dataIn));
    } else if (toDevice) {
        moved = header.dxfer_len;
    }
    // A read of 512 bytes answered with 96 leaves 416. An override of 0 is a real value, since
    // only a negative one means unset.
    header.resid = answer.residualOverride >= 0 ? answer.residualOverride : static_cast<int>(header.dxfer_len - moved);
    header.status = answer.status;
    // The status byte without its lowest bit: CHECK CONDITION 0x02 becomes 0x01.
    header.masked_status = static_cast<unsigned char>(answer.status >> 1);
    header.host_status = static_cast<unsigned short>(answer.hostStatus);
    header.driver_status = static_cast<unsigned short>(answer.driverStatus);
    if (!answer.sense.empty() && header.sbp != nullptr) {
        const size_t n = copyUpTo(header.sbp, header.mx_sb_len, answer.sense);
        header.sb_len_wr = static_cast<unsigned char>(n);
        // Added with OR so that a driver status set by the answer is kept beside the sense bit.
        header.driver_status = static_cast<unsigned short>(header.driver_status | DriverSense);
    }
    return 0;
}

int SgDevice::answerBsg(sg_io_v4& header, int& error)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        bsg_.push_back(header);
    }
    ScsiExchange exchange;
    exchange.via = "bsg";
    const unsigned char* cdb = pointerOf(header.request);
    exchange.cdb.assign(cdb, cdb + header.request_len);
    exchange.timeoutMilliseconds = header.timeout;
    exchange.senseLength = header.max_response_len;
    unsigned char* out = pointerOf(header.dout_xferp);
    unsigned char* in = pointerOf(header.din_xferp);
    // This header has a buffer and a length for each direction and no direction field, so a
    // nonzero length is what marks a transfer.
    if (header.dout_xfer_len != 0 && out != nullptr)
        exchange.dataOut.assign(out, out + header.dout_xfer_len);
    exchange.dataInLength = header.din_xfer_len;
    const ScsiAnswer answer = target_->execute(exchange);
    if (answer.failErrno != 0) {
        // One field carries both statuses here: a nonzero transportStatus wins, otherwise the host
        // status is reported.
        header.transport_status = answer.transportStatus != 0 ? answer.transportStatus : answer.hostStatus;
        error = answer.failErrno;
        return -1;
    }
    header.din_resid = static_cast<int>(header.din_xfer_len);
    header.duration = tookMilliseconds(answer, header.timeout);
    if (timesOut(answer, header.timeout)) {
        // The bsg driver answers a command it gave up on as any other: the
        // ioctl returns 0, transport_status holds the host byte DID_TIME_OUT
        // and driver_status nothing.
        header.transport_status = HostTimedOut;
        return 0;
    }
    uint32_t moved = 0;
    if (in != nullptr && header.din_xfer_len != 0) {
        moved = static_cast<uint32_t>(copyUpTo(in, header.din_xfer_len, answer.dataIn));
    }
    header.din_resid = answer.residualOverride >= 0 ? answer.residualOverride
                                                    : static_cast<int>(header.din_xfer_len - moved);
    // A write is taken whole unless the target reports a residual.
    const int outResidual = answer.dataOutResidualOverride >= 0 ? answer.dataOutResidualOverride : answer.residualOverride;
    // Without its own override the write shares the read's: residualOverride 100 alone gives 100
    // both ways, while adding dataOutResidualOverride 0 makes the write report 0.
    header.dout_resid = header.dout_xfer_len != 0 && outResidual >= 0 ? outResidual : 0;
    header.device_status = answer.status;
    header.transport_status = answer.transportStatus != 0 ? answer.transportStatus : answer.hostStatus; // the host byte
    header.driver_status = answer.driverStatus;
    unsigned char* sense = pointerOf(header.response);
    if (!answer.sense.empty() && sense != nullptr) {
        const size_t n = copyUpTo(sense, header.max_response_len, answer.sense);
        header.response_len = static_cast<uint32_t>(n);
        header.driver_status |= DriverSense;
    }
    return 0;
}

std::vector<sg_io_hdr_t> SgDevice::sgHeaders() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    // The copies are shallow: pointers inside each header still name the caller's buffers, which
    // may be gone by the time a test looks.
    return sg_;
}

std::vector<sg_io_v4> SgDevice::bsgHeaders() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return bsg_;
}

} // namespace Sim
