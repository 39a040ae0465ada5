#include "transport/passthrough/AacPassthrough.h"

#include "common/records/ScsiOperationCodes.h"
#include "transport/passthrough/SrbOutcome.h"
#include "transport/records/aacraid/AacWrappedCsmiLayout.h"
#include "common/records/aacraid/AacFibLayout.h"
#include "common/records/aacraid/AacIoctlNumbers.h"
#include "common/records/aacraid/AacRawSrbLayout.h"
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
    return SendIOCTL(node.fd, StructureLayouts::AacLayout::SendFib, fib, error);
}

constexpr auto FibXferState = StructureLayouts::AacLayout::Fib::at("XferState");
constexpr auto FibCommand = StructureLayouts::AacLayout::Fib::at("Command");
constexpr auto FibStructType = StructureLayouts::AacLayout::Fib::at("StructType");
constexpr auto FibSize = StructureLayouts::AacLayout::Fib::at("Size");
constexpr auto FibSenderSize = StructureLayouts::AacLayout::Fib::at("SenderSize");

void prepareFib2(unsigned char* fib, uint16_t command)
{
    Common::WireBytes wire(fib, StructureLayouts::AacLayout::Fib::LargeRecordSize);
    wire.zero(0, StructureLayouts::AacLayout::Fib::LargeRecordSize);
    wire.setLe32(FibXferState, 1);
    wire.setLe16(FibCommand, command);
    wire.set8(FibStructType, 4);
    wire.setLe16(FibSize, 4);
    wire.setLe16(FibSenderSize, StructureLayouts::AacLayout::Fib::RecordSize);
}

constexpr auto SrbFunction = StructureLayouts::AacLayout::Srb::at("Function");
constexpr auto SrbChannel = StructureLayouts::AacLayout::Srb::at("Channel");
constexpr auto SrbId = StructureLayouts::AacLayout::Srb::at("Id");
constexpr auto SrbLun = StructureLayouts::AacLayout::Srb::at("Lun");
constexpr auto SrbTimeout = StructureLayouts::AacLayout::Srb::at("Timeout");
constexpr auto SrbFlags = StructureLayouts::AacLayout::Srb::at("Flags");
constexpr auto SrbCount = StructureLayouts::AacLayout::Srb::at("Count");
constexpr auto SrbRetryLimit = StructureLayouts::AacLayout::Srb::at("RetryLimit");
constexpr auto SrbCdbSize = StructureLayouts::AacLayout::Srb::at("CdbSize");
constexpr auto SrbCdb = StructureLayouts::AacLayout::Srb::at("Cdb");
constexpr auto SrbSgCount = StructureLayouts::AacLayout::Srb::at("SgCount");
constexpr auto SrbSgAddressLow = StructureLayouts::AacLayout::Srb::at("SgAddressLow");
constexpr auto SrbSgAddressHigh = StructureLayouts::AacLayout::Srb::at("SgAddressHigh");
constexpr auto SrbSgLength = StructureLayouts::AacLayout::Srb::at("SgLength");
constexpr auto SrbReplyStatus = StructureLayouts::AacLayout::SrbReply::at("Status");
constexpr auto SrbReplyDataTransferLength = StructureLayouts::AacLayout::SrbReply::at("DataTransferLength");
constexpr auto SrbReplyScsiStatus = StructureLayouts::AacLayout::SrbReply::at("ScsiStatus");
constexpr auto SrbReplySrbStatus = StructureLayouts::AacLayout::SrbReply::at("SrbStatus");
constexpr auto SrbReplySenseSize = StructureLayouts::AacLayout::SrbReply::at("SenseSize");
constexpr auto SrbReplySense = StructureLayouts::AacLayout::SrbReply::at("Sense");

