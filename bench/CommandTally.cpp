/*
 * Turns the request records of a simulated machine into counts per controller family. One walk per
 * family gives each record a kind, a target and a key made of its bytes, and hands them to a
 * Recorder, which counts at once but works out the repeats only when it is destroyed. The tally is
 * therefore complete only after its Recorder has gone out of scope. Requests that the simulator
 * records in two places are skipped in one of them, so that they count once.
 */
#include "bench/CommandTally.h"

#include "simulator/aac/AacFib.h"
#include "simulator/bmic/BmicCdb.h"

#include <cstdio>
#include <vector>

namespace Bench {
namespace {

// Two lower-case digits per byte without separators, so 12h 0Ah becomes "120a". `to` is exclusive
// and is cut to the vector's size; a `from` at or past the end gives an empty text.
std::string hex(const std::vector<uint8_t>& bytes, std::size_t from = 0, std::size_t to = SIZE_MAX)
{
    std::string text;
    char digits[3];
    for (std::size_t i = from; i < bytes.size() && i < to; ++i) {
        std::snprintf(digits, sizeof digits, "%02x", bytes[i]);
        text += digits;
    }
    return text;
}

// Pads to at least two digits: code("SCSI", 0) gives "SCSI 00h".
std::string code(const char* prefix, unsigned value)
{
    char text[48];
    std::snprintf(text, sizeof text, "%s %02Xh", prefix, value);
    return text;
}

// Counts one request under its kind and, by its full bytes, its repeats.
class Recorder {
public:
    explicit Recorder(FamilyTally& tally) : tally_(tally) {}
    // The repeats are written here because only now is each final count known. A request sent 3
    // times adds 2 to `repeated` and 2 to its entry in `repeats`.
    ~Recorder()
    {
        for (const auto& seen : seen_) {
            if (seen.second.count < 2)
                continue;
            tally_.repeated += seen.second.count - 1;
            // Descriptions are shortened, so two different requests can share one. Adding instead
            // of assigning keeps both, and the entries still sum to `repeated`.
            tally_.repeats[seen.second.description] += seen.second.count - 1;
        }
    }
    // A copy would write the same repeats into the tally a second time when it is destroyed.
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // `key` is the whole request (kind, target and bytes); `target` names
    // the device for the repeat listing.
    void add(const std::string& kind, const std::string& target, const std::string& key)
    {
        ++tally_.commands;
        ++tally_.kinds[kind];
        compare(kind, target, key);
    }
    // A request whose bytes were not recorded counts under its kind but is
    // never taken for a repeat of another.
    void addUncompared(const std::string& kind)
    {
        ++tally_.commands;
        ++tally_.kinds[kind];
    }

private:
    void compare(const std::string& kind, const std::string& target, const std::string& key)
    {
        // The first sight of a request creates its entry with count 0. Kind and target are part of
        // the map key, so equal bytes sent to two drives are not repeats of each other.
        Seen& seen = seen_[kind + '|' + target + '|' + key];
        // Comparison uses the full key; only the description is cut, to 48 characters, which is 24
        // bytes in hex.
        if (seen.count++ == 0)
            seen.description = kind + " to " + target + (key.size() > 48 ? " " + key.substr(0, 48) + "..." : " " + key);
    }

