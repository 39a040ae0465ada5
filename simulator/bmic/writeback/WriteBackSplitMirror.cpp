// The write-back controller's answer to Join/Split Logical Drive (5Eh),
// which carries the whole configuration record of the drive it names, its
// break-up flags (byte 56) saying what to do:
//
// - split (1): the drive keeps the data drives the record maps and takes
//   the record as its configuration; the drives it gives up form a new
//   logical drive, numbered at byte 232, configured as the drive was before
//   with those drives and no fault tolerance, hidden (bit 1 of byte 73)
//   when the record asks for it, signed with the
//   signature the record gives for the other half (byte 58) and naming
//   the drive's own signature as its other half's;
// - join (2, re-mirror): the drive takes the record, the union of both
//   halves, as its configuration, and the other half named at byte 232 is
//   no longer configured;
// - rollback (0Eh), sent for the half split off with the kept half named
//   at byte 232: the mirror comes back as it was before the split, under
//   the kept half's number with its configuration of then (its dedicated
//   spares included) and its label, and the half split off is no longer
//   configured. A rollback for halves this controller did not split is
//   carried out as a join.
//
// Break-up flags are not kept in the configurations the controller answers.
// The controller keeps its drive maps in place (128 physical units): a
// record that places them elsewhere is refused, as are a split that keeps
// or gives up no drive or names a configured drive as the new one, and a
// join with a half that is not configured.
#include "simulator/bmic/BmicOpcodes.h"
#include "simulator/bmic/writeback/WriteBackBmicController.h"

#include "simulator/kernel/SimBytes.h"

namespace Sim {

namespace {

constexpr std::size_t Signature = 0, AssignedDrives = 10, FaultTolerance = 12, DrivesForFaultTolerance = 14;
constexpr std::size_t LegacyDriveMap = 46, LegacySpareMap = 52, BreakUpFlags = 56, OtherSignature = 58;
constexpr std::size_t BiosDisable = 73, BigDriveMap = 98, BigSpareMap = 114, MapBytes = 16;
constexpr std::size_t OtherNumber = 232, ExtendedDriveMap = 250, ExtendedSpareMap = 252, RecordBytes = 256;
constexpr uint8_t Split = 0x01, Join = 0x02, Rollback = 0x0E;
constexpr uint8_t Hidden = 0x02;

bool inPlaceMaps(const std::vector<uint8_t>& record)
{
    return record.size() >= RecordBytes && le16At(record.data(), ExtendedDriveMap) == 0 &&
           le16At(record.data(), ExtendedSpareMap) == 0;
}

unsigned count(const std::vector<uint8_t>& record)
{
    unsigned drives = 0;
    for (std::size_t i = 0; i < MapBytes; ++i)
        for (uint8_t byte = record[BigDriveMap + i]; byte != 0; byte &= static_cast<uint8_t>(byte - 1))
            ++drives;
    return drives;
}

// Mirror copies take half the drives of a mirrored layout, none otherwise.
void setDrivesForFaultTolerance(std::vector<uint8_t>& record)
{
    const uint32_t mode = leAt(record.data(), FaultTolerance, 2);
    if (mode == 0)
        putLe(record.data(), DrivesForFaultTolerance, 2, 0);
    else if (mode == 2)
        putLe(record.data(), DrivesForFaultTolerance, 2, leAt(record.data(), AssignedDrives, 2) / 2);
}

} // namespace

void WriteBackBmicController::unconfigure(uint16_t number)
{
    removeBlock(BmicOpcode::SenseLogicalDriveConfiguration, 0, number);
    forgetMachineAnswers(number);
    configurations_.erase(number);
    writtenLabels_.erase(number);
    transforming_.erase(number);
    madeLabels_.erase(number);
    beforeSplit_.erase(number);
    configured_[number] = false;
    --configuredChange_;
}

bool WriteBackBmicController::joinOrSplit(uint16_t number, const std::vector<uint8_t>& record)
{
    if (!inPlaceMaps(record))
        return false;
    const uint8_t action = record[BreakUpFlags];
    const auto other = static_cast<uint16_t>(leAt(record.data(), OtherNumber, 2));
    auto source = configured_.find(number);
    auto half = configured_.find(other);
    const bool sourceConfigured = source != configured_.end() && source->second;
    const bool otherConfigured = half != configured_.end() && half->second;
    if (!sourceConfigured || other == number)
        return false;

    std::vector<uint8_t> kept = record;
    kept[BreakUpFlags] = 0;
    if (action == Split) {
        auto before = configurations_.find(number);
        if (otherConfigured || before == configurations_.end() || before->second.size() < RecordBytes)
            return false;
        std::vector<uint8_t> given = before->second;
        bool keeps = false, gives = false;
        for (std::size_t i = 0; i < MapBytes; ++i) {
            const uint8_t mine = record[BigDriveMap + i];
            const uint8_t rest = static_cast<uint8_t>(before->second[BigDriveMap + i] & ~mine);
            keeps = keeps || mine != 0;
            gives = gives || rest != 0;
            given[BigDriveMap + i] = rest;
            given[BigSpareMap + i] = 0;
        }
        if (!keeps || !gives)
            return false;
        // The hidden flag is meant for the new half.
        kept[BiosDisable] = static_cast<uint8_t>((kept[BiosDisable] & ~Hidden) | (before->second[BiosDisable] & Hidden));
        setDrivesForFaultTolerance(kept);
        putLe(given.data(), AssignedDrives, 2, count(given));
        // One drive of each mirror group: no fault tolerance left.
        putLe(given.data(), FaultTolerance, 2, 0);
        setDrivesForFaultTolerance(given);
        putLe(given.data(), LegacyDriveMap, 4, 0);
        putLe(given.data(), LegacySpareMap, 4, 0);
        putLe(given.data(), Signature, 4, leAt(record.data(), OtherSignature, 4));
        putLe(given.data(), OtherSignature, 4, leAt(before->second.data(), Signature, 4));
        given[BiosDisable] = static_cast<uint8_t>((given[BiosDisable] & ~Hidden) | (record[BiosDisable] & Hidden));
        given[BreakUpFlags] = 0;
        putLe(given.data(), OtherNumber, 2, number);
        setBlock(BmicOpcode::SenseLogicalDriveConfiguration, 0, other, given);
        beforeSplit_[number] = before->second;
        configurations_[other] = given;
        configured_[other] = true;
        ++configuredChange_;
        madeLabels_.emplace(other, std::vector<uint8_t>());
    } else if (action == Join || action == Rollback) {
        if (!otherConfigured)
            return false;
        const auto mirror = beforeSplit_.find(other);
        if (action == Rollback && mirror != beforeSplit_.end()) {
            unconfigure(number);
            setBlock(BmicOpcode::SenseLogicalDriveConfiguration, 0, other, mirror->second);
            configurations_[other] = mirror->second;
            beforeSplit_.erase(mirror);
            return true;
        }
        setDrivesForFaultTolerance(kept);
        unconfigure(other);
        beforeSplit_.erase(number);
    } else {
        return false;
    }
    setBlock(BmicOpcode::SenseLogicalDriveConfiguration, 0, number, kept);
    configurations_[number] = kept;
    return true;
}

} // namespace Sim
