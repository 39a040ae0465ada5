#include "frontend/commands/drives/Passthrough.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/prompts/Prompts.h"
#include "frontend/settings/Globals.h"
#include "frontend/tree/TreeLookup.h"
#include "platform/KernelStreams.h"
#include "common/records/ScsiOperationCodes.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* Word = "PASSTHROUGH";
constexpr std::size_t MaxPathLength = 511;

struct DirectionWord {
    const char* word;
    EnumDirection direction;
};
constexpr DirectionWord Directions[] = {
    {"read", DIRECTION_READ},
    {"readwithsense", DIRECTION_READ_WITH_SENSE},
    {"write", DIRECTION_WRITE},
    {"writewithsense", DIRECTION_WRITE_WITH_SENSE},
    {"notransfer", DIRECTION_NO_TRANSFER},
    {"notransferwithsense", DIRECTION_NO_TRANSFER_WITH_SENSE},
};

namespace Op = StructureLayouts::ScsiOperation;

// The operation codes whose direction is implied.
struct ImpliedDirection {
    uint8_t opcode;
    EnumDirection direction;
};
constexpr ImpliedDirection ImpliedDirections[] = {
    {Op::TestUnitReady, DIRECTION_NO_TRANSFER}, {Op::StartStopUnit, DIRECTION_NO_TRANSFER},
    {Op::RequestSense, DIRECTION_READ}, {Op::Read6, DIRECTION_READ}, {Op::Inquiry, DIRECTION_READ},
    {Op::ModeSense6, DIRECTION_READ}, {Op::ReceiveDiagnosticResults, DIRECTION_READ},
    {Op::ReadCapacity10, DIRECTION_READ}, {Op::Read10, DIRECTION_READ}, {Op::ReadBuffer, DIRECTION_READ},
    {Op::LogSense, DIRECTION_READ}, {Op::ModeSense10, DIRECTION_READ}, {Op::PersistentReserveIn, DIRECTION_READ},
    {Op::Read16, DIRECTION_READ}, {Op::ReportLuns, DIRECTION_READ}, {Op::Read12, DIRECTION_READ},
    {Op::Write6, DIRECTION_WRITE}, {Op::ModeSelect6, DIRECTION_WRITE}, {Op::SendDiagnostic, DIRECTION_WRITE},
    {Op::Write10, DIRECTION_WRITE}, {Op::WriteAndVerify10, DIRECTION_WRITE}, {Op::WriteBuffer, DIRECTION_WRITE},
    {Op::LogSelect, DIRECTION_WRITE}, {Op::ModeSelect10, DIRECTION_WRITE},
    {Op::PersistentReserveOut, DIRECTION_WRITE}, {Op::AtaPassThrough16, DIRECTION_WRITE},
    {Op::WriteAndVerify16, DIRECTION_WRITE}, {Op::Write12, DIRECTION_WRITE}, {Op::WriteAndVerify12, DIRECTION_WRITE},
};

// How an operation code's transfer length is read from its CDB: the bytes
// of a big-endian count and what one count is worth.
enum class LengthRule { None, Zero, Byte4, Byte4Blocks, Bytes3To4, Eight, Bytes7To8Blocks, Bytes6To8, Bytes7To8,
                        Byte6Blocks, Bytes6To9, Bytes7To9Blocks };
