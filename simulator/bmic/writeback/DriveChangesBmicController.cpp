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
// Sense Logical Drive Configuration: the fault-tolerance mode, the parity
// groups, and the data drives of the first 128.
constexpr std::size_t FaultToleranceMode = 12, ParityGroups = 29, BlocksPerDrive = 78, DriveAssignmentMap = 98,
                      SpareAssignmentMap = 114, MapBytes = 16;
// Sense Logical Drive Status: the unit status and the failed drives of the
// first 128.
constexpr std::size_t UnitStatus = 0, DriveFailureMap = 539;
constexpr uint8_t UnitOk = 0, UnitFailed = 1, UnitInterimRecovery = 3, UnitRecovering = 5;
// Its rebuild: the blocks left to rebuild (32-bit, and 64-bit beside), the
// drive being rebuilt (a byte, FFh for none, and a word) and the map of
// drives replacing a failed one.
constexpr std::size_t BlocksLeftToRecover = 421, BigBlocksLeftToRecover = 988, DriveRebuilding = 987,
                      ExtendedDriveRebuilding = 1002, ReplacementDriveMap = 811;
// A rebuild moves on a fiftieth of the member's blocks with each status
// read: the program reads a logical drive's status several times in one
// run, so that a run that reads it sees it some 15 % further on.
constexpr uint64_t RebuildSteps = 50;

// How many failed data drives of one group a fault-tolerance mode
// survives: none for RAID 0, one for mirrors and single parity, two for
// double parity.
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

void setBit(std::vector<uint8_t>& block, std::size_t map, uint16_t drive)
{
    if (drive < 128 && block.size() > map + drive / 8)
        block[map + drive / 8] = static_cast<uint8_t>(block[map + drive / 8] | (1u << (drive % 8)));
}

std::vector<uint16_t> drivesOf(const std::vector<uint8_t>& block, std::size_t map)
{
    std::vector<uint16_t> drives;
    for (uint16_t drive = 0; drive < MapBytes * 8; ++drive)
        if ((block[map + drive / 8] >> (drive % 8)) & 1)
            drives.push_back(drive);
    return drives;
}

bool holds(const std::vector<uint16_t>& drives, uint16_t drive)
{
    return std::find(drives.begin(), drives.end(), drive) != drives.end();
}

} // namespace

bool DriveChangesBmicController::keepsItsData(const LogicalDriveLayout& layout, const std::set<uint16_t>& failed)
{
    const std::vector<uint16_t>& drives = layout.dataDrives;
    const std::size_t n = drives.size();
    // The drives that hold one copy of the data, or one parity group: a
    // mirror's pairs, the first half of its drives mirrored by the second;
    // a parity drive's groups of drives one after the other; else the
    // drive's drives together.
    std::size_t groups = 1;
    if (layout.faultToleranceMode == 2 && n >= 2 && n % 2 == 0)
        groups = n / 2;
    else if (layout.parityGroups > 1 && n % layout.parityGroups == 0)
        groups = layout.parityGroups;
    for (std::size_t group = 0; group < groups; ++group) {
        unsigned lost = 0;
        for (std::size_t at = 0; at < n; ++at) {
            const bool inGroup = layout.faultToleranceMode == 2 && groups > 1 ? at % groups == group
                                                                               : at / (n / groups) == group;
            lost += inGroup && failed.count(drives[at]) != 0 ? 1 : 0;
        }
        if (lost > tolerated(layout.faultToleranceMode))
            return false;
    }
    return true;
}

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
    if (configuration.size() < SpareAssignmentMap + MapBytes)
        return;
    LogicalDriveLayout layout;
    layout.faultToleranceMode = le16At(configuration.data(), FaultToleranceMode);
    layout.parityGroups = configuration[ParityGroups];
    layout.blocksPerDrive = le32At(configuration.data(), BlocksPerDrive);
    layout.dataDrives = drivesOf(configuration, DriveAssignmentMap);
    layout.spareDrives = drivesOf(configuration, SpareAssignmentMap);
    // The spares that took over its failed drives stand in their places,
    // the pairs and groups they make kept; no spare that took over a drive
    // is a spare any more.
    for (const auto& drive : replaced_)
        for (const auto& replacement : drive.second)
            layout.spareDrives.erase(
                std::remove(layout.spareDrives.begin(), layout.spareDrives.end(), replacement.second),
                layout.spareDrives.end());
    const auto replaced = replaced_.find(logicalDrive);
    if (replaced != replaced_.end())
        for (const auto& replacement : replaced->second)
            std::replace(layout.dataDrives.begin(), layout.dataDrives.end(), replacement.first, replacement.second);
    layouts_[logicalDrive] = layout;
}

