#include "schema/devices/DeviceCommandReturn.h"

#include "core/attributes/AttributePublisher.h"
#include "core/module/KAVUModVocabulary.h"

#include <string>

using namespace Interface::KAVUMod::OperationReturn;

void DeviceCommandReturn::publishFailure(const SCSIStatus& command, Core::OperationReturn& result)
{
    if (command.i32LowLevelStatus() != 0) {
        result.Receive(Core::Attribute(ATTR_NAME_LOW_LEVEL_STATUS, std::to_string(command.i32LowLevelStatus())));
    } else {
        result.Receive(Core::Attribute(ATTR_NAME_SCSI_COMMAND_STATUS, std::to_string(command.wCommandStatus())));
        result.Receive(Core::Attribute(ATTR_NAME_SCSI_STATUS, std::to_string(command.bScsiStatus())));
        result.Receive(Core::Attribute(ATTR_NAME_SCSI_SENSE_KEY, std::to_string(command.bSenseKey())));
        result.Receive(Core::Attribute(ATTR_NAME_SCSI_ASC, std::to_string(command.bASC())));
        result.Receive(Core::Attribute(ATTR_NAME_SCSI_ASCQ, std::to_string(command.bASCQ())));
    }
    // The description table answers success for some command statuses
    // whatever the SCSI status says; a command that failed never reports
    // success.
    const char* description = command.hasStatusDescription() ? command.statusDescription() : nullptr;
    const bool described = description != nullptr && *description != '\0' &&
                           std::string(description) != ATTR_VALUE_STATUS_SUCCESS;
    result.Receive(Core::Attribute(ATTR_NAME_STATUS, described ? description : ATTR_VALUE_STATUS_FAILURE));
}

void DeviceCommandReturn::publishFailure(const PieceDownload& command, Core::OperationReturn& result)
{
    publishFailure(static_cast<const SCSIStatus&>(command), result);
    if (command.pieceFailed())
        result.Receive(Core::Attribute(ATTR_NAME_FAILED_PIECE_OFFSET, std::to_string(command.failedPieceOffset())));
}

void DeviceCommandReturn::ArgumentProblem(const char* status, const char* argumentName, Core::OperationReturn& result)
{
    Core::AttributePublisher::Publish(result, Core::Attribute(ATTR_NAME_STATUS, status), false);
    Core::AttributePublisher::Publish(result, Core::Attribute(ATTR_NAME_ARGUMENT_NAME, argumentName), false);
}