struct ImpliedLength {
    uint8_t opcode;
    LengthRule rule;
};
constexpr ImpliedLength ImpliedLengths[] = {
    {Op::TestUnitReady, LengthRule::Zero}, {Op::StartStopUnit, LengthRule::Zero},
    {Op::RequestSense, LengthRule::Byte4}, {Op::ModeSelect6, LengthRule::Byte4}, {Op::ModeSense6, LengthRule::Byte4},
    {Op::Read6, LengthRule::Byte4Blocks}, {Op::Write6, LengthRule::Byte4Blocks}, {Op::Inquiry, LengthRule::Bytes3To4},
    {Op::ReceiveDiagnosticResults, LengthRule::Bytes3To4}, {Op::SendDiagnostic, LengthRule::Bytes3To4},
    {Op::ReadCapacity10, LengthRule::Eight}, {Op::Read16, LengthRule::Eight},
    {Op::WriteAndVerify16, LengthRule::Eight}, {Op::Read10, LengthRule::Bytes7To8Blocks},
    {Op::Write10, LengthRule::Bytes7To8Blocks}, {Op::WriteAndVerify10, LengthRule::Bytes7To8Blocks},
    {Op::WriteBuffer, LengthRule::Bytes6To8}, {Op::ReadBuffer, LengthRule::Bytes6To8},
    {Op::LogSelect, LengthRule::Bytes7To8}, {Op::LogSense, LengthRule::Bytes7To8},
    {Op::ModeSelect10, LengthRule::Bytes7To8}, {Op::ModeSense10, LengthRule::Bytes7To8},
    {Op::PersistentReserveIn, LengthRule::Bytes7To8}, {Op::PersistentReserveOut, LengthRule::Bytes7To8},
    {Op::AtaPassThrough16, LengthRule::Byte6Blocks}, {Op::ReportLuns, LengthRule::Bytes6To9},
    {Op::Read12, LengthRule::Bytes7To9Blocks}, {Op::Write12, LengthRule::Bytes7To9Blocks},
    {Op::WriteAndVerify12, LengthRule::Bytes7To9Blocks},
};

void put(const char* text)
{
    std::fputs(text, stdout);
}

bool transfersData(EnumDirection direction)
{
    return direction != DIRECTION_NO_TRANSFER && direction != DIRECTION_NO_TRANSFER_WITH_SENSE;
}

bool isWrite(EnumDirection direction)
{
    return direction == DIRECTION_WRITE || direction == DIRECTION_WRITE_WITH_SENSE;
}

bool isRead(EnumDirection direction)
{
    return direction == DIRECTION_READ || direction == DIRECTION_READ_WITH_SENSE;
}

bool withSense(EnumDirection direction)
{
    return direction == DIRECTION_WRITE_WITH_SENSE || direction == DIRECTION_READ_WITH_SENSE ||
           direction == DIRECTION_NO_TRANSFER_WITH_SENSE;
}

// The device ids of one word: "a-b" or "a,b,c"; false for anything else or
// for more than Passthrough::MaxDevices ids.
bool parseDeviceIds(const char* word, std::vector<int32_t>& ids)
{
    ids.clear();
    const std::string text(word);
    const std::string::size_type dash = text.find('-');
    if (dash != std::string::npos) {
        const int32_t first = ascii2int(text.substr(0, dash).c_str());
        const int32_t last = ascii2int(text.substr(dash + 1).c_str());
        if (first == INVALID || last == INVALID)
            return false;
        // A range longer than the list can hold has no defined end.
        if (last >= first && static_cast<int64_t>(last) - first + 1 > static_cast<int64_t>(Passthrough::MaxDevices))
            return false;
        for (int64_t id = first; id <= last; ++id)
            ids.push_back(static_cast<int32_t>(id));
        return true;
    }
    std::string::size_type start = 0;
    while (true) {
        const std::string::size_type comma = text.find(',', start);
        const int32_t id = ascii2int(text.substr(start, comma == std::string::npos ? comma : comma - start).c_str());
        if (id == INVALID || ids.size() == Passthrough::MaxDevices)
            return false;
        ids.push_back(id);
        if (comma == std::string::npos)
            return true;
        start = comma + 1;
    }
}

bool hexByte(const std::string& text, std::vector<uint8_t>& cdb)
{
    const int32_t value = asciiHex2int(text.c_str());
    if (value == INVALID || value > 0xFF)
        return false;
    cdb.push_back(static_cast<uint8_t>(value));
    return true;
}