void DriveChangesBmicController::releaseSpares(const std::vector<uint16_t>& spares)
{
    for (uint16_t spare : spares) {
        bool used = false;
        for (const auto& other : rebuilds_)
            used = used || other.second.spare == spare;
        for (const auto& other : replaced_)
            for (const auto& replacement : other.second)
                used = used || replacement.second == spare;
        if (!used)
            takenSpares_.erase(spare);
    }
}

void DriveChangesBmicController::endRebuild(std::map<uint16_t, Rebuild>::iterator rebuild)
{
    const uint16_t spare = rebuild->second.spare;
    rebuilds_.erase(rebuild);
    releaseSpares({spare});
}

void DriveChangesBmicController::noteWrittenConfiguration(uint16_t logicalDrive, const std::vector<uint8_t>& record)
{
    // The record written names the drive's members itself (a drive deleted
    // has none): the spares that took over members of the drive this
    // number named are no longer laid over it.
    const auto replaced = replaced_.find(logicalDrive);
    if (replaced != replaced_.end()) {
        std::vector<uint16_t> spares;
        for (const auto& replacement : replaced->second)
            spares.push_back(replacement.second);
        replaced_.erase(replaced);
        releaseSpares(spares);
    }
    const auto rebuild = rebuilds_.find(logicalDrive);
    if (rebuild == rebuilds_.end() || record.size() < SpareAssignmentMap + MapBytes)
        return;
    const std::vector<uint16_t> data = drivesOf(record, DriveAssignmentMap);
    const std::vector<uint16_t> spares = drivesOf(record, SpareAssignmentMap);
    if (holds(data, rebuild->second.failed) && holds(spares, rebuild->second.spare))
        return;
    endRebuild(rebuild);
}

void DriveChangesBmicController::startRebuilds(uint16_t drive)
{
    // A spare that fails while it rebuilds ends its rebuilds; another spare
    // may take over the drive they rebuilt.
    std::vector<uint16_t> rebuiltAgain;
    for (auto rebuild = rebuilds_.begin(); rebuild != rebuilds_.end();)
        if (rebuild->second.spare == drive) {
            rebuiltAgain.push_back(rebuild->second.failed);
            rebuild = rebuilds_.erase(rebuild);
        } else {
            ++rebuild;
        }
    for (uint16_t failed : rebuiltAgain)
        startRebuilds(failed);
    std::vector<uint16_t> taken;
    for (const auto& entry : layouts_) {
        const LogicalDriveLayout& layout = entry.second;
        if (!holds(layout.dataDrives, drive))
            continue;
        // The drive being rebuilt is a failed data drive until its rebuild
        // ends: a drive that cannot keep its data with this one gone as
        // well has lost it, and its rebuild ends unfinished.
        const auto running = rebuilds_.find(entry.first);
        if (!keepsItsData(layout, failed_)) {
            if (running != rebuilds_.end())
                endRebuild(running);
            continue;
        }
        if (running != rebuilds_.end())
            continue;
        // A spare already taking over the drive for another logical drive
        // of its array, else the first that works.
        std::vector<uint16_t> order;
        for (uint16_t spare : taken)
            if (holds(layout.spareDrives, spare))
                order.push_back(spare);
        order.insert(order.end(), layout.spareDrives.begin(), layout.spareDrives.end());
        for (uint16_t spare : order) {
            if (failed_.count(spare) != 0 || takenSpares_.count(spare) != 0 || holds(layout.dataDrives, spare))
                continue;
            Rebuild rebuild;
            rebuild.failed = drive;
            rebuild.spare = spare;
            rebuild.left = layout.blocksPerDrive;
            rebuilds_[entry.first] = rebuild;
            if (!holds(taken, spare))
                taken.push_back(spare);
            break;
        }
    }
    takenSpares_.insert(taken.begin(), taken.end());
}

