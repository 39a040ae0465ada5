#include "simulator/bmic/writeback/DriveChangesBmicController.h"

#include "simulator/bmic/BmicCdb.h"
#include "simulator/bmic/BmicOpcodes.h"
#include "simulator/kernel/SimBytes.h"

#include <algorithm>
#include <utility>

namespace Sim {

namespace {

// The drive maps of the first 128 drives that name the drives a controller
// has seen.
constexpr std::size_t DrivePresentMap = 54, BusMap = 232;
// The physical device report: an 8-byte header (the list length, big
// endian, first) and 24-byte entries whose LUN address names the drive in
// bytes 6 and 7 (its number plus 256, the top two bits of byte 7 clear).
constexpr std::size_t ReportHeader = 8, ReportEntrySize = 24;

uint16_t reportedDrive(const std::vector<uint8_t>& entry, std::size_t at)
{
    return static_cast<uint16_t>((entry[at + 6] | ((entry[at + 7] & 0x3F) << 8)) - 256);
}

// Identify Physical Device: the failure reason and the present and
// working bits.
constexpr std::size_t LastFailureReason = 102, DeviceFlags = 103;
constexpr uint8_t PresentAndWorking = 0x03, FailedByCommand = 0x04;
// Sense Logical Drive Configuration: the fault-tolerance mode and the data
// drives of the first 128.
constexpr std::size_t FaultToleranceMode = 12, DriveAssignmentMap = 98, MapBytes = 16;
// Sense Logical Drive Status: the unit status and the failed drives of the
// first 128.
constexpr std::size_t UnitStatus = 0, DriveFailureMap = 539;
constexpr uint8_t UnitOk = 0, UnitFailed = 1, UnitInterimRecovery = 3;

// How many failed data drives a fault-tolerance mode survives: none for
// RAID 0, one for mirrors and single parity, two for double parity.
unsigned tolerated(uint16_t mode)
{
    switch (mode) {
    case 2:
    case 3:
        return 1;
    case 5:
        return 2;
    default:
        return 0;
    }
}

void clearBit(std::vector<uint8_t>& block, std::size_t map, uint16_t drive)
{
    if (drive < 128 && block.size() > map + drive / 8)
        block[map + drive / 8] = static_cast<uint8_t>(block[map + drive / 8] & ~(1u << (drive % 8)));
}

} // namespace

std::set<uint16_t> DriveChangesBmicController::failedDrives() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return failed_;
}

std::map<uint16_t, DriveChangesBmicController::LogicalDriveLayout> DriveChangesBmicController::logicalDriveLayouts() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return layouts_;
}

void DriveChangesBmicController::insertUnseen(uint16_t number)
{
    std::lock_guard<std::mutex> lock(mutex_);
    unseen_.insert(number);
}

void DriveChangesBmicController::hideUnseen(const std::vector<uint8_t>& cdb, std::vector<uint8_t>& reply) const
{
    if (cdb[0] == BmicCdb::ReportPhysicalDevices) {
        // Every unseen drive is an entry of the whole list, which may have
        // been cut to the room the request gave: its length loses one entry
        // for each, and the entries the answer holds lose theirs.
        if (reply.size() < ReportHeader || unseen_.empty())
            return;
        std::vector<uint8_t> kept(reply.begin(), reply.begin() + ReportHeader);
        kept.reserve(reply.size());
        for (std::size_t at = ReportHeader; at + ReportEntrySize <= reply.size(); at += ReportEntrySize)
            if (unseen_.count(reportedDrive(reply, at)) == 0)
                kept.insert(kept.end(), reply.begin() + at, reply.begin() + at + ReportEntrySize);
        const uint32_t listed = be32At(reply.data(), 0);
        const uint32_t hidden = static_cast<uint32_t>(ReportEntrySize * unseen_.size());
        const uint32_t length = listed > hidden ? listed - hidden : 0;
        putBe32(kept.data(), 0, length);
        reply = std::move(kept);
        return;
    }
    const std::size_t map = cdb[BmicCdb::Command] == BmicOpcode::IdentifyController ? DrivePresentMap : BusMap;
    for (uint16_t drive : unseen_)
        clearBit(reply, map, drive);
}

