/*
 * Adds power modes and performance monitoring to the answers of the base controller. The two read
 * handlers build their data from the stored state, and answer() then works on the reply: it marks
 * Identify Controller, turns commands that do not fit the current state into refusals, and carries
 * out accepted writes. Monitoring has to be started before a sample is given. The counters grow
 * after a sample has been built, so each sample shows the traffic up to the previous full one.
 */
#include "simulator/bmic/writeback/MonitoringBmicController.h"

#include "simulator/bmic/BmicCdb.h"
#include "simulator/bmic/BmicOpcodes.h"
#include "simulator/bmic/CissStatus.h"
#include "simulator/kernel/SimBytes.h"

#include <algorithm>

namespace Sim {

namespace {

// Identify Controller: the task flags word (monitoring running: bit 10,
// bit 2 of its second byte), feature byte 10 (the power modes) and the
// numbers of logical and physical units.
constexpr std::size_t TaskFlagsHigh = 103, PowerModeFeatures = 118 + 10;
constexpr uint8_t MonitoringRunning = 0x04;
constexpr std::size_t MaxLogicalUnits = 0x98, MaxPhysicalUnits = 0x9C;

// The sample of structure version 110.
constexpr uint32_t Version = 110, FixedLength = 104, VolumeRecord = 320, PhysicalRecord = 52;
constexpr uint32_t SampleIntervalSeconds = 60;
constexpr uint32_t ResetCounters = 0x100;
namespace Fixed {
constexpr std::size_t Interval = 0, StructureVersion = 4, VolumeMask = 8, CommandListCount = 16,
                      LogicalRequestCount = 28, TotalLength = 72, MaxLogical = 76, MaxPhysical = 78,
                      VolumeOffset = 80, PhysicalOffset = 84, FixedFieldsLength = 88, VolumeSize = 100,
                      PhysicalSize = 102;
}
namespace Volume {
// The two size fields are the third four-byte counters counted from bytes 96 and 144, so they lie
// at bytes 104 and 152 of the record.
constexpr std::size_t Writes = 0, Reads = 4, AvgQueueDepth = 8, CacheHits = 12, CacheMisses = 16, SectorsRead = 24,
                      SectorsWritten = 28, ReadsBySize5To8 = 96 + 4 * 2, WritesBySize5To8 = 144 + 4 * 2,
                      ReadsInZone0 = 192, WritesInZone0 = 256;
}
namespace Physical {
constexpr std::size_t Reads = 0, Writes = 4, MaxQueueDepth = 8;
}

// Power mode numbers and the feature bit that offers each.
uint8_t offeringBit(uint32_t mode)
{
    // The mode number is not the bit itself. A mode without a case here, such as 0 or 3, gets no
    // bit and is refused whatever is offered. With 0x05 offered, modes 2 and 4 can be set and mode
    // 1 cannot.
    switch (mode) {
    case 1:
        return 0x02;
    case 2:
        return 0x04;
    case 4:
        return 0x01;
    default:
        return 0;
    }
}

// Turns a reply the base controller accepted into a check condition. The data has to go too, since
// a read handler may already have filled it in.
void refuse(ScsiAnswer& reply, uint8_t asc)
{
    reply.status = ScsiStatus::CheckCondition;
    reply.sense = fixedSense(SenseKey::IllegalRequest, asc, 0);
    reply.commandStatus = CissStatus::TargetStatus;
    reply.dataIn.clear();
}

} // namespace

MonitoringBmicController::MonitoringBmicController()
{
    onRead(BmicOpcode::PowerMode, [this](const Request&) { return powerModeAnswer(); });
    onRead(BmicOpcode::SampleMonitoring, [this](const Request&) { return sample(); });
}

// Replaces the offered set but leaves the current mode alone, so a mode set earlier stays in force
// even if it is no longer offered.
void MonitoringBmicController::offerPowerModes(uint8_t bits)
{
    std::lock_guard<std::mutex> lock(mutex_);
    powerModes_ = bits;
}

uint32_t MonitoringBmicController::powerMode() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return powerMode_;
}

bool MonitoringBmicController::monitoring() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return monitoring_;
}

// Both fields carry the same value because an accepted mode write takes effect at once, with no
// pending mode to tell apart.
std::vector<uint8_t> MonitoringBmicController::powerModeAnswer() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<uint8_t> answer(12, 0);
    putLeWithin(answer, 0, 4, powerMode_); // operational
    putLeWithin(answer, 4, 4, powerMode_); // configured
    return answer;
}

