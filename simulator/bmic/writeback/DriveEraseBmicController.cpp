/*
 * Keeps erase states for physical and logical drives by number and lets the host start, stop and
 * watch erases. An Erase Drive write goes through answer() to takeRequests(), which applies its
 * request words to the two maps. A progress read runs eraseState(), which first moves running
 * erases on and then writes the maps out in the same buffer layout. The counts given to setUnits()
 * decide that layout in both directions, so changing them between a read and the write built from
 * it changes where requests are looked for.
 */
#include "simulator/bmic/writeback/DriveEraseBmicController.h"

#include "simulator/bmic/BmicCdb.h"
#include "simulator/bmic/BmicOpcodes.h"
#include "simulator/kernel/SimBytes.h"

#include <algorithm>

namespace Sim {

namespace {

constexpr std::size_t FixedLength = 512;
constexpr std::size_t PhysicalOffsetField = 0, LogicalOffsetField = 4, MaxPhysicalField = 8, MaxLogicalField = 10,
                      TotalLengthField = 12, FixedLengthField = 16;
constexpr std::size_t ExtraDeviceFlags = 1222;
constexpr uint8_t ControllerHoldsEraseState = 0x10;
constexpr uint8_t Erasing = 2, Completed = 3, Aborted = 5;

uint16_t wordOf(const DriveEraseBmicController::Erase& erase)
{
    // Progress fills bits 8-14, which hold up to 127, so 100 fits. Progress 50 with method 0x08
    // and state 2 gives 0x3200 | 0x08 | 0x02 = 0x320A.
    return static_cast<uint16_t>((erase.progress & 0x7F) << 8 | (erase.method & 0xF8) | (erase.state & 0x07));
}

// A request word applied to a drive's erase state: a start begins it, a
// stop aborts a running erase or takes an ended one away.
void apply(std::map<uint16_t, DriveEraseBmicController::Erase>& erases, uint16_t drive, uint16_t word)
{
    const unsigned request = word & 0x07;
    // A start replaces the entry the drive has, running or ended, so its progress begins again at
    // 0.
    if (request == 1) {
        DriveEraseBmicController::Erase erase;
        erase.state = Erasing;
        erase.method = static_cast<uint8_t>(word & 0xF8);
        erases[drive] = erase;
        return;
    }
    if (request != 2)
        return;
    auto found = erases.find(drive);
    if (found == erases.end())
        return;
    // An aborted erase keeps its entry, so later reads still report it with the progress it had
    // reached; a second stop removes the entry.
    if (found->second.state == 1 || found->second.state == Erasing)
        found->second.state = Aborted;
    else
        erases.erase(found);
}

} // namespace

DriveEraseBmicController::DriveEraseBmicController()
{
    onRead(BmicOpcode::SenseDriveEraseProgress, [this](const Request&) { return eraseState(); });
}

void DriveEraseBmicController::setUnits(uint16_t physicalUnits, uint16_t logicalUnits)
{
    std::lock_guard<std::mutex> lock(eraseMutex_);
    physicalUnits_ = physicalUnits;
    logicalUnits_ = logicalUnits;
}

void DriveEraseBmicController::setEraseStep(unsigned percent)
{
    std::lock_guard<std::mutex> lock(eraseMutex_);
    step_ = percent;
}

std::map<uint16_t, DriveEraseBmicController::Erase> DriveEraseBmicController::physicalErases() const
{
    std::lock_guard<std::mutex> lock(eraseMutex_);
    return physical_;
}

// Stores the state as given, which allows states 1 and 4 that requests do not produce here.
// Progress reads advance state 2 alone, so a queued erase stays queued.
void DriveEraseBmicController::setPhysicalErase(uint16_t drive, Erase erase)
{
    std::lock_guard<std::mutex> lock(eraseMutex_);
    physical_[drive] = erase;
}

std::vector<uint8_t> DriveEraseBmicController::eraseState()
{
    std::lock_guard<std::mutex> lock(eraseMutex_);
    // An array is left out, with offset 0, unless its count exceeds the threshold. With 200
    // physical and 64 logical units the buffer has 512 + 2 * 264 = 1040 bytes, physical words at
    // 512 and logical words at 912.
    const std::size_t physicalWords = physicalUnits_ > 128 ? physicalUnits_ : 0;
    const std::size_t logicalWords = logicalUnits_ > 32 ? logicalUnits_ : 0;
    std::vector<uint8_t> buffer(FixedLength + 2 * (physicalWords + logicalWords), 0);
    const std::size_t physicalAt = physicalWords != 0 ? FixedLength : 0;
    const std::size_t logicalAt = logicalWords != 0 ? FixedLength + 2 * physicalWords : 0;
    putLe32(buffer.data(), PhysicalOffsetField, static_cast<uint32_t>(physicalAt));
    putLe32(buffer.data(), LogicalOffsetField, static_cast<uint32_t>(logicalAt));
    putLe16(buffer.data(), MaxPhysicalField, physicalUnits_);
    putLe16(buffer.data(), MaxLogicalField, logicalUnits_);
    putLe32(buffer.data(), TotalLengthField, static_cast<uint32_t>(buffer.size()));
    putLe32(buffer.data(), FixedLengthField, FixedLength);
    // Moving on comes before reporting, so the read that reaches 100 already says completed. A
    // step of 30 reports 30, 60, 90 and then 100.
    for (auto* erases : {&physical_, &logical_})
        for (auto& entry : *erases)
            if (entry.second.state == Erasing) {
                entry.second.progress = static_cast<uint8_t>(std::min(100u, entry.second.progress + step_));
                if (entry.second.progress == 100)
                    entry.second.state = Completed;
            }
    // With no array the word count is 0 and no entry passes the test; otherwise its word would
    // land in the fixed part at offset 0.
    for (const auto& entry : physical_)
        if (entry.first < physicalWords)
            putLe16(buffer.data(), physicalAt + 2u * entry.first, wordOf(entry.second));
    for (const auto& entry : logical_)
        if (entry.first < logicalWords)
            putLe16(buffer.data(), logicalAt + 2u * entry.first, wordOf(entry.second));
    return buffer;
}

void DriveEraseBmicController::takeRequests(const std::vector<uint8_t>& buffer)
{
    std::lock_guard<std::mutex> lock(eraseMutex_);
    if (buffer.size() < FixedLength)
        return;
    const struct {
        std::size_t field;
        std::size_t words;
        std::map<uint16_t, Erase>* erases;
    } arrays[] = {{PhysicalOffsetField, physicalUnits_ > 128 ? physicalUnits_ : 0u, &physical_},
                  {LogicalOffsetField, logicalUnits_ > 32 ? logicalUnits_ : 0u, &logical_}};
    for (const auto& array : arrays) {
        const std::size_t at = le32At(buffer.data(), array.field);
        // The offset comes from the host, so it is compared with the size first; the subtraction
        // after it then cannot wrap. An array that does not fit whole is skipped without touching
        // the other one.
        if (array.words == 0 || at > buffer.size() || buffer.size() - at < 2 * array.words)
            continue;
        for (std::size_t n = 0; n < array.words; ++n) {
            const uint16_t word = le16At(buffer.data(), at + 2 * n);
            if (word != 0)
                apply(*array.erases, static_cast<uint16_t>(n), word);
        }
    }
}

ScsiAnswer DriveEraseBmicController::answer(const ScsiExchange& exchange)
{
    ScsiAnswer reply = MonitoringBmicController::answer(exchange);
    const std::vector<uint8_t>& cdb = exchange.cdb;
    if (cdb.size() < 10 || !bmicAccepted(reply))
        return reply;
    const uint8_t opcode = cdb[BmicCdb::Command];
    if (cdb[0] == BmicCdb::Write && opcode == BmicOpcode::EraseDrive) {
        // takeRequests() locks eraseMutex_ itself and the mutex is not recursive, so this branch
        // must not hold it.
        takeRequests(exchange.dataOut);
    } else if (cdb[0] == BmicCdb::Read && opcode == BmicOpcode::IdentifyPhysicalDevice && reply.dataIn.size() > ExtraDeviceFlags) {
        const uint16_t drive = bmicPhysicalDrive(cdb);
        std::lock_guard<std::mutex> lock(eraseMutex_);
        // An entry in any state sets the flag, completed and aborted ones too, until a stop
        // removes it.
        if (physical_.count(drive) != 0)
            reply.dataIn[ExtraDeviceFlags] |= ControllerHoldsEraseState;
    }
    return reply;
}

} // namespace Sim