// The CDB from `argv[index]` on: "[" opens it (bytes may stand against the
// brackets), "]" closes it, at most 16 bytes. `index` ends after the word
// that closed it (or after the last byte read). False for a malformed CDB.
bool parseCdb(char** argv, int argc, int& index, std::vector<uint8_t>& cdb)
{
    cdb.clear();
    if (index >= argc || argv[index][0] != '[')
        return false;
    std::string word = argv[index] + 1;
    bool first = true;
    while (cdb.size() < Passthrough::MaxCdbBytes) {
        if (!first) {
            if (index >= argc)
                return true;
            word = argv[index];
        }
        first = false;
        ++index;
        const std::string::size_type close = word.find(']');
        const std::string value = close == std::string::npos ? word : word.substr(0, close);
        if (!value.empty() && !hexByte(value, cdb))
            return false;
        if (close != std::string::npos)
            return true;
    }
    // Sixteen bytes read: a closing bracket standing alone still belongs
    // to the CDB.
    if (index < argc && std::strcmp(argv[index], "]") == 0)
        ++index;
    return true;
}

} // namespace

int Passthrough::directionOf(uint8_t opcode)
{
    for (const ImpliedDirection& entry : ImpliedDirections)
        if (entry.opcode == opcode)
            return entry.direction;
    return -1;
}

int64_t Passthrough::lengthOf(const std::vector<uint8_t>& cdb)
{
    const auto b = [&](std::size_t n) -> int64_t { return n < cdb.size() ? cdb[n] : 0; };
    LengthRule rule = LengthRule::None;
    for (const ImpliedLength& entry : ImpliedLengths)
        if (!cdb.empty() && entry.opcode == cdb[0])
            rule = entry.rule;
    switch (rule) {
    case LengthRule::Zero:
        return 0;
    case LengthRule::Byte4:
        return b(4);
    case LengthRule::Byte4Blocks:
        return b(4) == 0 ? 131072 : b(4) * 512;
    case LengthRule::Bytes3To4:
        return b(3) * 256 + b(4);
    case LengthRule::Eight:
        return 8;
    case LengthRule::Bytes7To8Blocks:
        return (b(7) * 256 + b(8)) * 512;
    case LengthRule::Bytes6To8:
        return b(6) * 65536 + b(7) * 256 + b(8);
    case LengthRule::Bytes7To8:
        return b(7) * 256 + b(8);
    case LengthRule::Byte6Blocks:
        return b(6) * 512;
    case LengthRule::Bytes6To9:
        return (b(6) << 24) + b(7) * 65536 + b(8) * 256 + b(9);
    case LengthRule::Bytes7To9Blocks:
        return (b(7) * 65536 + b(8) * 256 + b(9)) * 512;
    case LengthRule::None:
        break;
    }
    return -1;
}

int Passthrough::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void Passthrough::menuEntry()
{
    printMenuLine(Word, "sends a passthrough SCSI command to a device");
}

