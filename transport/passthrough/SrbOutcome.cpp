#include "transport/passthrough/SrbOutcome.h"

#include "common/records/aacraid/AacSrbStatus.h"
#include "transport/commands/ExchangeOutcome.h"
#include "transport/commands/KernelStatusBytes.h"

#include <linux/cciss_defs.h>

namespace Core {
namespace SysMod {
namespace {

namespace Srb = StructureLayouts::AacLayout::SrbStatus;

struct SrbMapping {
    uint8_t srbStatus;
    uint16_t commandStatus;
};

constexpr SrbMapping SrbMappings[] = {
    {Srb::Aborted, CMD_ABORTED},
    {Srb::AbortFailed, CMD_ABORT_FAILED},
    {Srb::Busy, CMD_HARDWARE_ERR},
    {Srb::InvalidRequest, CMD_INVALID},
    {Srb::InvalidPath, CMD_INVALID},
    {Srb::NoDevice, CMD_CONNECTION_LOST},
    {Srb::Timeout, CMD_TIMEOUT},
    {Srb::SelectionTimeout, CMD_CONNECTION_LOST},
    {Srb::CommandTimeout, CMD_TIMEOUT},
    {Srb::BusReset, CMD_PROTOCOL_ERR},
    {Srb::ParityError, CMD_PROTOCOL_ERR},
    {Srb::InvalidLun, CMD_CONNECTION_LOST},
    {Srb::InvalidTarget, CMD_CONNECTION_LOST},
    {Srb::BadFunction, CMD_INVALID},
};

} // namespace

uint16_t commandStatusOfSrb(uint8_t srbStatus, uint32_t transferred, uint32_t asked, uint8_t scsiStatus)
{
    const uint8_t status = static_cast<uint8_t>(srbStatus & ~Srb::FlagBits);
    if (status == Srb::Success)
        return CMD_SUCCESS;
    if (status == Srb::DataOverrun)
        return transferred < asked ? CMD_DATA_UNDERRUN : CMD_DATA_OVERRUN;
    if ((status == Srb::Error || status == Srb::Recovered) && scsiStatus != 0)
        return CMD_TARGET_STATUS; // the device's status says what happened
    // A command the adapter completed after recovering from an error is
    // done only when every byte moved; a recovery that left the transfer
    // in part is a failure of the transfer, not an under-run to hand on.
    if (status == Srb::Recovered)
        return transferred == asked ? CMD_SUCCESS : CMD_HARDWARE_ERR;
    for (const SrbMapping& mapping : SrbMappings)
        if (mapping.srbStatus == status)
            return mapping.commandStatus;
    return CMD_HARDWARE_ERR;
}

bool srbDeviceDidNotAnswer(uint8_t srbStatus)
{
    namespace Command = Interface::SysMod::Command;
    const uint8_t status = static_cast<uint8_t>(srbStatus & ~Srb::FlagBits);
    Command::AnswerSigns signs;
    signs.commandStatus = commandStatusOfSrb(status, 0, 0, 0);
    if (status == Srb::SelectionTimeout)
        signs.hostStatus = Command::HostByte::NoConnect;
    return Command::deviceDidNotAnswer(signs);
}

} // namespace SysMod
} // namespace Core
