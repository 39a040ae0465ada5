#include "tests/sim/DriveFailingBmicController.h"

#include <algorithm>

namespace Sim {

namespace {

constexpr uint8_t BmicRead = 0x26, BmicWrite = 0x27;
constexpr uint8_t FailPhysicalDrive = 0xF1, IdentifyPhysicalDevice = 0x15;
constexpr uint8_t SenseLogicalDriveStatus = 0x12, SenseLogicalDriveConfiguration = 0x50;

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

bool accepted(const ScsiAnswer& reply)
{
    return reply.status == 0 && reply.failErrno == 0 && reply.commandStatus == 0;
}

} // namespace

std::set<uint16_t> DriveFailingBmicController::failedDrives() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return failed_;
}

void DriveFailingBmicController::learnLayout(uint16_t logicalDrive, const std::vector<uint8_t>& configuration)
{
    if (configuration.size() < DriveAssignmentMap + MapBytes)
        return;
    LogicalDriveLayout layout;
    layout.faultToleranceMode =
        static_cast<uint16_t>(configuration[FaultToleranceMode] | (configuration[FaultToleranceMode + 1] << 8));
    for (uint16_t drive = 0; drive < MapBytes * 8; ++drive)
        if ((configuration[DriveAssignmentMap + drive / 8] >> (drive % 8)) & 1)
            layout.dataDrives.push_back(drive);
    layouts_[logicalDrive] = layout;
}

void DriveFailingBmicController::showFailedMembers(uint16_t logicalDrive, std::vector<uint8_t>& status) const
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

ScsiAnswer DriveFailingBmicController::answer(const ScsiExchange& exchange)
{
    ScsiAnswer reply = WriteBackBmicController::answer(exchange);
    const std::vector<uint8_t>& cdb = exchange.cdb;
    if (cdb.size() < 10 || !accepted(reply))
        return reply;
    const uint8_t opcode = cdb[6];
    std::lock_guard<std::mutex> lock(mutex_);
    if (cdb[0] == BmicWrite) {
        // The drive is named in the first word of the request, least
        // significant byte first.
        if (opcode == FailPhysicalDrive && exchange.dataOut.size() >= 2)
            failed_.insert(static_cast<uint16_t>(exchange.dataOut[0] | (exchange.dataOut[1] << 8)));
        return reply;
    }
    if (cdb[0] != BmicRead)
        return reply;
    const uint16_t logicalDrive = static_cast<uint16_t>(cdb[1] | (cdb[9] << 8));
    if (opcode == SenseLogicalDriveConfiguration) {
        learnLayout(logicalDrive, reply.dataIn);
    } else if (opcode == SenseLogicalDriveStatus) {
        showFailedMembers(logicalDrive, reply.dataIn);
    } else if (opcode == IdentifyPhysicalDevice) {
        // The drive's index: its low byte in CDB byte 2, its high byte in byte 9.
        const uint16_t drive = static_cast<uint16_t>(cdb[2] | (cdb[9] << 8));
        if (failed_.count(drive) != 0 && reply.dataIn.size() > DeviceFlags) {
            reply.dataIn[DeviceFlags] = static_cast<uint8_t>(reply.dataIn[DeviceFlags] & ~PresentAndWorking);
            reply.dataIn[LastFailureReason] = FailedByCommand;
        }
    }
    return reply;
}

} // namespace Sim
