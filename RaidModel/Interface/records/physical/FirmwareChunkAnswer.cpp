#include "RaidModel/Interface/records/physical/FirmwareChunkAnswer.h"

#include "RaidLib/commands/SCSICommand.h"

namespace {

constexpr uint32_t CheckCondition = 2;
constexpr uint8_t SenseRecoveredError = 1;
constexpr uint8_t SenseNotReady = 2;
constexpr uint32_t SrbRetry = 10;

} // namespace

FirmwareChunkAnswer judgeFirmwareChunkAnswer(const SCSICommand& command)
{
    const uint8_t key = command.receivedSense().key;
    if (command.getScsiStatus() == CheckCondition && key > SenseRecoveredError)
        return key == SenseNotReady ? FirmwareChunkAnswer::NotReady : FirmwareChunkAnswer::Refused;
    return command.getSrbStatus() == SrbRetry ? FirmwareChunkAnswer::RetryAsked : FirmwareChunkAnswer::Refused;
}