void DriveChangesBmicController::learnLayout(uint16_t logicalDrive, const std::vector<uint8_t>& configuration)
{
    if (configuration.size() < DriveAssignmentMap + MapBytes)
        return;
    LogicalDriveLayout layout;
    layout.faultToleranceMode = le16At(configuration.data(), FaultToleranceMode);
    for (uint16_t drive = 0; drive < MapBytes * 8; ++drive)
        if ((configuration[DriveAssignmentMap + drive / 8] >> (drive % 8)) & 1)
            layout.dataDrives.push_back(drive);
    layouts_[logicalDrive] = layout;
}

void DriveChangesBmicController::showFailedMembers(uint16_t logicalDrive, std::vector<uint8_t>& status) const
{
    const auto layout = layouts_.find(logicalDrive);
    if (layout == layouts_.end() || status.size() < DriveFailureMap + MapBytes)
        return;
    unsigned failedMembers = 0;
    for (uint16_t drive : layout->second.dataDrives) {
        if (failed_.count(drive) == 0)
            continue;
        ++failedMembers;
        status[DriveFailureMap + drive / 8] |= static_cast<uint8_t>(1u << (drive % 8));
    }
    if (failedMembers == 0)
        return;
    if (failedMembers > tolerated(layout->second.faultToleranceMode))
        status[UnitStatus] = UnitFailed;
    else if (status[UnitStatus] == UnitOk)
        status[UnitStatus] = UnitInterimRecovery;
}

ScsiAnswer DriveChangesBmicController::answer(const ScsiExchange& exchange)
{
    ScsiAnswer reply = WriteBackBmicController::answer(exchange);
    const std::vector<uint8_t>& cdb = exchange.cdb;
    std::lock_guard<std::mutex> lock(mutex_);
    if (!cdb.empty() && cdb[0] == BmicCdb::ReportPhysicalDevices && bmicAccepted(reply)) {
        hideUnseen(cdb, reply.dataIn);
        return reply;
    }
    if (cdb.size() < 10 || !bmicAccepted(reply))
        return reply;
    const uint8_t opcode = cdb[BmicCdb::Command];
    if (cdb[0] == BmicCdb::Write) {
        // The drive is named in the first word of the request, least
        // significant byte first.
        if (opcode == BmicOpcode::FailPhysicalDrive && exchange.dataOut.size() >= 2)
            failed_.insert(le16At(exchange.dataOut.data(), 0));
        // A pause and the resume after it: the rescan finds every drive
        // inserted since.
        if (opcode == BmicOpcode::PauseBackgroundActivity)
            paused_ = true;
        if (opcode == BmicOpcode::ResumeBackgroundActivity && paused_) {
            paused_ = false;
            unseen_.clear();
        }
        return reply;
    }
    if (cdb[0] != BmicCdb::Read)
        return reply;
    const uint16_t logicalDrive = bmicDriveIndex(cdb);
    if (opcode == BmicOpcode::IdentifyController || opcode == BmicOpcode::SenseBusParameters)
        hideUnseen(cdb, reply.dataIn);
    if (opcode == BmicOpcode::SenseLogicalDriveConfiguration) {
        learnLayout(logicalDrive, reply.dataIn);
    } else if (opcode == BmicOpcode::SenseLogicalDriveStatus) {
        showFailedMembers(logicalDrive, reply.dataIn);
    } else if (opcode == BmicOpcode::IdentifyPhysicalDevice) {
        // The drive's index: its low byte in CDB byte 2, its high byte in byte 9.
        const uint16_t drive = bmicPhysicalDrive(cdb);
        if (failed_.count(drive) != 0 && reply.dataIn.size() > DeviceFlags) {
            reply.dataIn[DeviceFlags] = static_cast<uint8_t>(reply.dataIn[DeviceFlags] & ~PresentAndWorking);
            reply.dataIn[LastFailureReason] = FailedByCommand;
        }
    }
    return reply;
}

} // namespace Sim
