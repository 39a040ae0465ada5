// What a write-back controller's reads show of the logical drives it was
// told to change: a new label in the drive's identity, and a layout change
// as a transformation in the drive's status.
#include "simulator/bmic/BmicOpcodes.h"
#include "simulator/bmic/writeback/WriteBackBmicController.h"

#include "simulator/kernel/SimBytes.h"

#include <algorithm>
#include <initializer_list>

namespace Sim {

namespace {

constexpr std::size_t IdentityShortId = 26, IdentityLabel = 30, LabelWidth = 64;
constexpr std::size_t LabelIdentifier = 0, LabelText = 4;
constexpr std::size_t AssignedDrives = 10, BigBlocks = 16, Cylinders = 30, BlocksOnVolume = 74, BlocksPerDrive = 78;
constexpr std::size_t UnitStatus = 0, BlocksLeftToRecover = 421, BigBlocksLeftToRecover = 988;
constexpr uint8_t Expanding = 10;

// The parts of a configuration record that say how the drive is laid out:
// distribution mode, fault-tolerance mode and drives, 64-bit size, parity
// groups, cylinders, stripe, blocks of the volume and blocks per member.
struct Span {
    std::size_t at, width;
};
constexpr Span LayoutFields[] = {{6, 1}, {12, 2}, {14, 2}, {16, 8}, {29, 1}, {30, 2}, {50, 2}, {74, 4}, {78, 4}};

bool configured(const std::vector<uint8_t>& record) { return leWithin(record, AssignedDrives, 2) != 0; }

// The 64-bit size counts only where the geometry cannot hold the volume
// (its cylinders at their limit); elsewhere a host may leave it 0.
bool sizeInBigBlocks(const std::vector<uint8_t>& record) { return leWithin(record, Cylinders, 2) == 0xFFFF; }

bool sameLayout(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after)
{
    for (const Span& span : LayoutFields) {
        if (span.at == BigBlocks && !sizeInBigBlocks(before) && !sizeInBigBlocks(after))
            continue;
        if (leWithin(before, span.at, span.width) != leWithin(after, span.at, span.width))
            return false;
    }
    return true;
}

} // namespace

void WriteBackBmicController::showChanges(uint8_t opcode, uint16_t number, std::vector<uint8_t>& answer)
{
    switch (opcode) {
    case BmicOpcode::SenseLogicalDriveConfiguration:
        configurations_[number] = answer;
        break;
    case BmicOpcode::IdentifyLogicalDrive: {
        identifiers_[number] = static_cast<uint32_t>(leWithin(answer, IdentityShortId, 4));
        auto label = writtenLabels_.find(number);
        if (label != writtenLabels_.end() && answer.size() >= IdentityLabel + LabelWidth)
            std::copy(label->second.begin(), label->second.end(), answer.begin() + IdentityLabel);
        break;
    }
    case BmicOpcode::SenseLogicalDriveStatus: {
        showReenabled(number, answer);
        auto transformation = transforming_.find(number);
        if (transformation == transforming_.end() || answer.size() < BigBlocksLeftToRecover + 8)
            break;
        answer[UnitStatus] = Expanding;
        const uint64_t left = transformation->second / 2;
        putLeWithin(answer, BlocksLeftToRecover, 4, std::min<uint64_t>(left, 0xFFFFFFFFu));
        putLeWithin(answer, BigBlocksLeftToRecover, 8, left);
        break;
    }
    default:
        break;
    }
}

void WriteBackBmicController::noteConfiguration(uint16_t number, const std::vector<uint8_t>& record)
{
    if (!configured(record)) {
        configurations_.erase(number);
        writtenLabels_.erase(number);
        transforming_.erase(number);
        return;
    }
    auto before = configurations_.find(number);
    if (before != configurations_.end() && configured(before->second) && !sameLayout(before->second, record))
        transforming_[number] = leWithin(record, BlocksOnVolume, 4);
    configurations_[number] = record;
}

void WriteBackBmicController::rederiveSizes(uint16_t number, std::vector<uint8_t>& record) const
{
    auto before = configurations_.find(number);
    if (before != configurations_.end() && !sameLayout(before->second, record)) {
        putLeWithin(record, BlocksOnVolume, 4, 0);
        putLeWithin(record, BlocksPerDrive, 4, 0);
    }
}

bool WriteBackBmicController::noteLabel(uint16_t number, const std::vector<uint8_t>& label)
{
    auto identified = identifiers_.find(number);
    if (label.size() < LabelText + LabelWidth || identified == identifiers_.end() ||
        identified->second != leWithin(label, LabelIdentifier, 4))
        return false;
    writtenLabels_[number].assign(label.begin() + LabelText, label.begin() + LabelText + LabelWidth);
    return true;
}

} // namespace Sim
