// The one boundary between command records and operation returns: a
// command is run for an operation only while the operation's return still
// says success, and a failed command leaves its status words and its
// status in that return.
#pragma once

#include "core/operations/OperationReturn.h"
#include "transport/scsi/PieceDownload.h"
#include "transport/commands/SCSIStatus.h"

class DeviceCommandReturn {
public:
    // Runs `command` on `transport` when `result` is still a success and
    // answers whether the command succeeded. A return that already failed
    // sends nothing and answers false. A failed command publishes
    // "ATTR_NAME_LOW_LEVEL_STATUS" when it did not get through, else the
    // SCSI command status, status, sense key, ASC and ASCQ, and sets
    // "ATTR_NAME_STATUS" to its status description or failure (never to
    // success: the table's success rows describe commands that worked). A
    // download whose piece failed also publishes that piece's offset in
    // "ATTR_NAME_FAILED_PIECE_OFFSET".
    template <class Command, class Transport>
    static bool executeCommand(Command& command, Transport& transport, Core::OperationReturn& result)
    {
        if (!result)
            return false;
        if (command(transport))
            return true;
        publishFailure(command, result);
        return static_cast<bool>(result);
    }

    // Marks `result` with an argument problem: "ATTR_NAME_STATUS" = `status`
    // and "ATTR_NAME_ARGUMENT_NAME" = `argumentName`, each only when not
    // empty.
    static void ArgumentProblem(const char* status, const char* argumentName, Core::OperationReturn& result);

private:
    static void publishFailure(const SCSIStatus& command, Core::OperationReturn& result);
    static void publishFailure(const PieceDownload& command, Core::OperationReturn& result);
};