void DriveChangesBmicController::showRebuild(uint16_t logicalDrive, std::vector<uint8_t>& status)
{
    const auto found = rebuilds_.find(logicalDrive);
    const auto layout = layouts_.find(logicalDrive);
    if (found == rebuilds_.end() || layout == layouts_.end() || status.size() < ExtendedDriveRebuilding + 2)
        return;
    Rebuild& rebuild = found->second;
    const uint64_t step = std::max<uint64_t>(1, (layout->second.blocksPerDrive + RebuildSteps - 1) / RebuildSteps);
    rebuild.left = rebuild.left > step ? rebuild.left - step : 0;
    tookChange();
    if (rebuild.left == 0) {
        // The spare is the logical drive's data drive in the failed one's
        // place; the drive reads OK.
        replaced_[logicalDrive][rebuild.failed] = rebuild.spare;
        LogicalDriveLayout& members = layout->second;
        std::replace(members.dataDrives.begin(), members.dataDrives.end(), rebuild.failed, rebuild.spare);
        members.spareDrives.erase(std::remove(members.spareDrives.begin(), members.spareDrives.end(), rebuild.spare),
                                  members.spareDrives.end());
        rebuilds_.erase(found);
        for (const auto& replacement : replaced_[logicalDrive])
            clearBit(status, DriveFailureMap, replacement.first);
        bool failing = false;
        for (uint16_t member : members.dataDrives)
            failing = failing || failed_.count(member) != 0;
        if (!failing)
            status[UnitStatus] = UnitOk;
        return;
    }
    status[UnitStatus] = UnitRecovering;
    status[DriveRebuilding] = rebuild.spare < 0xFF ? static_cast<uint8_t>(rebuild.spare) : 0xFF;
    putLe16(status.data(), ExtendedDriveRebuilding, rebuild.spare);
    putLe32(status.data(), BlocksLeftToRecover, static_cast<uint32_t>(rebuild.left));
    putLe32(status.data(), BigBlocksLeftToRecover, static_cast<uint32_t>(rebuild.left));
    putLe32(status.data(), BigBlocksLeftToRecover + 4, static_cast<uint32_t>(rebuild.left >> 32));
    setBit(status, ReplacementDriveMap, rebuild.spare);
}

void DriveChangesBmicController::showReplacements(uint16_t logicalDrive, std::vector<uint8_t>& configuration) const
{
    if (configuration.size() < SpareAssignmentMap + MapBytes)
        return;
    for (const auto& drive : replaced_)
        for (const auto& replacement : drive.second)
            clearBit(configuration, SpareAssignmentMap, replacement.second);
    const auto replaced = replaced_.find(logicalDrive);
    if (replaced == replaced_.end())
        return;
    for (const auto& replacement : replaced->second) {
        clearBit(configuration, DriveAssignmentMap, replacement.first);
        setBit(configuration, DriveAssignmentMap, replacement.second);
    }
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
    if (!keepsItsData(layout->second, failed_))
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
        if (opcode == BmicOpcode::FailPhysicalDrive && exchange.dataOut.size() >= 2) {
            const uint16_t drive = le16At(exchange.dataOut.data(), 0);
            failed_.insert(drive);
            startRebuilds(drive);
        }
        if (opcode == BmicOpcode::SetLogicalDriveConfiguration || opcode == BmicOpcode::ChangeLogicalDriveConfiguration)
            noteWrittenConfiguration(bmicDriveIndex(cdb), exchange.dataOut);
        // A configuration cleared whole ends every rebuild, and no spare
        // that took over is laid over a drive made later.
        if (opcode == BmicOpcode::ClearControllerConfiguration) {
            rebuilds_.clear();
            replaced_.clear();
            takenSpares_.clear();
        }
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
        showReplacements(logicalDrive, reply.dataIn);
    } else if (opcode == BmicOpcode::SenseLogicalDriveStatus) {
        showFailedMembers(logicalDrive, reply.dataIn);
        showRebuild(logicalDrive, reply.dataIn);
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