std::vector<uint8_t> MonitoringBmicController::sample() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    // The records are laid out for the unit limits, not for the drives that exist, so a drive's
    // number alone gives its place. With 32 logical and 128 physical units the physical records
    // start at 104 + 32 * 320 = 10344 and the total is 10344 + 128 * 52 = 17000 bytes.
    const uint32_t physicalOffset = FixedLength + uint32_t(maxLogicalUnits_) * VolumeRecord;
    const uint32_t total = physicalOffset + uint32_t(maxPhysicalUnits_) * PhysicalRecord;
    std::vector<uint8_t> bytes(total, 0);
    putLeWithin(bytes, Fixed::Interval, 4, SampleIntervalSeconds);
    putLeWithin(bytes, Fixed::StructureVersion, 4, Version);
    putLeWithin(bytes, Fixed::TotalLength, 4, total);
    putLeWithin(bytes, Fixed::MaxLogical, 2, maxLogicalUnits_);
    putLeWithin(bytes, Fixed::MaxPhysical, 2, maxPhysicalUnits_);
    putLeWithin(bytes, Fixed::VolumeOffset, 4, FixedLength);
    putLeWithin(bytes, Fixed::PhysicalOffset, 4, physicalOffset);
    putLeWithin(bytes, Fixed::FixedFieldsLength, 4, FixedLength);
    putLeWithin(bytes, Fixed::VolumeSize, 2, VolumeRecord);
    putLeWithin(bytes, Fixed::PhysicalSize, 2, PhysicalRecord);
    uint32_t mask = 0, requests = 0;
    for (const auto& volume : volumes_) {
        // A volume at or past the limit has no record; writing it would run into the physical
        // records. It is left out of the request totals as well.
        if (volume.first >= maxLogicalUnits_)
            continue;
        // The mask has 32 bits, and shifting by 32 or more is undefined. Volumes from 32 up still
        // get their record, only no mask bit.
        if (volume.first < 32)
            mask |= 1u << volume.first;
        const VolumeCounts& counts = volume.second;
        requests += counts.reads + counts.writes;
        const std::size_t base = FixedLength + std::size_t(volume.first) * VolumeRecord;
        putLeWithin(bytes, base + Volume::Writes, 4, counts.writes);
        putLeWithin(bytes, base + Volume::Reads, 4, counts.reads);
        putLeWithin(bytes, base + Volume::AvgQueueDepth, 4, counts.reads + counts.writes != 0 ? 2 : 0);
        // Misses are what remains after the halving, so both always add up to the reads: 7 reads
        // give 3 hits and 4 misses.
        putLeWithin(bytes, base + Volume::CacheHits, 4, counts.reads / 2);
        putLeWithin(bytes, base + Volume::CacheMisses, 4, counts.reads - counts.reads / 2);
        putLeWithin(bytes, base + Volume::SectorsRead, 4, counts.reads * SectorsPerRequest);
        putLeWithin(bytes, base + Volume::SectorsWritten, 4, counts.writes * SectorsPerRequest);
        // All requests are put in one size class and one zone, which keeps those counters in
        // agreement with the volume's totals.
        putLeWithin(bytes, base + Volume::ReadsBySize5To8, 4, counts.reads);
        putLeWithin(bytes, base + Volume::WritesBySize5To8, 4, counts.writes);
        putLeWithin(bytes, base + Volume::ReadsInZone0, 4, counts.reads);
        putLeWithin(bytes, base + Volume::WritesInZone0, 4, counts.writes);
    }
    putLeWithin(bytes, Fixed::VolumeMask, 4, mask);
    putLeWithin(bytes, Fixed::CommandListCount, 4, requests);
    putLeWithin(bytes, Fixed::LogicalRequestCount, 4, requests);
    for (const auto& drive : drives_) {
        if (drive.first >= maxPhysicalUnits_)
            continue;
        const std::size_t base = physicalOffset + std::size_t(drive.first) * PhysicalRecord;
        putLeWithin(bytes, base + Physical::Reads, 4, drive.second.reads);
        putLeWithin(bytes, base + Physical::Writes, 4, drive.second.writes);
        putLeWithin(bytes, base + Physical::MaxQueueDepth, 4, drive.second.reads + drive.second.writes != 0 ? 1 : 0);
    }
    return bytes;
}