void Passthrough::displayHelp()
{
    put(" Usage: PASSTHROUGH <Controller#> <Channel# ID#> <read|notransfer> [length] <[> <CDB> <]> [rawhex] [noprompt] [nologs]\n"
        " Usage: PASSTHROUGH <Controller#> <Channel# ID#> <readwithsense|notransferwithsense> [length] <[> <CDB> <]> [rawhex] [noprompt] [nologs]\n"
        "        PASSTHROUGH <Controller#> <Channel# ID#> <write> [length] <[> <CDB> <]> <Filename> [rawhex] [noprompt]\n"
        "        PASSTHROUGH <Controller#> <Channel# ID#> <writewithsense> [length] <[> <CDB> <]> <Filename> [rawhex] [noprompt]\n"
        "        PASSTHROUGH <Controller#> <Channel# ID#1-ID#2> <read> [length] <[> <CDB> <]> [rawhex] [noprompt]\n"
        "        PASSTHROUGH <Controller#> <Channel# ID#1, ID#2, #ID#3> <read> [length] <[> <CDB> <]> [rawhex] [noprompt]\n"
        " Example: PASSTHROUGH 1 0 1 read 512 [ 28 00 00 00 00 00 00 02 00 00 ] \n"
        " Example: PASSTHROUGH 1 0 1 readwithsense 512 [ 28 00 00 00 00 00 00 02 00 00 ] \n"
        " Example: PASSTHROUGH 1 0 1 write 512 [ 2A 00 00 00 00 00 00 02 00 00 ] C:\\file.txt \n"
        " Example: PASSTHROUGH 1 0 1 writewithsense 512 [ 2A 00 00 00 00 00 00 02 00 00 ] C:\\file.txt \n"
        " Example: PASSTHROUGH 1 0 1 writewithsense 512 [ 2A 00 00 00 00 00 00 02 00 00 ] /usr/file.txt \n");
    printHelpSeparator();
    put("\n"
        " Sends a passthrough SCSI command.  The CDB bytes are \n"
        " enclosed in square brackets, hex encoded, space-delimited,\n"
        " and must number 6, 10, 12 or 16 bytes.  Read data may be redirected to a\n"
        " file.  Write data is taken from the specified file.  Transfers are limited\n"
        " to 2048 bytes.  Transfer lengths are inferred for common SCSI CDBs but\n"
        " may be overridden using the length parameter.\n"
        " rawhex      : Displays Hex Data only of the Passthrough Response\n"
        " Some controllers do not support this operation.\n"
        "\n"
        " noprompt    : do not prompt for confirmation\n"
        "\n");
}

int Passthrough::loadArguments(char** argv, int argc, NexlorPlugin* library)
{
    devices.clear();
    cdb.clear();
    dataFile.clear();
    rawhex = false;
    length = 0;
    if (argc < 7)
        return 3;
    const int controller = parseControllerNumber(argv[2], adapterNumber, library);
    if (controller == 3)
        return 3;
    if (QELM_DEBUG)
        std::fprintf(stderr, "%s: adapter: %d\n", Word, static_cast<int>(adapterNumber));
    if (controller != 0)
        return controller;
    channel = ascii2int(argv[3]);
    if (channel == INVALID)
        return 3;
    if (QELM_DEBUG)
        std::fprintf(stderr, "%s: channel: %d\n", Word, static_cast<int>(channel));
    if (!parseDeviceIds(argv[4], devices))
        return 3;
    if (QELM_DEBUG && !devices.empty())
        std::fprintf(stderr, "%s: device: %d\n", Word, static_cast<int>(devices.front()));

    int index = 5;
    int given = -1;
    for (const DirectionWord& entry : Directions)
        if (sameWord(argv[index], entry.word)) {
            given = entry.direction;
            ++index;
            break;
        }
    int64_t givenLength = -1;
    if (index < argc && ascii2int(argv[index]) != INVALID) {
        givenLength = ascii2int(argv[index]);
        ++index;
    }
    if (!parseCdb(argv, argc, index, cdb) || cdb.empty())
        return 3;
    if (given < 0) {
        given = directionOf(cdb[0]);
        if (given < 0)
            return 3;
    }
    direction = static_cast<EnumDirection>(given);
    if (QELM_DEBUG)
        std::fprintf(stderr, "%s: direction: %d\n", Word, static_cast<int>(direction));
    if (givenLength < 0) {
        if (transfersData(direction)) {
            givenLength = lengthOf(cdb);
            if (givenLength < 0)
                return 3;
        } else {
            givenLength = 0;
        }
        if (QELM_DEBUG)
            std::fprintf(stderr, "%s: overridden length: %d\n", Word, static_cast<int>(givenLength));
    }
    length = static_cast<uint32_t>(givenLength);
    if (index < argc && sameWord(argv[index], "rawhex")) {
        rawhex = true;
        ++index;
    }
    if (isWrite(direction)) {
        if (index >= argc)
            return 3;
        dataFile = std::string(argv[index]).substr(0, MaxPathLength);
    }
    debugArgumentsValid(Word);
    return 0;
}

