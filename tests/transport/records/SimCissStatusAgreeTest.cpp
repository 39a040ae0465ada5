// The simulated controllers sit below the program's transport and name the
// CISS command statuses they end a command with themselves; here each is
// held to the name the program reads it by (the driver's command statuses
// and the transport's own names for them), so a simulated controller ends a
// command as the program judges it or the tests do not build.
#include "simulator/bmic/CissStatus.h"
#include "transport/commands/CommandRequests.h"
#include "transport/commands/SCSIStatus.h"

#include <linux/cciss_defs.h>

namespace {

namespace Status = Sim::CissStatus;
namespace Command = Interface::SysMod::Command;

static_assert(Status::Success == CMD_SUCCESS && Status::TargetStatus == CMD_TARGET_STATUS &&
                  Status::DataUnderrun == CMD_DATA_UNDERRUN && Status::DataOverrun == CMD_DATA_OVERRUN &&
                  Status::Invalid == CMD_INVALID && Status::Timeout == CMD_TIMEOUT,
              "the simulated controllers' command statuses as the driver names them");

static_assert(Status::DataUnderrun == Command::DataUnderrunStatus && Status::DataOverrun == Command::DataOverrunStatus,
              "the simulated controllers' under-run and over-run as the transport reads them");

static_assert(Status::CheckCondition == SCSIStatus::CheckConditionCommandStatus,
              "the command status of a refusal with sense data as the status tables match it");

} // namespace