    struct Seen {
        uint64_t count = 0;
        std::string description;
    };
    // Held by reference, so the tally must outlive the Recorder, whose destructor still writes to
    // it.
    FamilyTally& tally_;
    std::map<std::string, Seen> seen_;
};

// Controllers and their drives are matched by index: entry c of `frameworkDrives` belongs to
// controller c. NVMe drives stand outside that pairing but are counted for this family too.
void tallyFramework(const Sim::Machines::BuiltMachine& machine, Recorder& out)
{
    for (std::size_t c = 0; c < machine.frameworkControllers.size(); ++c) {
        const auto& controller = *machine.frameworkControllers[c];
        const std::string name = "controller " + std::to_string(c);
        for (const auto& request : controller.requests()) {
            const char* way = request.direction == Sim::BmicController::Direction::Out ? "BMIC write" : "BMIC read";
            // The slash marks where the command ends and its data begins. Without it, command 12
            // 34 with no data and command 12 with data 34 would give the same key.
            out.add(code(way, request.opcode), name, hex(request.cdb) + "/" + hex(request.dataOut));
        }
        // The controller's own SCSI commands other than the BMIC ones.
        for (const auto& exchange : controller.exchanges()) {
            // BMIC reads and writes were already taken from requests() above and would count twice
            // here. The empty test comes first because the others read byte 0.
            if (exchange.cdb.empty() || exchange.cdb[0] == Sim::BmicCdb::Read || exchange.cdb[0] == Sim::BmicCdb::Write)
                continue;
            out.add(code("SCSI", exchange.cdb[0]), name, hex(exchange.cdb) + "/" + hex(exchange.dataOut));
        }
        // Skips only the drives; the controller's own requests have been counted by now.
        if (c >= machine.frameworkDrives.size())
            continue;
        const auto& drives = machine.frameworkDrives[c];
        for (std::size_t d = 0; d < drives.size(); ++d)
            for (const auto& exchange : drives[d]->exchanges())
                if (!exchange.cdb.empty())
                    out.add(code("SCSI", exchange.cdb[0]), name + " drive " + std::to_string(d),
                            hex(exchange.cdb) + "/" + hex(exchange.dataOut));
    }
    for (std::size_t n = 0; n < machine.nvmeDrives.size(); ++n)
        for (const nvme_admin_cmd& command : machine.nvmeDrives[n]->commands()) {
            // Eight 32-bit values of at most 10 digits, 7 slashes and the end mark need 88
            // characters, so nothing is cut. The data buffer's address is not part of the key: the
            // same command into another buffer is still a repeat.
            char key[160];
            std::snprintf(key, sizeof key, "%u/%u/%u/%u/%u/%u/%u/%u", command.nsid, command.cdw10, command.cdw11,
                          command.cdw12, command.cdw13, command.cdw14, command.cdw15, command.data_len);
            out.add(code("NVMe admin", command.opcode), "nvme " + std::to_string(n), key);
        }
}

// A FIB's payload as sent, without the zeros that fill the rest of the
// FIB (the header's size word is not the same measure for every sender).
std::string fibPayload(const std::vector<unsigned char>& bytes)
{
    std::size_t end = bytes.size();
    // Zeros that really belong to the end of a payload go as well, so payloads that differ only in
    // the number of trailing zeros compare as equal. The header is never trimmed.
    while (end > Sim::Aac::HeaderSize && bytes[end - 1] == 0)
        --end;
    return hex(bytes, Sim::Aac::HeaderSize, end);
}

// Reads a little-endian word at `offset` bytes past the FIB header: 78 56 34 12 gives 12345678h. A
// word that is not wholly inside the request reads as 0.
uint32_t payloadWordOf(const std::vector<unsigned char>& bytes, std::size_t offset)
{
    const std::size_t at = Sim::Aac::HeaderSize + offset;
    if (bytes.size() < at + 4)
        return 0;
    // The top byte is widened to unsigned first, because 80h or more shifted by 24 does not fit a
    // signed int.
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (uint32_t(bytes[at + 3]) << 24);
}

// Names a FIB by its command number, and a container command further by the words of its payload.
// For vm 3 the kind, method and handle take offsets 4, 8 and 12, which puts the control command at
// 16.
std::string fibKind(const Sim::AacAdapter::Request& request)
{
    const uint16_t command = request.command();
    char text[64];
    if (command != Sim::Aac::ContainerCommand) {
        std::snprintf(text, sizeof text, "FIB %u", command);
        return text;
    }
    const uint32_t vm = payloadWordOf(request.bytes, 0);
    if (vm == 2) // container configuration: the subcommand names the request
        std::snprintf(text, sizeof text, "FIB 500 vm 2 ct %u", payloadWordOf(request.bytes, 4));
    else if (vm == 3) // device control: the control command (after the kind, method and handle) names it
        std::snprintf(text, sizeof text, "FIB 500 vm 3 ctl %Xh", payloadWordOf(request.bytes, 16));
    else
        std::snprintf(text, sizeof text, "FIB 500 vm %u", vm);
    return text;
}

void tallyFirmwareApi(const Sim::Machines::BuiltMachine& machine, Recorder& out)
{
    for (std::size_t a = 0; a < machine.adapters.size(); ++a) {
        const std::string name = "adapter " + std::to_string(a);
        for (const auto& request : machine.adapters[a]->requests()) {
            if (request.ioctl == Sim::Aac::SendRawSrb)
                continue; // counted from the pass-through's own records below
            // A non-zero command marks a FIB, which is named by its contents; the rest are plain
            // ioctls, named by their number.
            if (request.command() != 0) {
                out.add(fibKind(request), name, fibPayload(request.bytes));
                continue;
            }
            char kind[64];
            // The adapter keeps no argument of an ioctl its own handler
            // answers: such requests cannot be told apart.
            if (request.bytes.empty()) {
                std::snprintf(kind, sizeof kind, "ioctl %lXh (argument not kept)", request.ioctl);
                out.addUncompared(kind);
                continue;
            }
            std::snprintf(kind, sizeof kind, "ioctl %lXh", request.ioctl);
            out.add(kind, name, hex(request.bytes));
        }
        if (a >= machine.passThroughs.size())
            continue;
        for (const auto& record : machine.passThroughs[a]->records()) {
            const std::string target = name + " " + std::to_string(record.channel) + ":" + std::to_string(record.id) +
                                       ":" + std::to_string(record.lun);
            const std::string key = hex(record.cdb) + "/" + hex(record.buffer);
            // The length test guards the reads of bytes 5 and 6, here and in the branch below.
            // Both wrapped kinds are recorded against the adapter instead of channel, id and lun.
            const bool wrapped =
                record.cdb.size() >= 9 && record.cdb[0] == Sim::BmicCdb::Write && record.cdb[6] == 0x68;
            if (wrapped && record.cdb[5] == 0x17)
                out.add(code("SMP function", record.buffer.size() > 45 ? record.buffer[45] : 0), name, key);
            else if (wrapped)
                out.add("CSMI SSP", name, key);
            else if (!record.cdb.empty())
                out.add(code("SRB SCSI", record.cdb[0]), target, key);
        }
    }
}

} // namespace

// Every value other than Framework reads as "firmware-api", so an out-of-range family is not
// noticed here.
const char* familyName(unsigned family) { return family == Framework ? "framework" : "firmware-api"; }

CommandTally tallyCommands(const Sim::Machines::BuiltMachine& machine, const Sim::Kernel& kernel)
{
    CommandTally tally;
    {
        // The inner blocks destroy each Recorder, and so write its repeats, before the tally is
        // returned.
        Recorder framework(tally.families[Framework]);
        tallyFramework(machine, framework);
    }
    {
        Recorder firmware(tally.families[FirmwareApi]);
        tallyFirmwareApi(machine, firmware);
    }
    // Counted from the kernel's calls, not from the device records, so this total is separate from
    // the commands of the two families.
    for (const Sim::Kernel::Call& call : kernel.calls())
        if (call.what == "ioctl")
            ++tally.ioctls;
    return tally;
}

} // namespace Bench
