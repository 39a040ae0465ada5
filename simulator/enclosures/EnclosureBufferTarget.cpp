/*
 * Plays an enclosure processor by sorting commands on the first CDB byte in answer(), with an
 * empty CDB or an unknown operation ending in a check condition. A WRITE BUFFER is recorded first,
 * then waits at the shared gauge, and then takes a scripted answer or is accepted. Acceptance is
 * what fills `bufferWrites`, counts a change and runs the activation hook. The SEND and RECEIVE
 * pair shares `memoryOffset_` and the chassis serial number, so a RECEIVE depends on the SEND
 * before it.
 */
#include "simulator/enclosures/EnclosureBufferTarget.h"

#include "simulator/bmic/CissStatus.h"
#include "simulator/kernel/SimBytes.h"
#include "simulator/scsi/SimScsiOperations.h"

namespace Sim {

namespace {

constexpr uint8_t MemoryPage = 0x90;
constexpr uint8_t ChassisSerialPage = 0x93;

} // namespace

// The peak is noted before the wait, so a piece that runs out of patience still counts. With
// `meetAt_` 2 the first piece sleeps until a second one enters or the patience ends; with 1 it
// does not wait. Waiting releases the mutex, which lets the others in.
void DownloadGauge::enter()
{
    std::unique_lock<std::mutex> lock(mutex_);
    ++inFlight_;
    if (inFlight_ > most_)
        most_ = inFlight_;
    changed_.notify_all();
    changed_.wait_for(lock, patience_, [this] { return inFlight_ >= meetAt_; });
}

void DownloadGauge::leave()
{
    std::lock_guard<std::mutex> lock(mutex_);
    --inFlight_;
    changed_.notify_all();
}

unsigned DownloadGauge::most() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return most_;
}

EnclosureBufferTarget::EnclosureBufferTarget() : memory(256, 0), chassisSerial(32, 0) {}

ScsiAnswer EnclosureBufferTarget::unitAttention() { return checkConditionAnswer(SenseKey::UnitAttention, 0x29, 0x00); }

ScsiAnswer EnclosureBufferTarget::taskSetFull()
{
    ScsiAnswer answer;
    answer.status = ScsiStatus::TaskSetFull;
    return answer;
}

ScsiAnswer EnclosureBufferTarget::imageRefused(uint32_t information)
{
    ScsiAnswer answer = checkConditionAnswer(SenseKey::IllegalRequest, 0x2C, 0x00);
    answer.sense[0] |= 0x80; // the INFORMATION field is valid
    // The controller carrying the command marks the refusal with its
    // command status FFh.
    answer.commandStatus = CissStatus::CheckCondition;
    putBe32(answer.sense.data(), 3, information);
    return answer;
}

// Lays the pieces out in arrival order, so a later piece overwrites an earlier one where they
// overlap, and a gap reads as zeros. Pieces of 4 bytes at offsets 0 and 8 give 12 bytes, with 4 to
// 7 zero. A piece without data is skipped, so its offset cannot stretch the image.
std::vector<uint8_t> EnclosureBufferTarget::image(uint8_t mode) const
{
    std::vector<uint8_t> bytes;
    for (const Download& download : downloads) {
        if (download.mode != mode || download.data.empty())
            continue;
        if (bytes.size() < download.offset + download.data.size())
            bytes.resize(download.offset + download.data.size(), 0);
        std::copy(download.data.begin(), download.data.end(), bytes.begin() + download.offset);
    }
    return bytes;
}

ScsiAnswer EnclosureBufferTarget::writeBuffer(const ScsiExchange& exchange)
{
    const std::vector<uint8_t>& cdb = exchange.cdb;
    Download download;
    // A shorter CDB leaves mode, buffer id, offset and length at 0, but the command is still
    // recorded with its data.
    if (cdb.size() >= 10) {
        download.mode = cdb[1];
        download.bufferId = cdb[2];
        download.offset = be24At(cdb.data(), 3);
        download.length = be24At(cdb.data(), 6);
    }
    download.data = exchange.dataOut;
    downloads.push_back(download);
    if (gauge)
        gauge->enter();
    ScsiAnswer answer;
    // A scripted answer is used up here and leaves `bufferWrites`, the change count and
    // `activations` as they were.
    if (!writeAnswers.empty()) {
        answer = writeAnswers.front();
        writeAnswers.pop_front();
    } else {
        bufferWrites.push_back(exchange.dataOut);
        tookChange();
        if (download.mode == WriteBufferMode::ActivateDeferred) {
            ++activations;
            if (onActivate)
                onActivate();
        }
    }
    // Reached on both paths, since each enter() needs its leave() or the piece would count as in
    // flight for good. The activation hook has run by now, inside the piece's time in flight.
    if (gauge)
        gauge->leave();
    return answer;
}

ScsiAnswer EnclosureBufferTarget::answer(const ScsiExchange& exchange)
{
    const std::vector<uint8_t>& cdb = exchange.cdb;
    if (cdb.empty())
        return checkConditionAnswer(SenseKey::IllegalRequest, 0x20, 0x00);
    switch (cdb[0]) {
    case ScsiOperation::TestUnitReady:
        ++readinessChecks;
        // With `notReadyFor` 2 the first two checks fail and the third succeeds; `readinessChecks`
        // then stands at 3.
        if (notReadyFor > 0) {
            --notReadyFor;
            return checkConditionAnswer(SenseKey::NotReady, 0x04, 0x01);
        }
        return ScsiAnswer();
    case ScsiOperation::WriteBuffer:
        return writeBuffer(exchange);
    case 0x0A: // SEND
        if (cdb.size() >= 6 && cdb[3] == MemoryPage && exchange.dataOut.size() >= 4 &&
            exchange.dataOut[0] == 0x90 && exchange.dataOut[1] == 0x02 && exchange.dataOut[2] == 0xAC) {
            // Kept until the next such SEND, so repeated RECEIVEs return the same four bytes.
            memoryOffset_ = exchange.dataOut[3];
            return ScsiAnswer();
        }
        if (cdb.size() >= 6 && cdb[3] == ChassisSerialPage) {
            chassisSerial.assign(exchange.dataOut.begin(), exchange.dataOut.end());
            // A longer serial number is cut to 32 bytes and a shorter one filled with zeros.
            chassisSerial.resize(32, 0);
            tookChange();
            return ScsiAnswer();
        }
        return checkConditionAnswer(SenseKey::IllegalRequest, 0x24, 0x00);
    case 0x08: { // RECEIVE
        ScsiAnswer answer;
        if (cdb.size() >= 6 && cdb[3] == MemoryPage) {
            answer.dataIn = {0x90, 0x02, 0xAC};
            // Bytes past the end of the memory read as 0: offset 254 gives bytes 254 and 255, then
            // two zeros.
            for (unsigned i = 0; i < 4; ++i)
                answer.dataIn.push_back(memoryOffset_ + i < memory.size() ? memory[memoryOffset_ + i] : 0);
            answer.dataIn.push_back(0);
            return answer;
        }
        if (cdb.size() >= 6 && cdb[3] == ChassisSerialPage) {
            answer.dataIn = chassisSerial;
            return answer;
        }
        return checkConditionAnswer(SenseKey::IllegalRequest, 0x24, 0x00);
    }
    default:
        return checkConditionAnswer(SenseKey::IllegalRequest, 0x20, 0x00);
    }
}

} // namespace Sim
