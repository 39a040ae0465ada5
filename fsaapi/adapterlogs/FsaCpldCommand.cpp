// CPLD commands ride on the backup unit's FIB, with the function codes
// below the backup unit's.
#include "fsaapi/adapterlogs/FsaAdapterLogs.h"
#include "fsaapi/adapterlogs/FsaAdapterLogsFrame.h"
#include "fsaapi/fibrequests/FsaBackupUnitRequest.h"

namespace {

constexpr uint32_t HIGHEST_COMMAND = 5;
constexpr uint32_t HIGHEST_SUBCOMMAND = 3;
// The command that answers nothing worth judging.
constexpr uint32_t COMMAND_UNJUDGED = 2;

bool takesSubcommand(uint32_t command) { return command == 3 || command == 4; }

} // namespace

FSA_STATUS FsaInvokeCpldCommand(FSA_HANDLE handle, uint32_t command, uint32_t subcommand)
{
    // The command drives the controller's hardware: a read-write open only.
    return FsaApiCall("FsaInvokeCpldCommand", handle, FsaAdapterLogCall(FsaCallKind::Write),
                      [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
                          if (command == 0 || command > HIGHEST_COMMAND)
                              return FSA_STS_BAD_PARAMETER;
                          const bool withSub = takesSubcommand(command);
                          if (withSub && (subcommand == 0 || subcommand > HIGHEST_SUBCOMMAND))
                              return FSA_STS_BAD_PARAMETER;
                          const FSA_STATUS status =
                              FsaBackupUnitRequest(context, command - 1, withSub, subcommand - 1, nullptr);
                          return command == COMMAND_UNJUDGED ? FSA_STS_SUCCESS : status;
                      });
}
