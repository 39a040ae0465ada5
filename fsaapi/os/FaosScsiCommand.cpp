#include "fsaapi/os/FaosScsiCommand.h"

#include "fsaapi/ctrequests/exchange/CtReadMemo.h"
#include "fsaapi/core/handles/FsaApiFrame.h"
#include "fsaapi/core/fib/FsaFib.h"
#include "fsaapi/os/FaosScsiPaths.h"
#include "fsaapi/os/FauxScsiGeneric.h"
#include "platform/Kernel.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

namespace {

// The raw request record of FSACTL_SEND_RAW_SRB.
enum : uint32_t {
    SRB_FUNCTION = 0,
    SRB_CHANNEL = 4,
    SRB_TARGET = 8,
    SRB_LUN = 12,
    SRB_TIMEOUT = 16,
    SRB_FLAGS = 20,
    SRB_REQUEST_SIZE = 24,
    SRB_RETRY_LIMIT = 28,
    SRB_CDB_LENGTH = 32,
    SRB_CDB = 36,
    SRB_SEGMENTS = 52,
    SRB_DATA_ADDRESS = 56,
    SRB_DATA_LENGTH = 64,
};
enum : uint32_t {
    REPLY_STATUS = 0,
    REPLY_REQUEST_STATUS = 4,
    REPLY_SCSI_STATUS = 8,
    REPLY_TRANSFERRED = 12,
    REPLY_SENSE_LENGTH = 16,
    REPLY_SENSE = 20,
};
constexpr uint32_t SRB_FLAG_DATA_IN = 0x40;
constexpr uint32_t SRB_FLAG_DATA_OUT = 0x80;
constexpr uint32_t SRB_REPLY_SIZE = 52;
constexpr uint32_t SRB_MAX_SENSE = 32;

bool isAtaSecurityFreeze(const FSA_SCSI_COMMAND& command)
{
    return command.cdbLength == 12 && command.cdb[0] == 0xA1 && command.cdb[9] == 0xF4;
}

FSA_STATUS sendRawRequest(FSAAPI_CONTEXT* context, const FSA_SCSI_COMMAND& command, const FaosScsiAddress& address)
{
    const uint32_t channel = address.channel, target = address.target, lun = address.lun;
    const bool withData = command.direction != FSA_SCSI_NO_DATA;
    if (withData && (command.data == nullptr || command.dataLength == 0))
        return FSA_STS_BAD_PARAMETER;
    if (context->m_osComm == nullptr || context->m_osComm->fd < 0)
        return FSA_STS_UX_IOCTL_FAILED;
    const uint32_t requestSize = withData ? 68 : 56;
    unsigned char record[68 + SRB_REPLY_SIZE] = {};
    FsaByteWriter out(record, requestSize + SRB_REPLY_SIZE);
    out.u32(SRB_FUNCTION, 0);
    out.u32(SRB_CHANNEL, channel);
    out.u32(SRB_TARGET, target);
    out.u32(SRB_LUN, lun);
    out.u32(SRB_TIMEOUT, 0);
    out.u32(SRB_FLAGS, command.direction == FSA_SCSI_DATA_IN ? SRB_FLAG_DATA_IN
                     : command.direction == FSA_SCSI_DATA_OUT ? SRB_FLAG_DATA_OUT
                                                              : 0);
    out.u32(SRB_REQUEST_SIZE, requestSize);
    out.u32(SRB_RETRY_LIMIT, 0);
    out.u32(SRB_CDB_LENGTH, command.cdbLength);
    out.copy(SRB_CDB, command.cdb, command.cdbLength);
    if (withData) {
        out.u32(SRB_SEGMENTS, 1);
        out.u64(SRB_DATA_ADDRESS, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(command.data)));
        out.u32(SRB_DATA_LENGTH, command.dataLength);
    }
    if (Platform::current().ioctl(context->m_osComm->fd, FSACTL_SEND_RAW_SRB, record) != 0)
        return errno == ENOTTY ? FSA_STS_RAW_SRB_NOT_SUPPORTED : FSA_STS_UX_IOCTL_FAILED;
    const FsaByteReader reply(record + requestSize, SRB_REPLY_SIZE);
    if (reply.u32(REPLY_STATUS) != 0)
        return FSA_STS_FAILURE;
    if (command.transferred != nullptr)
        *command.transferred = std::min(reply.u32(REPLY_TRANSFERRED), withData ? command.dataLength : 0u);
    if (command.scsiStatus != nullptr)
        *command.scsiStatus = reply.u32(REPLY_SCSI_STATUS);
    if (command.requestStatus != nullptr)
        *command.requestStatus = reply.u32(REPLY_REQUEST_STATUS);
    if (command.senseWanted != 0) {
        const uint32_t length = std::min({reply.u32(REPLY_SENSE_LENGTH), command.senseBufferSize, SRB_MAX_SENSE});
        reply.copy(REPLY_SENSE, command.senseBuffer, length);
        if (command.senseLength != nullptr)
            *command.senseLength = length;
    }
    return FSA_STS_SUCCESS;
}

