#include "fsaapi/os/scsi/FauxScsiGeneric.h"

#include "common/records/ScsiStatusAndSenseKeys.h"
#include "common/records/aacraid/AacSrbStatus.h"
#include "fsaapi/os/services/FauxTextFile.h"
#include "platform/Kernel.h"
#include "transport/commands/KernelStatusBytes.h"
#include "transport/passthrough/SgIo.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <scsi/sg.h>
#include <sys/stat.h>

namespace {

namespace Command = Interface::SysMod::Command;
namespace HostByte = Interface::SysMod::Command::HostByte;
namespace ScsiStatus = StructureLayouts::ScsiStatus;
namespace Srb = StructureLayouts::AacLayout::SrbStatus;

constexpr uint32_t SgTimeoutMilliseconds = 60000;

// The request status of a SCSI status byte the device answered with, its
// reserved low bit ignored (as the sg driver's masked status ignores it);
// any status not here is an error.
struct ScsiStatusRequest {
    uint8_t scsiStatus;
    uint32_t requestStatus;
};

constexpr uint8_t ReservedStatusBit = 0x01;

constexpr ScsiStatusRequest ScsiStatusRequests[] = {
    {ScsiStatus::Good, Srb::Success},
    {ScsiStatus::ConditionMet, Srb::Success},
    {ScsiStatus::Intermediate, Srb::Success},
    {ScsiStatus::IntermediateConditionMet, Srb::Success},
    {ScsiStatus::Busy, Srb::Busy},
    {ScsiStatus::TaskSetFull, Srb::Busy},
    {ScsiStatus::CommandTerminated, Srb::Aborted},
};

// The request status of a host byte the kernel set: the SRB status a raw
// request through the adapter ends with for the same fault; any other
// host byte is an error.
struct HostStatusRequest {
    uint32_t hostStatus;
    uint32_t requestStatus;
};

constexpr HostStatusRequest HostStatusRequests[] = {
    {HostByte::NoConnect, Srb::SelectionTimeout},
    {HostByte::BusBusy, Srb::Busy},
    {HostByte::TimedOut, Srb::Timeout},
    {HostByte::BadTarget, Srb::InvalidTarget},
    {HostByte::Aborted, Srb::Aborted},
    {HostByte::Parity, Srb::ParityError},
    {HostByte::BusReset, Srb::BusReset},
};

template <class Entry, std::size_t N, class Key>
uint32_t requestStatusIn(const Entry (&table)[N], Key Entry::*key, Key value)
{
    for (const Entry& entry : table)
        if (entry.*key == value)
            return entry.requestStatus;
    return Srb::Error;
}

// The request status of a delivered SG_IO that offered `asked` bytes: the
// host byte first (a command that never reached the device failed whatever
// its SCSI status reads), then the kernel's judgement of the exchange (a
// device that did not answer timed out; a driver fault or a bad residual
// is an error), then the device's status; a good command that moved less
// than asked is a data under-run (the status of an under-run or an
// over-run), as on the raw path.
uint32_t requestStatusOf(const Core::SysMod::SgIoOutcome& outcome, uint32_t asked)
{
    if (outcome.hostStatus != 0)
        return requestStatusIn(HostStatusRequests, &HostStatusRequest::hostStatus, outcome.hostStatus);
    switch (Core::SysMod::sgKernelFailure(outcome)) {
    case 0:
        break;
    case ETIMEDOUT:
        return Srb::Timeout;
    default:
        return Srb::Error;
    }
    const uint8_t status = static_cast<uint8_t>(outcome.scsiStatus & ~ReservedStatusBit);
    const uint32_t request = requestStatusIn(ScsiStatusRequests, &ScsiStatusRequest::scsiStatus, status);
    if (request == Srb::Success && outcome.transferred < asked)
        return Srb::DataOverrun;
    return request;
}

bool nodeExists(const std::string& node)
{
    struct stat info;
    return Platform::current().stat(node, info) == 0;
}

// Writes `value` in decimal just before `end`; returns where it begins.
char* decimalBefore(char* end, int value)
{
    unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    do {
        *--end = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        *--end = '-';
    return end;
}

std::string addressText(const FauxScsiAddress& address)
{
    std::string text;
    faux_AppendScsiAddress(text, address);
    return text;
}

// What a node of the walk answers: "" when it does not exist (the walk
// ends there), "-" when it cannot be opened or does not tell its address,
// else its address as "host:channel:target:lun".
std::string askNode(const std::string& node)
{
    if (!nodeExists(node))
        return "";
    Platform::Kernel& kernel = Platform::current();
    const int fd = kernel.open(node, O_RDONLY);
    if (fd < 0)
        return "-";
    sg_scsi_id id{};
    const bool told = kernel.ioctl(fd, SG_GET_SCSI_ID, &id) == 0;
    kernel.close(fd);
    return told ? addressText(FauxScsiAddress{static_cast<int>(id.host_no), static_cast<int>(id.channel),
                                              static_cast<int>(id.scsi_id), static_cast<int>(id.lun)})
                : "-";
}

std::string nodePath(int number) { return Platform::path("/dev/sg" + std::to_string(number)); }

std::string nodeAnswer(int number, FauxScsiNodeFacts* facts)
{
    if (facts == nullptr)
        return askNode(nodePath(number));
    const std::string key = "generic walk " + std::to_string(number);
    std::string answer;
    if (facts->recall(key, answer))
        return answer;
    answer = askNode(nodePath(number));
    facts->keep(key, answer);
    return answer;
}

} // namespace

void faux_AppendScsiAddress(std::string& text, const FauxScsiAddress& address)
{
    // Written from the end into one buffer and appended at once: the key
    // of every SCSI command is made this way.
    char digits[4 * 12];
    char* end = digits + sizeof digits;
    char* at = decimalBefore(end, address.lun);
    *--at = ':';
    at = decimalBefore(at, address.target);
    *--at = ':';
    at = decimalBefore(at, address.channel);
    *--at = ':';
    at = decimalBefore(at, address.host);
    text.append(at, static_cast<size_t>(end - at));
}

std::string faux_FindScsiGenericNode(const FauxScsiAddress& address, FauxScsiNodeFacts* facts)
{
    const std::string name = addressText(address);
    std::string attribute("/sys/class/scsi_device/");
    attribute.append(name).append("/device/generic/dev");
    std::string dev;
    if (faux_ReadTextFile(Platform::path(attribute), 10, dev)) {
        int major = 0, minor = 0;
        if (std::sscanf(dev.c_str(), "%d:%d", &major, &minor) != 2 || minor < 0)
            return "";
        return nodePath(minor);
    }
    for (int n = 0;; ++n) {
        const std::string answer = nodeAnswer(n, facts);
        if (answer.empty())
            return "";
        if (answer == name)
            return nodePath(n);
    }
}

bool faux_SendScsiGeneric(const std::string& node, const FSA_SCSI_COMMAND& command)
{
    Platform::Kernel& kernel = Platform::current();
    const bool dataIn = command.direction == FSA_SCSI_DATA_IN;
    const bool withData = command.direction != FSA_SCSI_NO_DATA;
    const int fd = kernel.open(node, dataIn ? O_RDONLY : O_RDWR);
    if (fd < 0)
        return false;
    unsigned char cdb[FSA_SCSI_MAX_CDB];
    std::memcpy(cdb, command.cdb, command.cdbLength);
    unsigned char sense[32] = {};
    Core::SysMod::SgIoExchange exchange;
    // A read goes both ways: the sg driver then starts from the caller's
    // buffer, so the bytes a short answer leaves are the caller's own.
    exchange.transfer = !withData ? Command::TransferNone : dataIn ? Command::TransferInOut : Command::TransferOut;
    exchange.cdb = cdb;
    exchange.cdbLength = static_cast<uint8_t>(command.cdbLength);
    exchange.data = withData ? static_cast<unsigned char*>(command.data) : nullptr;
    exchange.dataLength = withData ? command.dataLength : 0;
    exchange.sense = command.senseBuffer != nullptr ? command.senseBuffer : sense;
    exchange.senseLength = command.senseBuffer != nullptr ? command.senseBufferSize : sizeof sense;
    exchange.timeoutMilliseconds = SgTimeoutMilliseconds;
    Core::SysMod::SgIoOutcome outcome;
    unsigned int error = 0;
    const bool sent = Core::SysMod::exchangeSgIo(fd, false, exchange, outcome, error);
    kernel.close(fd);
    if (!sent)
        return false;
    if (command.transferred != nullptr)
        *command.transferred = outcome.transferred;
    if (command.requestStatus != nullptr)
        *command.requestStatus = requestStatusOf(outcome, exchange.dataLength) |
                                 (outcome.senseReturned != 0 ? uint32_t{Srb::SenseValid} : 0u);
    if (command.scsiStatus != nullptr)
        *command.scsiStatus = outcome.scsiStatus;
    if (command.senseLength != nullptr)
        *command.senseLength = outcome.senseReturned;
    return true;
}
