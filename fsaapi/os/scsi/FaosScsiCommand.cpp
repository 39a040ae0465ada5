#include "fsaapi/os/scsi/FaosScsiCommand.h"

#include "common/records/AtaCommandCodes.h"
#include "fsaapi/context/CtReadMemoKeeping.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/base/FsaApiBoundary.h"
#include "fsaapi/base/fib/FsaFib.h"
#include "fsaapi/context/FauxCommContext.h"
#include "fsaapi/os/scsi/FaosScsiPaths.h"
#include "fsaapi/os/scsi/FauxScsiGeneric.h"
#include "common/records/ScsiOperationCodes.h"
#include "common/records/aacraid/AacRawSrbLayout.h"
#include "platform/Kernel.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

namespace {

namespace Srb = StructureLayouts::AacLayout::Srb;
namespace SrbReply = StructureLayouts::AacLayout::SrbReply;

// The places of the raw request (FSACTL_SEND_RAW_SRB) and of its reply.
constexpr uint32_t SRB_FUNCTION = Srb::at("Function");
constexpr uint32_t SRB_CHANNEL = Srb::at("Channel");
constexpr uint32_t SRB_TARGET = Srb::at("Id");
constexpr uint32_t SRB_LUN = Srb::at("Lun");
constexpr uint32_t SRB_TIMEOUT = Srb::at("Timeout");
constexpr uint32_t SRB_FLAGS = Srb::at("Flags");
constexpr uint32_t SRB_REQUEST_SIZE = Srb::at("Count");
constexpr uint32_t SRB_RETRY_LIMIT = Srb::at("RetryLimit");
constexpr uint32_t SRB_CDB_LENGTH = Srb::at("CdbSize");
constexpr uint32_t SRB_CDB = Srb::at("Cdb");
constexpr uint32_t SRB_SEGMENTS = Srb::at("SgCount");
constexpr uint32_t SRB_DATA_ADDRESS = Srb::at("SgAddressLow");
constexpr uint32_t SRB_DATA_LENGTH = Srb::at("SgLength");
constexpr uint32_t REPLY_STATUS = SrbReply::at("Status");
constexpr uint32_t REPLY_REQUEST_STATUS = SrbReply::at("SrbStatus");
constexpr uint32_t REPLY_SCSI_STATUS = SrbReply::at("ScsiStatus");
constexpr uint32_t REPLY_TRANSFERRED = SrbReply::at("DataTransferLength");
constexpr uint32_t REPLY_SENSE_LENGTH = SrbReply::at("SenseSize");
constexpr uint32_t REPLY_SENSE = SrbReply::at("Sense");
static_assert(Srb::at("SgAddressHigh") == SRB_DATA_ADDRESS + 4, "the data address is one little-endian 64-bit word");
static_assert(FSA_SCSI_MAX_CDB == Srb::CdbRoom, "every CDB the API takes fits the request");

bool isAtaSecurityEraseUnit(const FSA_SCSI_COMMAND& command)
{
    return command.cdbLength == 12 && command.cdb[0] == StructureLayouts::ScsiOperation::AtaPassThrough12 &&
           command.cdb[9] == StructureLayouts::AtaCommand::SecurityEraseUnit;
}

FSA_STATUS sendRawRequest(FSAAPI_CONTEXT* context, const FSA_SCSI_COMMAND& command, const FaosScsiAddress& address)
{
    const uint32_t channel = address.channel, target = address.target, lun = address.lun;
    const bool withData = command.direction != FSA_SCSI_NO_DATA;
    if (withData && (command.data == nullptr || command.dataLength == 0))
        return FSA_STS_BAD_PARAMETER;
    if (context->m_osComm == nullptr || context->m_osComm->fd < 0)
        return FSA_STS_UX_IOCTL_FAILED;
    const uint32_t requestSize = withData ? Srb::SizeWithData : Srb::SizeWithoutData;
    unsigned char record[Srb::SizeWithData + SrbReply::RecordSize] = {};
    FsaByteWriter out(record, requestSize + SrbReply::RecordSize);
    out.u32(SRB_FUNCTION, 0);
    out.u32(SRB_CHANNEL, channel);
    out.u32(SRB_TARGET, target);
    out.u32(SRB_LUN, lun);
    out.u32(SRB_TIMEOUT, 0);
    out.u32(SRB_FLAGS, command.direction == FSA_SCSI_DATA_IN ? Srb::FlagDataIn
                     : command.direction == FSA_SCSI_DATA_OUT ? Srb::FlagDataOut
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
        return errno == ENOTTY ? FSA_STS_NOT_IMPLEMENTED : FSA_STS_UX_IOCTL_FAILED;
    const FsaByteReader reply(record + requestSize, SrbReply::RecordSize);
    if (reply.u32(REPLY_STATUS) != 0)
        return FSA_STS_FAILURE;
    if (command.transferred != nullptr)
        *command.transferred = std::min(reply.u32(REPLY_TRANSFERRED), withData ? command.dataLength : 0u);
    if (command.scsiStatus != nullptr)
        *command.scsiStatus = reply.u32(REPLY_SCSI_STATUS);
    if (command.requestStatus != nullptr)
        *command.requestStatus = reply.u32(REPLY_REQUEST_STATUS);
    if (command.senseWanted != 0) {
        // The device's sense as far as the reply's sense area holds it.
        const uint32_t length = SrbReply::senseCopied(reply.u32(REPLY_SENSE_LENGTH), command.senseBufferSize);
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
    if (isAtaSecurityEraseUnit(command) || (command.direction != FSA_SCSI_NO_DATA && command.data == nullptr))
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