bool SendQORSCSIPassthrough(OpenDeviceNode& node, uint8_t bus, uint8_t target, uint8_t lun, uint8_t cdbLength,
                            const unsigned char* cdb, uint32_t& transferred, unsigned char* data,
                            uint32_t dataLength, EnTransferType transfer, uint32_t& senseLength,
                            unsigned char* sense, uint32_t senseBufferLength, uint8_t& scsiStatus,
                            uint8_t& srbStatus, unsigned int* ioctlError)
{
    unsigned int scratch = 0;
    unsigned int& error = ioctlError != nullptr ? *ioctlError : scratch;
    const bool withData = transfer != TransferNone;
    if (cdb == nullptr || cdbLength > StructureLayouts::AacLayout::Srb::CdbRoom || (withData && (data == nullptr || dataLength == 0))) {
        error = EINVAL;
        return false;
    }
    if (!node.isOpen()) {
        error = node.error;
        return false;
    }
    const uint32_t requestSize = withData ? StructureLayouts::AacLayout::Srb::SizeWithData : StructureLayouts::AacLayout::Srb::SizeWithoutData;
    std::vector<unsigned char> storage(requestSize + StructureLayouts::AacLayout::SrbReply::RecordSize, 0);
    Common::WireBytes request(storage.data(), requestSize);
    Common::WireBytes reply(storage.data() + requestSize, StructureLayouts::AacLayout::SrbReply::RecordSize);

    uint32_t flags = 0;
    if (transfer == TransferIn)
        flags = StructureLayouts::AacLayout::Srb::FlagDataIn;
    else if (transfer == TransferOut)
        flags = StructureLayouts::AacLayout::Srb::FlagDataOut;
    else if (transfer == TransferInOut)
        flags = StructureLayouts::AacLayout::Srb::FlagDataIn | StructureLayouts::AacLayout::Srb::FlagDataOut;
    request.setLe32(SrbFunction, 0);
    request.setLe32(SrbChannel, bus);
    request.setLe32(SrbId, target);
    request.setLe32(SrbLun, lun);
    request.setLe32(SrbTimeout, 0);
    request.setLe32(SrbFlags, flags);
    request.setLe32(SrbCount, requestSize);
    request.setLe32(SrbRetryLimit, 0);
    request.setLe32(SrbCdbSize, cdbLength);
    request.copyIn(SrbCdb, cdb, cdbLength);
    if (withData) {
        const uint64_t address = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(data));
        request.setLe32(SrbSgCount, 1);
        request.setLe32(SrbSgAddressLow, static_cast<uint32_t>(address));
        request.setLe32(SrbSgAddressHigh, static_cast<uint32_t>(address >> 32));
        request.setLe32(SrbSgLength, dataLength);
    }
    if (!SendIOCTL(node.fd, StructureLayouts::AacLayout::SendRawSrb, storage.data(), error)) {
        if (error == ENOTTY)
            transportLog(LogMask::Scsi, "ioctl FSACTL_SEND_RAW_SRB not implemented by driver");
        else
            transportLog(LogMask::Scsi, "Failed ioctl:FSACTL_SEND_RAW_SRB, errno=%d:%s\n", static_cast<int>(error),
                         error == 0 ? "" : std::strerror(static_cast<int>(error)));
        return false;
    }
    const uint32_t status = reply.le32(SrbReplyStatus);
    if (status != 0) {
        transportLog(LogMask::Scsi, "SCSI command not sent, Firmware Status: %d\n", static_cast<int>(status));
        error = EIO;
        return false;
    }
    // A transfer can not be longer than the buffer it went to.
    transferred = std::min(reply.le32(SrbReplyDataTransferLength), withData ? dataLength : 0u);
    scsiStatus = static_cast<uint8_t>(reply.le32(SrbReplyScsiStatus));
    srbStatus = static_cast<uint8_t>(reply.le32(SrbReplySrbStatus));
    transportLog(LogMask::Scsi, "SCSI Status: %d, SRB Status: %d\n", scsiStatus, srbStatus);
    if (sense != nullptr && senseBufferLength != 0) {
        // The device's sense as far as the reply's sense area holds it.
        senseLength = StructureLayouts::AacLayout::SrbReply::senseCopied(reply.le32(SrbReplySenseSize), senseBufferLength);
        reply.copyOut(SrbReplySense, sense, senseLength);
    }
    return true;
}

constexpr auto ModifiedHeaderLength = StructureLayouts::AacLayout::Modified::at("HeaderLength");
constexpr auto ModifiedSignature = StructureLayouts::AacLayout::Modified::at("Signature");
constexpr auto ModifiedSignatureWidth = StructureLayouts::AacLayout::Modified::field("Signature").size;
constexpr auto ModifiedTimeout = StructureLayouts::AacLayout::Modified::at("Timeout");
constexpr auto ModifiedControlCode = StructureLayouts::AacLayout::Modified::at("ControlCode");
constexpr auto ModifiedReturnCode = StructureLayouts::AacLayout::Modified::at("ReturnCode");
constexpr auto ModifiedLength = StructureLayouts::AacLayout::Modified::at("Length");

void fillModifiedCsmiHeader(unsigned char* buffer, uint32_t size, uint32_t controlCode)
{
    Common::WireBytes wire(buffer, size);
    wire.setLe32(ModifiedHeaderLength, StructureLayouts::AacLayout::Modified::HeaderSize);
    wire.zero(ModifiedSignature, ModifiedSignatureWidth);
    wire.setLe32(ModifiedTimeout, StructureLayouts::AacLayout::Modified::TimeoutSeconds);
    wire.setLe32(ModifiedControlCode, controlCode);
    wire.setLe32(ModifiedReturnCode, 0);
    wire.setLe32(ModifiedLength, size - StructureLayouts::AacLayout::Modified::HeaderSize);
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
    cdb[0] = StructureLayouts::ScsiOperation::BmicWrite;
    cdb[5] = cdbControlCode;
    cdb[6] = StructureLayouts::AacLayout::WrapperOpcode;
    Common::WireBytes(cdb, sizeof cdb).setBe16(7, static_cast<uint16_t>(size));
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
    if (wrapperStatus != CMD_SUCCESS) {
        transportLog(LogMask::Scsi, "Wrapped CSMI buffer not answered: SRB status %d, %u of %u bytes moved\n",
                     static_cast<int>(srbStatus), static_cast<unsigned>(transferred), static_cast<unsigned>(size));
        error = srbDeviceDidNotAnswer(srbStatus) ? ETIMEDOUT : EIO;
    }
    return true;
}

uint16_t commandStatusOfCsmiReturnCode(uint32_t returnCode)
{
    return returnCode == 0 ? static_cast<uint16_t>(CMD_SUCCESS) : static_cast<uint16_t>(CMD_INVALID);
}

} // namespace SysMod
} // namespace Core
