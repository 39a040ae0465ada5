/*
 * Sorts the result of a firmware chunk command into not ready, retry asked or refused, with
 * meaningful sense data taking precedence over the SRB status.
 */
#include "RaidModel/Interface/physical/FirmwareChunkAnswer.h"

#include "RaidLib/commands/SCSICommand.h"
#include "common/records/NormalisedSense.h"

namespace {

// These are the standard SCSI codes for a check condition status and for the sense keys recovered
// error and not ready.
constexpr uint32_t CheckCondition = 2;
constexpr uint8_t SenseRecoveredError = 1;
constexpr uint8_t SenseNotReady = 2;
constexpr uint32_t SrbRetry = 10;

} // namespace

// No path returns a success value: a command with SCSI status 0 and SRB status 1 also yields
// Refused, so call this only for a chunk that was not accepted.
FirmwareChunkAnswer judgeFirmwareChunkAnswer(const SCSICommand& command)
{
    const Buffer& sense = command.getSenseData();
    const uint8_t key = StructureLayouts::Sense::normalise(sense.data, sense.length).key;
    // Keys 0 and 1 report no error or a recovered one, so they fall through to the SRB test.
    // Status 2 with key 2 gives NotReady; status 2 with key 5 gives Refused even if the SRB status
    // is 10; status 2 with key 1 and SRB status 10 gives RetryAsked.
    if (command.getScsiStatus() == CheckCondition && key > SenseRecoveredError)
        return key == SenseNotReady ? FirmwareChunkAnswer::NotReady : FirmwareChunkAnswer::Refused;
    return command.getSrbStatus() == SrbRetry ? FirmwareChunkAnswer::RetryAsked : FirmwareChunkAnswer::Refused;
}
