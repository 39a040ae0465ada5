// The monitoring-and-performance (MNP) statistics writes of one physical
// drive; they are read with the BMIC sense record SenseMNPStatistics (one
// class of that name: two would be one program's two meanings of its
// inline members and vtable). Both writes address the drive as the read: CDB byte 2 the drive
// index's low byte, byte 3 the statistics set (0 since the factory, 1
// since the last reset), byte 4 the sub-command, byte 9 the index's high
// byte. The set and sub-command are folded into the parameter when the
// command is sent, so a command can be sent again with another
// sub-command.
#pragma once

#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/bmic/BmicSenseRecords.h"
#include "transport/records/bmic/monitor/MnpStatisticsLayout.h"

#include <cstddef>
#include <cstdint>

namespace MNPStatistics {

// The statistics record: 512 bytes, the predictive-failure count at 208.
constexpr std::size_t RecordBytes = StructureLayouts::MnpStatisticsLayout::RecordSize;
constexpr std::size_t PredictiveFailureErrors =
    StructureLayouts::MnpStatisticsLayout::field("dwPredictiveFailureErrors").offset; // 32 bits

template <class Base>
class Addressed : public Base {
public:
    Addressed(uint16_t driveIndex, uint8_t statisticsSet, uint8_t subCommand)
        : Base(driveIndex), bStatisticsSet(statisticsSet), bSubCommand(subCommand)
    {
    }

    uint8_t bStatisticsSet;
    uint8_t bSubCommand;

protected:
    bool sendCommand(BMICDevice& device) override
    {
        this->parameter = (this->parameter & 0xFF000000u) | (static_cast<uint32_t>(bStatisticsSet) << 16) |
                          (static_cast<uint32_t>(bSubCommand) << 8);
        return Base::sendCommand(device);
    }
};

} // namespace MNPStatistics

// Writes the caller's record back, converted to the controller's order.
class SetMNPStatistics : public MNPStatistics::Addressed<SetPhysicalDriveCommand<SetMNPStatisticsTrait, false>> {
public:
    SetMNPStatistics(uint16_t driveIndex, uint8_t statisticsSet, uint8_t subCommand, const void* bytes,
                     std::size_t length)
        : Addressed(driveIndex, statisticsSet, subCommand)
    {
        payload = Common::copy_ptr<Payload>(bytes, length);
    }
};

// Sends the caller's 512 bytes as built.
class ResetMNPStatistics
    : public MNPStatistics::Addressed<SetPhysicalDriveCommand<ResetMNPStatisticsTrait, false>> {
public:
    ResetMNPStatistics(uint16_t driveIndex, uint8_t statisticsSet, uint8_t subCommand, const void* bytes,
                       std::size_t length)
        : Addressed(driveIndex, statisticsSet, subCommand)
    {
        payload = Common::copy_ptr<Payload>(bytes, length);
    }
};
