#include "RaidModel/Interface/records/physical/FirmwareChunkAnswer.h"

#include "RaidLib/commands/SCSICommand.h"
#include "RaidLib/debug/StorDebug.h"
#include "common/records/ScsiStatusAndSenseKeys.h"
#include "common/records/aacraid/AacSrbStatus.h"

#include <algorithm>
#include <climits>

namespace {

namespace SenseKey = StructureLayouts::SenseKey;
// The request status that asks for the chunk again: the adapter could not
// select the drive this time.
constexpr uint32_t SrbRetry = StructureLayouts::AacLayout::SrbStatus::SelectionTimeout;

} // namespace

FirmwareChunkAnswer judgeFirmwareChunkAnswer(const SCSICommand& command)
{
    const uint8_t key = command.receivedSense().key;
    if (command.getScsiStatus() == StructureLayouts::ScsiStatus::CheckCondition && key > SenseKey::RecoveredError)
        return key == SenseKey::NotReady ? FirmwareChunkAnswer::NotReady : FirmwareChunkAnswer::Refused;
    return command.getSrbStatus() == SrbRetry ? FirmwareChunkAnswer::RetryAsked : FirmwareChunkAnswer::Refused;
}

Ret refusedDownloadParameter(const char* source, int line, const char* text, unsigned long value)
{
    Ret ret(-2);
    ret.SignedReturnValue = static_cast<int32_t>(std::min<unsigned long>(value, INT32_MAX));
    QorErrorPrintf(source, line, "*** Bad Parameter: %s, paramValue=%d ***", text, ret.SignedReturnValue);
    return ret;
}
