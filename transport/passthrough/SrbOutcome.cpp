#include "transport/passthrough/SrbOutcome.h"

#include "transport/commands/ExchangeOutcome.h"
#include "transport/commands/KernelStatusBytes.h"

#include <linux/cciss_defs.h>

namespace Core {
namespace SysMod {
namespace {

// The flag bits of an SRB status: sense data valid, queue frozen.
constexpr uint8_t SrbFlags = 0xC0;

enum : uint8_t {
    SrbSuccess = 0x01,
    SrbError = 0x04,
    SrbSelectionTimeout = 0x0A,
    SrbDataOverrun = 0x12, // an under-run or an over-run: the count tells which
    SrbRecovered = 0x23,   // completed after error recovery
};

struct SrbMapping {
    uint8_t srbStatus;
    uint16_t commandStatus;
};

constexpr SrbMapping SrbMappings[] = {
    {0x02, CMD_ABORTED},       // aborted
    {0x03, CMD_ABORT_FAILED},  // abort failed
    {0x05, CMD_HARDWARE_ERR},  // busy
    {0x06, CMD_INVALID},       // invalid request
    {0x07, CMD_INVALID},       // invalid path
    {0x08, CMD_CONNECTION_LOST}, // no device
    {0x09, CMD_TIMEOUT},       // timeout
    {SrbSelectionTimeout, CMD_CONNECTION_LOST},
    {0x0B, CMD_TIMEOUT},       // command timeout
    {0x0E, CMD_PROTOCOL_ERR},  // bus reset
    {0x0F, CMD_PROTOCOL_ERR},  // parity error
    {0x20, CMD_CONNECTION_LOST}, // invalid LUN
    {0x21, CMD_CONNECTION_LOST}, // invalid target
    {0x22, CMD_INVALID},       // bad function
};

} // namespace

uint16_t commandStatusOfSrb(uint8_t srbStatus, uint32_t transferred, uint32_t asked, uint8_t scsiStatus)
{
    const uint8_t status = static_cast<uint8_t>(srbStatus & ~SrbFlags);
    if (status == SrbSuccess)
        return CMD_SUCCESS;
    if (status == SrbDataOverrun)
        return transferred < asked ? CMD_DATA_UNDERRUN : CMD_DATA_OVERRUN;
    if ((status == SrbError || status == SrbRecovered) && scsiStatus != 0)
        return CMD_TARGET_STATUS; // the device's status says what happened
    // A command the adapter completed after recovering from an error is
    // done only when every byte moved; a recovery that left the transfer
    // in part is a failure of the transfer, not an under-run to hand on.
    if (status == SrbRecovered)
        return transferred == asked ? CMD_SUCCESS : CMD_HARDWARE_ERR;
    for (const SrbMapping& mapping : SrbMappings)
        if (mapping.srbStatus == status)
            return mapping.commandStatus;
    return CMD_HARDWARE_ERR;
}

bool srbDeviceDidNotAnswer(uint8_t srbStatus)
{
    namespace Command = Interface::SysMod::Command;
    const uint8_t status = static_cast<uint8_t>(srbStatus & ~SrbFlags);
    Command::AnswerSigns signs;
    signs.commandStatus = commandStatusOfSrb(status, 0, 0, 0);
    if (status == SrbSelectionTimeout)
        signs.hostStatus = Command::HostByte::NoConnect;
    return Command::deviceDidNotAnswer(signs);
}

} // namespace SysMod
} // namespace Core
