// CSMI SSP and SMP pass-through buffers carried to an aacraid controller
// inside a BMIC write sent as a raw SRB.
#include "common/text/SecretWipe.h"
#include "transport/records/aacraid/AacWrappedCsmiLayout.h"
#include "transport/records/csmi/CsmiLayout.h"
#include "transport/passthrough/AacPassthrough.h"
#include "transport/handles/DeviceAddress.h"
#include "transport/passthrough/SCSICommandHandler.h"
#include "transport/handles/StorageAdapterType.h"
#include "transport/TransportLog.h"
#include "common/bytes/WireBytes.h"

#include <algorithm>
#include <cerrno>
#include <linux/cciss_defs.h>
#include <vector>

namespace Core {
namespace SysMod {

using namespace Interface::SysMod::Command;

constexpr auto WrappedSspLun = StructureLayouts::AacLayout::WrappedSsp::at("Lun");
constexpr auto WrappedSspCdbLength = StructureLayouts::AacLayout::WrappedSsp::at("CdbLength");
constexpr auto WrappedSspCdb = StructureLayouts::AacLayout::WrappedSsp::at("Cdb");
constexpr auto WrappedSspFlags = StructureLayouts::AacLayout::WrappedSsp::at("Flags");
constexpr auto WrappedSspDataLength = StructureLayouts::AacLayout::WrappedSsp::at("DataLength");
constexpr auto ModifiedReturnCode = StructureLayouts::AacLayout::Modified::at("ReturnCode");
constexpr auto WrappedSspConnectionStatus = StructureLayouts::AacLayout::WrappedSsp::at("ConnectionStatus");
constexpr auto WrappedSspScsiStatus = StructureLayouts::AacLayout::WrappedSsp::at("ScsiStatus");
constexpr auto WrappedSspDataBytes = StructureLayouts::AacLayout::WrappedSsp::at("DataBytes");
constexpr auto WrappedSspDataPresent = StructureLayouts::AacLayout::WrappedSsp::at("DataPresent");
constexpr auto WrappedSspResponseLength = StructureLayouts::AacLayout::WrappedSsp::at("ResponseLength");
constexpr auto WrappedSspResponseWidth = StructureLayouts::AacLayout::WrappedSsp::field("Response").size;
constexpr auto WrappedSspResponse = StructureLayouts::AacLayout::WrappedSsp::at("Response");

bool SCSICommandHandler::sendWrappedSsp(OpenDeviceNode& node, const std::string& address,
                                        const std::string& parentAddress, EnTransferType transfer,
                                        const unsigned char* cdb, uint8_t cdbLength, unsigned char* data,
                                        uint32_t& dataLength, unsigned char* sense, uint32_t senseLength,
                                        uint8_t& scsiStatus)
{
    namespace Ssp = StructureLayouts::AacLayout::WrappedSsp;
    const bool moves = movesData(transfer);
    if (cdb == nullptr || cdbLength > 16 || (moves && dataLength != 0 && data == nullptr) ||
        dataLength > 0xFFFF - Ssp::Overhead) { // the buffer size travels in 16 bits
        error = EINVAL;
        return false;
    }
    uint8_t bus = 0, target = 0, lun = 0;
    DecodeBTLFromAddress(parentAddress, bus, target, lun);
    unsigned char lunAddress[8];
    lunFromCissAddress(address, lunAddress);

    const uint32_t size = dataLength + Ssp::Overhead;
    // The wrapped request carries the command's data, which may be a
    // password block: it is overwritten before it is freed.
    Common::WipedBytes storage(size);
    Common::WireBytes wire(storage.data(), size);
    fillModifiedCsmiHeader(storage.data(), size, Ssp::ControlCode);
    wire.copyIn(WrappedSspLun, lunAddress, sizeof lunAddress);
    wire.set8(WrappedSspCdbLength, cdbLength);
    // A CDB of 1 to 15 bytes is copied as it is; the field is 16 bytes.
    wire.copyIn(WrappedSspCdb, cdb, cdbLength >= 1 && cdbLength <= 15 ? cdbLength : 16);
    uint32_t flags = 0;
    if (transfer == TransferIn)
        flags = 1;
    else if (transfer == TransferOut)
        flags = 2;
    else if (transfer == TransferInOut)
        flags = 3;
    else if (transfer == TransferNone)
        flags = 4;
    wire.setLe32(WrappedSspFlags, flags);
    if (writesData(transfer))
        wire.copyIn(Ssp::Data, data, dataLength);
    wire.setLe32(WrappedSspDataLength, dataLength);

    uint16_t wrapperStatus = 0;
    if (!sendWrappedCsmiBuffer(node, bus, target, lun, Ssp::CdbControlCode, storage.data(), size, wrapperStatus,
                               error))
        return false;
    // The wrapper's SRB did not bring the buffer back whole (short, an
    // over- or under-run, a status of its own such as CHECK CONDITION or
    // RESERVATION CONFLICT): nothing in it is the drive's answer. That is a
    // failure of the transport, never a read that moved no bytes.
    if (wrapperStatus != CMD_SUCCESS) {
        commandStatus = wrapperStatus;
        scsiStatus = 0;
        dataLength = 0;
        return false; // error tells whether the device answered
    }
    // The controller's own verdict on the wrapped command, then the drive's.
    commandStatus = commandStatusOfCsmiReturnCode(wire.le32(ModifiedReturnCode));
    if (commandStatus != CMD_SUCCESS) {
        transportLog(LogMask::Csmi, "CSMIPT Failed. Code 0x%08X", wire.le32(ModifiedReturnCode));
        scsiStatus = 0;
        dataLength = 0;
        return true;
    }
    // The drive never took the connection: the command did not reach it.
    const uint8_t connection = wire.u8(WrappedSspConnectionStatus);
    if (connection != StructureLayouts::CsmiLayout::ConnectionAccepted) {
        transportLog(LogMask::Csmi, "CSMIPT Failed. Connection status 0x%02X", connection);
        commandStatus = CMD_CONNECTION_LOST;
        scsiStatus = 0;
        dataLength = 0;
        return true;
    }
    scsiStatus = wire.u8(WrappedSspScsiStatus);
    const uint32_t moved = std::min(wire.le32(WrappedSspDataBytes), moves ? dataLength : 0u);
    if (readsData(transfer))
        wire.copyOut(Ssp::Data, data, moved);
    if (moves && moved < dataLength)
        commandStatus = CMD_DATA_UNDERRUN;
    dataLength = moves ? moved : dataLength;
    if (wire.u8(WrappedSspDataPresent) == 2 && sense != nullptr && senseLength != 0) {
        const uint32_t responseLength = wire.be16(WrappedSspResponseLength);
        uint32_t count = responseLength == 0 ? senseLength : std::min(responseLength, senseLength);
        count = std::min<uint32_t>(count, WrappedSspResponseWidth);
        if (wire.copyOut(WrappedSspResponse, sense, count))
            senseReturned = count;
    }
    return true;
}

constexpr auto WrappedSmpPhy = StructureLayouts::AacLayout::WrappedSmp::at("Phy");
constexpr auto WrappedSmpPort = StructureLayouts::AacLayout::WrappedSmp::at("Port");
constexpr auto WrappedSmpConnectionRate = StructureLayouts::AacLayout::WrappedSmp::at("ConnectionRate");
constexpr auto WrappedSmpSasAddress = StructureLayouts::AacLayout::WrappedSmp::at("SasAddress");
constexpr auto WrappedSmpRequestLength = StructureLayouts::AacLayout::WrappedSmp::at("RequestLength");
constexpr auto WrappedSmpFrameType = StructureLayouts::AacLayout::WrappedSmp::at("FrameType");
constexpr auto WrappedSmpFunction = StructureLayouts::AacLayout::WrappedSmp::at("Function");
constexpr auto WrappedSmpRequestByte2 = StructureLayouts::AacLayout::WrappedSmp::at("RequestByte2");
constexpr auto WrappedSmpRequestByte3 = StructureLayouts::AacLayout::WrappedSmp::at("RequestByte3");
constexpr auto WrappedSmpRequestData = StructureLayouts::AacLayout::WrappedSmp::at("RequestData");
constexpr auto WrappedSmpConnectionStatus = StructureLayouts::AacLayout::WrappedSmp::at("ConnectionStatus");
constexpr auto WrappedSmpResponseBytes = StructureLayouts::AacLayout::WrappedSmp::at("ResponseBytes");
constexpr auto WrappedSmpResponseFrameType = StructureLayouts::AacLayout::WrappedSmp::at("ResponseFrameType");
constexpr auto WrappedSmpResponseFunction = StructureLayouts::AacLayout::WrappedSmp::at("ResponseFunction");
constexpr auto WrappedSmpFunctionResult = StructureLayouts::AacLayout::WrappedSmp::at("FunctionResult");
constexpr auto WrappedSmpResponseByte3 = StructureLayouts::AacLayout::WrappedSmp::at("ResponseByte3");
constexpr auto WrappedSmpResponseData = StructureLayouts::AacLayout::WrappedSmp::at("ResponseData");

bool SCSICommandHandler::SendSMPCommand(OpenDeviceNode& node, uint16_t kind, const std::string& address,
                                        const std::string& parentAddress, const std::string& deviceType,
                                        SMPRequest& request)
{
    namespace Smp = StructureLayouts::AacLayout::WrappedSmp;
    if (kind != Interface::SysMod::Discovery::StorageAdapterAac)
        return false;
    if (!node.isOpen()) {
        error = node.error;
        return false;
    }
    uint8_t bus = 0, target = 0, lun = 0;
    DecodeBTLFromAddress(deviceType == "ARRAY_CONTROLLER" ? address : parentAddress, bus, target, lun);

    std::vector<unsigned char> storage(Smp::Size, 0);
    Common::WireBytes wire(storage.data(), Smp::Size);
    fillModifiedCsmiHeader(storage.data(), Smp::Size, Smp::ControlCode);
    wire.set8(WrappedSmpPhy, request.phy);
    wire.set8(WrappedSmpPort, request.port);
    wire.set8(WrappedSmpConnectionRate, 0);
    wire.copyIn(WrappedSmpSasAddress, request.sasAddress, sizeof request.sasAddress);
    wire.setLe32(WrappedSmpRequestLength, request.requestLength);
    wire.set8(WrappedSmpFrameType, request.frameType);
    wire.set8(WrappedSmpFunction, request.function);
    wire.set8(WrappedSmpRequestByte2, request.requestByte2);
    wire.set8(WrappedSmpRequestByte3, request.requestByte3);
    if (request.buffer != nullptr)
        wire.copyIn(WrappedSmpRequestData, request.buffer, std::min(request.requestLength, Smp::DataRoom));
    transportLog(LogMask::Payload, "CSMI Payload. Total Length: %d", static_cast<int>(Smp::Size));
    transportLogBytes(LogMask::Payload, storage.data(), Smp::Size);

    const uint32_t room = std::min(request.responseLength, Smp::DataRoom);
    request.responseLength = 0;
    uint16_t wrapperStatus = 0;
    if (!sendWrappedCsmiBuffer(node, bus, target, lun, Smp::CdbControlCode, storage.data(), Smp::Size, wrapperStatus,
                               error))
        return false;
    // The frame is there only when the wrapper came back whole, the
    // controller ran the wrapped command, the expander accepted the
    // connection and at least the response header arrived.
    constexpr uint32_t ResponseHeader = 4;
    const uint32_t returnCode = wire.le32(ModifiedReturnCode);
    const uint8_t connection = wire.u8(WrappedSmpConnectionStatus);
    const uint32_t responseBytes = wire.le32(WrappedSmpResponseBytes);
    if (wrapperStatus != 0 || returnCode != 0 || connection != 0 || responseBytes < ResponseHeader) {
        transportLog(LogMask::Scsi, "SMP frame not answered: return code 0x%08X, connection status %d, %u bytes",
                     returnCode, static_cast<int>(connection), static_cast<unsigned>(responseBytes));
        if (wrapperStatus == CMD_SUCCESS) // a wrapper that failed set its own errno
            error = EIO;
        return false;
    }
    request.frameType = wire.u8(WrappedSmpResponseFrameType);
    request.function = wire.u8(WrappedSmpResponseFunction);
    request.functionResult = wire.u8(WrappedSmpFunctionResult);
    request.responseByte3 = wire.u8(WrappedSmpResponseByte3);
    // Only the response bytes the expander sent are handed on.
    request.responseLength = std::min(responseBytes - ResponseHeader, room);
    if (request.buffer != nullptr)
        wire.copyOut(WrappedSmpResponseData, request.buffer, request.responseLength);
    return true;
}

} // namespace SysMod
} // namespace Core
