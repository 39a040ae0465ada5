// The one judgement of a pass-through exchange, over random outcomes of
// every path of the dispatch: each input step picks a path, a data
// direction and what the exchange did (sent or not, the transport's
// status, the target's status, the bytes asked and moved), builds the
// outcome as the paths do and has it judged. A path that sends nothing
// reports nothing sent. The verdict must be the one the rule below gives,
// stated on its own: a write needs every status good and every byte moved;
// a read hands on only the bytes moved, with a good target status and a
// transport status of success, under-run or over-run; a command without
// data (a CISS message among them) needs plain success. An under-run or
// over-run is never good by itself: not for a write, not without data, not
// with a bad target status.
#include "fuzz/FuzzInput.h"
#include "transport/commands/ExchangeOutcome.h"
#include "transport/passthrough/DispatchPaths.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace Interface::SysMod::Command;

namespace {

constexpr uint16_t Underrun = 2;
constexpr uint16_t Overrun = 3;

bool ruleSays(EnTransferType transfer, const ExchangeOutcome& outcome)
{
    if (!outcome.sent || outcome.scsiStatus != 0)
        return false;
    switch (transfer) {
    case TransferOut:
    case TransferInOut:
        return outcome.commandStatus == 0 && outcome.moved == outcome.asked;
    case TransferIn:
        return outcome.commandStatus == 0 || outcome.commandStatus == Underrun || outcome.commandStatus == Overrun;
    case TransferMessageRead:
    case TransferMessageWrite:
    case TransferNone:
        return outcome.commandStatus == 0;
    }
    return false;
}

// Mostly the statuses the paths give (success, under-run, over-run and the
// other small codes), now and then any value.
uint16_t transportStatus(FuzzInput& input)
{
    const uint8_t pick = input.u8();
    return pick < 0xF0 ? static_cast<uint16_t>(pick % 8) : input.u16();
}

uint8_t targetStatus(FuzzInput& input)
{
    const uint8_t pick = input.u8();
    return pick < 0xC0 ? 0 : static_cast<uint8_t>(pick << 1);
}

// The bytes moved of `asked`: all, one short, none, one past, or any count.
uint32_t movedOf(FuzzInput& input, uint32_t asked)
{
    switch (input.u8() % 5) {
    case 0:
        return asked;
    case 1:
        return asked == 0 ? 0 : asked - 1;
    case 2:
        return 0;
    case 3:
        return asked + 1;
    default:
        return input.u16();
    }
}

[[noreturn]] void finding(const char* what, const char* path, EnTransferType transfer, const ExchangeOutcome& o)
{
    std::fprintf(stderr, "%s on path %s: transfer %u, sent %d, command status %u, SCSI status %u, asked %u, moved %u\n",
                 what, path == nullptr ? "(sends nothing)" : path, static_cast<unsigned>(transfer), o.sent ? 1 : 0,
                 static_cast<unsigned>(o.commandStatus), static_cast<unsigned>(o.scsiStatus), o.asked, o.moved);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto& paths = Core::SysMod::dispatchPaths();
    if (paths.empty())
        return 0;
    FuzzInput input(data, size);
    while (!input.done()) {
        const Core::SysMod::DispatchPath& path = paths[input.u8() % paths.size()];
        const auto transfer = static_cast<EnTransferType>(input.u8() % (TransferNone + 1));
        const bool sends = path.name != nullptr && path.handler != Core::SysMod::DispatchHandler::None;
        const bool sent = sends && (input.u8() & 1) != 0;
        const uint16_t status = transportStatus(input);
        const uint8_t scsi = targetStatus(input);
        const uint32_t asked = (input.u8() & 1) != 0 ? input.u16() : (static_cast<uint32_t>(input.u16()) << 16) | input.u16();
        const uint32_t moved = movedOf(input, asked);
        const ExchangeOutcome outcome = exchangeOutcome(sent, status, scsi, asked, moved);
        if (outcome.sent != sent || outcome.commandStatus != status || outcome.scsiStatus != scsi ||
            outcome.asked != asked || outcome.moved != std::min(moved, asked))
            finding("the outcome is not what the exchange did", path.name, transfer, outcome);
        if (exchangeSucceeded(transfer, outcome) != ruleSays(transfer, outcome))
            finding(ruleSays(transfer, outcome) ? "a good exchange judged failed" : "a failed exchange judged good",
                    path.name, transfer, outcome);
    }
    return 0;
}
