#include "fsaapi/os/scsi/FauxScsiGeneric.h"

#include "fsaapi/os/services/FauxTextFile.h"
#include "platform/Kernel.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <scsi/sg.h>
#include <sys/stat.h>

namespace {

constexpr unsigned SgTimeoutMilliseconds = 60000;

// Masked SCSI statuses of the SG_IO header.
enum : unsigned char {
    MaskedGood = 0x00,
    MaskedConditionGood = 0x02,
    MaskedBusy = 0x04,
    MaskedIntermediateGood = 0x08,
    MaskedIntermediateConditionGood = 0x0A,
    MaskedCommandTerminated = 0x11,
    MaskedQueueFull = 0x14,
};

uint32_t requestStatusOf(unsigned char masked)
{
    switch (masked) {
    case MaskedGood:
    case MaskedConditionGood:
    case MaskedIntermediateGood:
    case MaskedIntermediateConditionGood:
        return FSA_SCSI_REQUEST_GOOD;
    case MaskedBusy:
    case MaskedQueueFull:
        return FSA_SCSI_REQUEST_BUSY;
    case MaskedCommandTerminated:
        return FSA_SCSI_REQUEST_TERMINATED;
    default:
        return FSA_SCSI_REQUEST_CHECK;
    }
}

// The request status of a host byte the kernel set: the SRB status a raw
// request through the adapter ends with for the same fault.
struct HostStatusRequest {
    unsigned short hostStatus;
    uint32_t requestStatus;
};

constexpr HostStatusRequest HostStatusRequests[] = {
    {0x01, FSA_SCSI_REQUEST_SELECTION_TIMEOUT}, // DID_NO_CONNECT
    {0x02, FSA_SCSI_REQUEST_BUSY},              // DID_BUS_BUSY
    {0x03, FSA_SCSI_REQUEST_TIMEOUT},           // DID_TIME_OUT
    {0x04, FSA_SCSI_REQUEST_INVALID_TARGET},    // DID_BAD_TARGET
    {0x05, FSA_SCSI_REQUEST_TERMINATED},        // DID_ABORT
    {0x06, FSA_SCSI_REQUEST_PARITY_ERROR},      // DID_PARITY
    {0x08, FSA_SCSI_REQUEST_BUS_RESET},         // DID_RESET
};

constexpr unsigned short DriverSense = 0x08;   // DRIVER_SENSE: sense data is present, no fault
constexpr unsigned short DriverTimedOut = 0x06; // DRIVER_TIMEOUT

// The request status of a delivered SG_IO: the host and driver status
// first (a command that never reached the device, or that the driver gave
// up on, failed whatever its SCSI status reads), then the device's status;
// a good command that moved less than asked is a data under-run, as on
// the raw path.
uint32_t requestStatusOf(const sg_io_hdr_t& header, bool residualValid)
{
    if (header.host_status != 0) {
        for (const HostStatusRequest& entry : HostStatusRequests)
            if (entry.hostStatus == header.host_status)
                return entry.requestStatus;
        return FSA_SCSI_REQUEST_CHECK;
    }
    const unsigned short driver = static_cast<unsigned short>(header.driver_status & ~DriverSense);
    if (driver == DriverTimedOut)
        return FSA_SCSI_REQUEST_TIMEOUT;
    if (driver != 0 || !residualValid)
        return FSA_SCSI_REQUEST_CHECK;
    const uint32_t status = requestStatusOf(header.masked_status);
    if (status == FSA_SCSI_REQUEST_GOOD && header.resid > 0)
        return FSA_SCSI_REQUEST_UNDERRUN;
    return status;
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
    const int fd = kernel.open(node, dataIn ? O_RDONLY : O_RDWR);
    if (fd < 0)
        return false;
    unsigned char cdb[FSA_SCSI_MAX_CDB];
    std::memcpy(cdb, command.cdb, command.cdbLength);
    sg_io_hdr_t header{};
    header.interface_id = 'S';
    header.dxfer_direction = command.direction == FSA_SCSI_NO_DATA ? SG_DXFER_NONE
                           : dataIn                               ? SG_DXFER_TO_FROM_DEV
                                                                  : SG_DXFER_TO_DEV;
    header.cmd_len = static_cast<unsigned char>(command.cdbLength);
    header.cmdp = cdb;
    header.dxferp = command.direction == FSA_SCSI_NO_DATA ? nullptr : command.data;
    header.dxfer_len = command.direction == FSA_SCSI_NO_DATA ? 0 : command.dataLength;
    unsigned char sense[32] = {};
    header.sbp = command.senseBuffer != nullptr ? command.senseBuffer : sense;
    const uint32_t senseRoom = command.senseBuffer != nullptr ? command.senseBufferSize : sizeof sense;
    header.mx_sb_len = static_cast<unsigned char>(senseRoom > 255 ? 255 : senseRoom);
    header.timeout = SgTimeoutMilliseconds;
    const int result = kernel.ioctl(fd, SG_IO, &header);
    kernel.close(fd);
    if (result < 0)
        return false;
    const bool residualValid = header.resid >= 0 && static_cast<uint32_t>(header.resid) <= header.dxfer_len;
    if (command.transferred != nullptr)
        *command.transferred = residualValid ? header.dxfer_len - static_cast<uint32_t>(header.resid) : 0;
    const unsigned char senseWritten = header.sb_len_wr <= header.mx_sb_len ? header.sb_len_wr : header.mx_sb_len;
    if (command.requestStatus != nullptr)
        *command.requestStatus =
            requestStatusOf(header, residualValid) | (senseWritten != 0 ? FSA_SCSI_REQUEST_SENSE_VALID : 0u);
    if (command.scsiStatus != nullptr)
        *command.scsiStatus = header.status;
    if (command.senseLength != nullptr)
        *command.senseLength = senseWritten;
    return true;
}