void MonitoringBmicController::serveOneInterval()
{
    // Called with the controller's lock held; the layouts have their own.
    for (const auto& entry : logicalDriveLayouts()) {
        // The counts add up over intervals, and the first use of a number creates its entry. A
        // drive that is a member of several logical drives collects the shares of each.
        VolumeCounts& volume = volumes_[entry.first];
        volume.reads += ReadsPerInterval;
        volume.writes += WritesPerInterval;
        const std::vector<uint16_t>& members = entry.second.dataDrives;
        const uint32_t count = static_cast<uint32_t>(members.size());
        // With no members the body does not run, so the divisions by count never see 0.
        for (std::size_t k = 0; k < members.size(); ++k) {
            DriveCounts& drive = drives_[members[k]];
            // The first members take the remainder, so the shares add up to the whole: 10 reads
            // over 3 members would be 4, 3 and 3.
            const uint32_t extraRead = k < ReadsPerInterval % count ? 1 : 0;
            drive.reads += ReadsPerInterval / count + extraRead;
            // Only mode 0 splits the writes in the same way; in the other modes each member is
            // charged with the full number.
            const bool striped = entry.second.faultToleranceMode == 0;
            const uint32_t extraWrite = striped && k < WritesPerInterval % count ? 1 : 0;
            drive.writes += striped ? WritesPerInterval / count + extraWrite : WritesPerInterval;
        }
    }
}

ScsiAnswer MonitoringBmicController::answer(const ScsiExchange& exchange)
{
    // The base answer comes before the lock because the read handlers take mutex_ themselves, and
    // it is not recursive.
    ScsiAnswer reply = DriveChangesBmicController::answer(exchange);
    const std::vector<uint8_t>& cdb = exchange.cdb;
    if (cdb.size() < 10 || !bmicAccepted(reply))
        return reply;
    const uint8_t opcode = cdb[BmicCdb::Command];
    std::lock_guard<std::mutex> lock(mutex_);
    if (cdb[0] == BmicCdb::Read && opcode == BmicOpcode::IdentifyController) {
        // The limits learned here size later samples. A count of 0 leaves the earlier limit in
        // place.
        if (const uint32_t units = leWithin(reply.dataIn, MaxLogicalUnits, 2))
            maxLogicalUnits_ = static_cast<uint16_t>(units);
        if (const uint32_t units = leWithin(reply.dataIn, MaxPhysicalUnits, 2))
            maxPhysicalUnits_ = static_cast<uint16_t>(units);
        if (reply.dataIn.size() > PowerModeFeatures)
            reply.dataIn[PowerModeFeatures] = static_cast<uint8_t>(reply.dataIn[PowerModeFeatures] | powerModes_);
        // Byte 103 is the high byte of the little-endian word at 102, so its bit 2 is bit 10 of
        // the word.
        if (monitoring_ && reply.dataIn.size() > TaskFlagsHigh)
            reply.dataIn[TaskFlagsHigh] = static_cast<uint8_t>(reply.dataIn[TaskFlagsHigh] | MonitoringRunning);
        return reply;
    }
    if (cdb[0] == BmicCdb::Read && opcode == BmicOpcode::SampleMonitoring) {
        if (!monitoring_) {
            refuse(reply, 0x2C); // command sequence error
            return reply;
        }
        // A sample the room does not hold whole only tells its length: the
        // controller keeps it for a request that takes it.
        if (exchange.dataInLength < leWithin(reply.dataIn, Fixed::TotalLength, 4))
            return reply;
        const uint32_t flags = be32At(cdb.data(), BmicCdb::Parameter);
        // The reply was built before this point, so it still carries the old counts. After the
        // reset one interval is added below, and the next sample shows exactly that interval.
        if (flags & ResetCounters) {
            volumes_.clear();
            drives_.clear();
        }
        serveOneInterval();
        return reply;
    }
    if (cdb[0] != BmicCdb::Write)
        return reply;
    if (opcode == BmicOpcode::PowerMode) {
        const uint32_t mode = leWithin(exchange.dataOut, 0, 4);
        // A buffer under four bytes is refused whatever value was read from it, and a refusal
        // leaves the current mode as it was.
        if (exchange.dataOut.size() < 4 || (offeringBit(mode) & powerModes_) == 0)
            refuse(reply, 0x24); // invalid field
        else
            powerMode_ = mode;
    } else if (opcode == BmicOpcode::StartMonitoring) {
        // A start while monitoring runs is refused, but monitoring goes on.
        if (monitoring_)
            refuse(reply, 0x20);
        monitoring_ = true;
    } else if (opcode == BmicOpcode::StopMonitoring) {
        // A stop is accepted even when nothing runs. It keeps the counters, so a later start
        // continues from them unless a sample resets them.
        monitoring_ = false;
    }
    return reply;
}

} // namespace Sim