// The held facts of the adapter's discovery, as the walk of the generic
// nodes keeps what it learns.
class HeldNodeFacts : public FauxScsiNodeFacts {
public:
    explicit HeldNodeFacts(FSAAPI_CONTEXT* context) : context_(context) {}
    bool recall(const std::string& key, std::string& value) override { return CtHeldFact(context_, key, value); }
    void keep(const std::string& key, const std::string& value) override { CtKeepHeldFact(context_, key, value); }

private:
    FSAAPI_CONTEXT* context_;
};

// The generic node of the device at `address`; within one discovery (a
// caller holding the adapter's answers) it is looked up once per device,
// and each /dev/sgN node a walk asks is asked once.
std::string genericNodeOf(FSAAPI_CONTEXT* context, const FauxScsiAddress& address)
{
    // Asked once per command: the key is put together without formatting,
    // in a buffer kept per thread.
    thread_local std::string key;
    key.assign("generic node ");
    faux_AppendScsiAddress(key, address);
    std::string node;
    if (CtHeldFact(context, key, node))
        return node;
    HeldNodeFacts facts(context);
    node = faux_FindScsiGenericNode(address, &facts);
    CtKeepHeldFact(context, key, node);
    return node;
}

// The device's own generic node, unless the command must go through the
// adapter: it declines a command it cannot carry, and one whose SG_IO the
// kernel refused.
bool carryOnGenericNode(FSAAPI_CONTEXT* context, const FSA_SCSI_COMMAND& command, const FaosScsiAddress& address,
                        FSA_STATUS& status)
{
    if (isAtaSecurityFreeze(command) || (command.direction != FSA_SCSI_NO_DATA && command.data == nullptr))
        return false;
    const std::string node = genericNodeOf(context, address.os);
    if (node.empty() || !faux_SendScsiGeneric(node, command))
        return false;
    status = FSA_STS_SUCCESS;
    return true;
}

// The raw request through the adapter's driver carries every command.
bool carryAsRawRequest(FSAAPI_CONTEXT* context, const FSA_SCSI_COMMAND& command, const FaosScsiAddress& address,
                       FSA_STATUS& status)
{
    status = sendRawRequest(context, command, address);
    return true;
}

} // namespace

const std::vector<FaosScsiPath>& faosScsiPaths()
{
    static const std::vector<FaosScsiPath> paths = {
        {"fsa-sg-node", carryOnGenericNode},
        {"fsa-raw-srb", carryAsRawRequest},
    };
    return paths;
}

FSA_STATUS faux_SendScsiCommand(FSAAPI_CONTEXT* context, const FSA_SCSI_COMMAND& command)
{
    if (command.senseWanted != 0 && (command.senseBuffer == nullptr || command.senseBufferSize == 0))
        return FSA_STS_BAD_PARAMETER;
    if (context == nullptr || command.device == nullptr || command.cdb == nullptr || command.cdbLength == 0 ||
        command.cdbLength > FSA_SCSI_MAX_CDB || command.direction > FSA_SCSI_DATA_OUT)
        return FSA_STS_BAD_PARAMETER;
    CtReadMemoNoteScsi(context, command.direction == FSA_SCSI_DATA_IN);
    const FSA_STORAGE_DEVICE& device = *command.device;
    const int host = context->m_osComm != nullptr ? context->m_osComm->scsiHostNumber : -1;
    const bool osAddress = device.addressKind != 0;
    const uint32_t channel = osAddress ? device.osChannel : device.bus;
    const uint32_t target = osAddress ? device.osTarget : device.target;
    const uint32_t lun = osAddress ? device.osLun : device.lun;
    const FaosScsiAddress address{
        FauxScsiAddress{host, static_cast<int>(osAddress ? channel : channel + 1), static_cast<int>(target),
                        static_cast<int>(lun)},
        channel, target, lun};
    FSA_STATUS status = FSA_STS_FAILURE;
    for (const FaosScsiPath& path : faosScsiPaths())
        if (path.carry(context, command, address, status))
            return status;
    return status;
}

FSA_STATUS faos_SendScsiCommand(FSAAPI_CONTEXT* context, const FSA_STORAGE_DEVICE* device, uint32_t cdbLength,
                                const unsigned char* cdb, uint32_t* transferred, void* data, uint32_t dataLength,
                                uint32_t direction, int senseWanted, uint32_t* senseLength, unsigned char* senseBuffer,
                                uint32_t senseBufferSize, uint32_t* scsiStatus, uint32_t* requestStatus)
{
    const FSA_SCSI_COMMAND command{device,      cdbLength,   cdb,         transferred,     data,
                                   dataLength,  direction,   senseWanted, senseLength,     senseBuffer,
                                   senseBufferSize, scsiStatus, requestStatus};
    return FsaApiBoundary([&] { return faux_SendScsiCommand(context, command); });
}