int Passthrough::execute(NexlorPlugin* library)
{
    debugExecuting(Word);
    if (devices.empty())
        return 5;
    Adapter* controller = Frontend::controllerAt(library, adapterNumber);
    const bool several = devices.size() > 1;
    // A device that failed stays the result when a later one succeeds.
    bool anyFailure = false;
    Ret firstFailure;
    for (int32_t device : devices) {
        const int outcome = serve(library, controller, device, several);
        if (outcome != 0)
            return outcome;
        if (sent && returnCodes.GetReturnCode() != 0 && !anyFailure) {
            anyFailure = true;
            firstFailure = returnCodes;
        }
    }
    if (anyFailure)
        returnCodes = firstFailure;
    return 5;
}

// One device: 0 to go on with the next id, else the command's outcome.
int Passthrough::serve(NexlorPlugin* library, Adapter* controller, int32_t device, bool several)
{
    sent = false;
    if (controller == nullptr || Frontend::deviceAt(controller, static_cast<uint64_t>(channel),
                                                    static_cast<uint64_t>(device)) == nullptr) {
        if (!several) {
            std::fputs("The device specified does not exist.\n", stderr);
            return 2;
        }
        put("\n");
        return 0;
    }
    const uint32_t most = controller->getMaxPassthroughBufferSize();
    if (length > most) {
        std::printf("Data length for the SCSI passthrough command is greater than the max supported value of %d bytes.\n",
                    static_cast<int>(most));
        return 2;
    }
    Buffer cdbBuffer(cdb.size(), cdb.data());
    SCSICommand command(cdbBuffer, direction);
    Buffer data(length);
    data.Clear();
    if (isRead(direction))
        command.setReadData(data);
    if (isWrite(direction)) {
        FILE* file = Platform::openStream(dataFile.c_str(), "rb");
        if (file == nullptr) {
            std::fputs("Data file not found.\n", stderr);
            return 2;
        }
        const std::size_t read = length == 0 ? 0 : std::fread(data.data, 1, length, file);
        const bool failed = std::ferror(file) != 0;
        std::fclose(file);
        if (failed) {
            std::fputs("Error reading data file.\n", stderr);
            return 2;
        }
        if (read < length) {
            std::fputs("Insufficient data read from data file.\n", stderr);
            return 2;
        }
        std::printf("Bytes read from data file: %d\n\n", static_cast<int>(read));
        command.setWriteData(data);
    }
    if (withSense(direction)) {
        Buffer sense(SenseBytes);
        sense.Clear();
        command.setSenseData(sense);
    }
    if (!rawhex) {
        put("CDB: ");
        for (uint8_t byte : cdb)
            std::printf("%02X ", byte);
        put("\n\n");
    }
    if (isWrite(direction)) {
        if (rawhex) {
            command.getWriteData().RawHexPrint(stdout);
        } else {
            std::printf("Bytes written to device: %d\n", static_cast<int>(length));
            command.getWriteData().Print(stdout);
        }
    }
    if (!userwarning("\nAre you sure you want to continue?\n"))
        return 2;
    Addr address(static_cast<uint64_t>(adapterNumber));
    address.setChannelID(static_cast<uint64_t>(channel));
    address.setDeviceID(static_cast<uint64_t>(device));
    returnCodes = library->scsiPassThruCommand(address, command);
    sent = true;
    if (isRead(direction)) {
        if (rawhex) {
            command.getReadData().RawHexPrint(stdout);
        } else {
            std::printf("Bytes read from device: %d\n", static_cast<int>(length));
            command.getReadData().Print(stdout);
        }
    }
    if (withSense(direction)) {
        put("\n");
        if (rawhex) {
            command.getSenseData().RawHexPrint(stdout);
        } else {
            std::printf("Sense data bytes from device: %d\n", static_cast<int>(SenseBytes));
            command.getSenseData().Print(stdout);
        }
    }
    put("\n");
    return 0;
}
