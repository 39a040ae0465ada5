#include "transport/passthrough/AacPassthrough.h"

#include "transport/passthrough/SrbOutcome.h"
#include "transport/records/AacLayout.h"
#include "transport/TransportLog.h"
#include "common/bytes/WireBytes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <linux/cciss_defs.h>
#include <vector>

namespace Core {
namespace SysMod {

using namespace Interface::SysMod::Command;

bool SendFIB2(OpenDeviceNode& node, unsigned char* fib, unsigned int& error)
{
    return SendIOCTL(node.fd, Aac::SendFib, fib, error);
}

void prepareFib2(unsigned char* fib, uint16_t command)
{
    Common::WireBytes wire(fib, Aac::Fib::BufferSize);
    wire.zero(0, Aac::Fib::BufferSize);
    wire.setLe32(Aac::Fib::at("XferState"), 1);
    wire.setLe16(Aac::Fib::at("Command"), command);
    wire.set8(Aac::Fib::at("StructType"), 4);
    wire.setLe16(Aac::Fib::at("Size"), 4);
    wire.setLe16(Aac::Fib::at("SenderSize"), Aac::Fib::Used);
}

bool SendQORSCSIPassthrough(OpenDeviceNode& node, uint8_t bus, uint8_t target, uint8_t lun, uint8_t cdbLength,
                            const unsigned char* cdb, uint32_t& transferred, unsigned char* data,
                            uint32_t dataLength, EnTransferType transfer, uint32_t& senseLength,
                            unsigned char* sense, uint32_t senseBufferLength, uint8_t& scsiStatus,
                            uint8_t& srbStatus, unsigned int* ioctlError)
{
    unsigned int scratch = 0;
    unsigned int& error = ioctlError != nullptr ? *ioctlError : scratch;
    const bool withData = transfer != TransferNone;
    if (cdb == nullptr || cdbLength > 16 || (withData && (data == nullptr || dataLength == 0))) {
        error = EINVAL;
        return false;
    }
    if (!node.isOpen()) {
        error = node.error;
        return false;
    }
    const uint32_t requestSize = withData ? Aac::Srb::SizeWithData : Aac::Srb::SizeWithoutData;
    std::vector<unsigned char> storage(requestSize + Aac::SrbReply::RecordSize, 0);
    Common::WireBytes request(storage.data(), requestSize);
    Common::WireBytes reply(storage.data() + requestSize, Aac::SrbReply::RecordSize);

    uint32_t flags = 0;
    if (transfer == TransferIn)
        flags = Aac::Srb::FlagDataIn;
    else if (transfer == TransferOut)
        flags = Aac::Srb::FlagDataOut;
    else if (transfer == TransferInOut)
        flags = Aac::Srb::FlagDataIn | Aac::Srb::FlagDataOut;
    request.setLe32(Aac::Srb::at("Function"), 0);
    request.setLe32(Aac::Srb::at("Channel"), bus);
    request.setLe32(Aac::Srb::at("Id"), target);
    request.setLe32(Aac::Srb::at("Lun"), lun);
    request.setLe32(Aac::Srb::at("Timeout"), 0);
    request.setLe32(Aac::Srb::at("Flags"), flags);
    request.setLe32(Aac::Srb::at("Count"), requestSize);
    request.setLe32(Aac::Srb::at("RetryLimit"), 0);
    request.setLe32(Aac::Srb::at("CdbSize"), cdbLength);
    request.copyIn(Aac::Srb::at("Cdb"), cdb, cdbLength);
    if (withData) {
        const uint64_t address = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(data));
        request.setLe32(Aac::Srb::at("SgCount"), 1);
        request.setLe32(Aac::Srb::at("SgAddressLow"), static_cast<uint32_t>(address));
        request.setLe32(Aac::Srb::at("SgAddressHigh"), static_cast<uint32_t>(address >> 32));
        request.setLe32(Aac::Srb::at("SgLength"), dataLength);
    }
    if (!SendIOCTL(node.fd, Aac::SendRawSrb, storage.data(), error)) {
        if (error == ENOTTY)
            transportLog(LogMask::Scsi, "ioctl FSACTL_SEND_RAW_SRB not implemented by driver");
        else
            transportLog(LogMask::Scsi, "Failed ioctl:FSACTL_SEND_RAW_SRB, errno=%d:%s\n", static_cast<int>(error),
                         error == 0 ? "" : std::strerror(static_cast<int>(error)));
        return false;
    }
    const uint32_t status = reply.le32(Aac::SrbReply::at("Status"));
    if (status != 0) {
        transportLog(LogMask::Scsi, "SCSI command not sent, Firmware Status: %d\n", static_cast<int>(status));
        error = EIO;
        return false;
    }
    // A transfer can not be longer than the buffer it went to.
    transferred = std::min(reply.le32(Aac::SrbReply::at("DataTransferLength")), withData ? dataLength : 0u);
    scsiStatus = static_cast<uint8_t>(reply.le32(Aac::SrbReply::at("ScsiStatus")));
    srbStatus = static_cast<uint8_t>(reply.le32(Aac::SrbReply::at("SrbStatus")));
    transportLog(LogMask::Scsi, "SCSI Status: %d, SRB Status: %d\n", scsiStatus, srbStatus);
    if (sense != nullptr && senseBufferLength != 0) {
        const uint32_t size =
            std::min<uint32_t>(reply.le32(Aac::SrbReply::at("SenseSize")), Aac::SrbReply::field("Sense").size);
        senseLength = std::min(senseBufferLength, size);
        reply.copyOut(Aac::SrbReply::at("Sense"), sense, senseLength);
    }
    return true;
}

void fillModifiedCsmiHeader(unsigned char* buffer, uint32_t size, uint32_t controlCode)
{
    Common::WireBytes wire(buffer, size);
    wire.setLe32(Aac::Modified::at("HeaderLength"), Aac::Modified::HeaderSize);
    wire.zero(Aac::Modified::at("Signature"), Aac::Modified::field("Signature").size);
    wire.setLe32(Aac::Modified::at("Timeout"), Aac::Modified::TimeoutSeconds);
    wire.setLe32(Aac::Modified::at("ControlCode"), controlCode);
    wire.setLe32(Aac::Modified::at("ReturnCode"), 0);
    wire.setLe32(Aac::Modified::at("Length"), size - Aac::Modified::HeaderSize);
}

bool sendWrappedCsmiBuffer(OpenDeviceNode& node, uint8_t bus, uint8_t target, uint8_t lun, uint8_t cdbControlCode,
                           unsigned char* buffer, uint32_t size, uint16_t& wrapperStatus, unsigned int& error)
{
    wrapperStatus = CMD_HARDWARE_ERR;
    if (size > 0xFFFF) { // the CDB carries the size in 16 bits
        error = EINVAL;
        return false;
    }
    unsigned char cdb[16] = {};
    cdb[0] = 0x27; // BMIC write
    cdb[5] = cdbControlCode;
    cdb[6] = Aac::WrapperOpcode;
    cdb[7] = static_cast<unsigned char>(size >> 8);
    cdb[8] = static_cast<unsigned char>(size);
    unsigned char sense[32] = {};
    uint32_t transferred = 0;
    uint32_t senseLength = 0;
    uint8_t srbStatus = 0;
    uint8_t scsiStatus = 0;
    if (!SendQORSCSIPassthrough(node, bus, target, lun, sizeof cdb, cdb, transferred, buffer, size, TransferInOut,
                                senseLength, sense, sizeof sense, scsiStatus, srbStatus, &error))
        return false;
    const uint16_t status = commandStatusOfSrb(srbStatus, transferred, size, scsiStatus);
    if (status == CMD_SUCCESS && scsiStatus == 0 && transferred == size)
        wrapperStatus = CMD_SUCCESS;
    else
        wrapperStatus = status == CMD_SUCCESS ? static_cast<uint16_t>(CMD_DATA_UNDERRUN) : status;
    if (wrapperStatus != CMD_SUCCESS)
        transportLog(LogMask::Scsi, "Wrapped CSMI buffer not answered: SRB status %d, %u of %u bytes moved\n",
                     static_cast<int>(srbStatus), static_cast<unsigned>(transferred), static_cast<unsigned>(size));
    return true;
}

uint16_t commandStatusOfCsmiReturnCode(uint32_t returnCode)
{
    return returnCode == 0 ? static_cast<uint16_t>(CMD_SUCCESS) : static_cast<uint16_t>(CMD_INVALID);
}

} // namespace SysMod
} // namespace Core
