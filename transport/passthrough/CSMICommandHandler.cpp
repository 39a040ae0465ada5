/*
 * Builds CSMI ioctl buffers, sends them to the adapter's driver and takes the answers apart. Each
 * request starts with the header fillCsmiHeader writes, and the driver leaves its own verdict in
 * that header's return code, apart from the result of the ioctl. Identification works in the
 * handler's own buffer, which the next identification overwrites. The SSP pass-through and the
 * pause request build a buffer per call and send it through SendCSMICommand. All of them share the
 * `error` member, so read it before the next call on the same handler.
 */
#include "transport/passthrough/CSMICommandHandler.h"

#include "common/text/SecretWipe.h"
#include "transport/passthrough/CommandLog.h"
#include "transport/TransportLog.h"
#include "common/bytes/WireBytes.h"

#include <algorithm>
#include <cerrno>
#include <vector>

namespace Core {
namespace SysMod {

using namespace Interface::SysMod::Command;

// Field positions are looked up by name at compile time; the code below passes them to WireBytes,
// which does the reading and writing.
constexpr auto HeaderControllerNumber = StructureLayouts::CsmiLayout::Header::at("ControllerNumber");
constexpr auto HeaderLength = StructureLayouts::CsmiLayout::Header::at("Length");
constexpr auto HeaderReturnCode = StructureLayouts::CsmiLayout::Header::at("ReturnCode");
constexpr auto HeaderTimeout = StructureLayouts::CsmiLayout::Header::at("Timeout");
constexpr auto HeaderDirection = StructureLayouts::CsmiLayout::Header::at("Direction");

// `size` bounds the writes into the buffer, while `length` is what the driver is told; identify()
// passes its whole buffer as the one and the record's length as the other. Only header fields are
// written, so a payload placed in the buffer beforehand survives.
void fillCsmiHeader(unsigned char* buffer, std::size_t size, const OpenDeviceNode& node, uint32_t length,
                    uint16_t direction)
{
    Common::WireBytes header(buffer, size);
    header.setLe32(HeaderControllerNumber, static_cast<uint32_t>(node.csmiController));
    header.setLe32(HeaderLength, length);
    // Cleared so that a nonzero code read after the ioctl was put there by the driver and is not
    // left over from earlier use of the buffer.
    header.setLe32(HeaderReturnCode, 0);
    header.setLe32(HeaderTimeout, StructureLayouts::CsmiLayout::TimeoutSeconds);
    header.setLe16(HeaderDirection, direction);
}

CSMICommandHandler::CSMICommandHandler(bool flagValue) : flag(flagValue) {}

// Two verdicts come back: the result says whether the ioctl itself went through, and `returnCode`
// what the driver made of the request. A caller needs both. The early exits leave `returnCode`
// untouched, so callers set it before the call.
bool CSMICommandHandler::SendCSMICommand(OpenDeviceNode& node, uint32_t controlCode, unsigned char* data,
                                         uint32_t length, uint32_t& returnCode)
{
    transportLog(LogMask::Csmi, "CSMI(Opcode: 0x%08X) BS:%d", controlCode, static_cast<int>(length));
    if (!node.isOpen()) {
        error = node.error;
        transportLog(LogMask::Csmi, "CSMI(Opcode: 0x%08X) Failed. LLError: 0x%08X", controlCode, error);
        return false;
    }
    // The header is read and rewritten in the caller's own buffer, so the buffer must hold at
    // least a whole header.
    if (data == nullptr || length < StructureLayouts::CsmiLayout::Header::RecordSize) {
        error = EINVAL;
        transportLog(LogMask::Csmi, "CSMI(Opcode: 0x%08X) Failed. LLError: 0x%08X", controlCode, error);
        return false;
    }
    error = 0;
    // The direction a caller set for a write stays in the header.
    Common::WireBytes header(data, length);
    // Read before fillCsmiHeader runs, which overwrites the field with whatever direction it is
    // given.
    const uint16_t direction = header.le16(HeaderDirection);
    fillCsmiHeader(data, length, node, length, direction);
    const bool sent = SendIOCTL(node.fd, static_cast<int>(controlCode), data, error);
    // Read whether or not the ioctl passed; after a failure it is still the 0 set above unless the
    // driver wrote something there.
    returnCode = header.le32(HeaderReturnCode);
    transportLog(LogMask::Csmi, "CSMI(Opcode: 0x%08X) Status: %s, ReturnCode: 0x%08X, LLError: 0x%08X", controlCode,
                 sent ? "OK" : "Failed", returnCode, error);
    return sent;
}

// Common path of the three identification requests. The answer stays in `buffer` for answer() to
// point into, and is worth reading only after a true result.
bool CSMICommandHandler::identify(OpenDeviceNode& node, uint32_t controlCode, uint32_t length)
{
    // Clearing comes before the test for an open node, so even a call that sends nothing leaves no
    // earlier answer within `length`.
    std::fill(buffer, buffer + length, 0);
    if (!node.isOpen())
        return false;
    error = 0;
    fillCsmiHeader(buffer, sizeof buffer, node, length, 0);
    if (!SendIOCTL(node.fd, static_cast<int>(controlCode), buffer, error))
        return false;
    // A request the driver refused holds no answer, whatever the buffer
    // holds: the return code judges it.
    return Common::WireBytes(buffer, sizeof buffer).le32(HeaderReturnCode) == 0;
}

// This and the next two requests differ only in control code and record length. They share one
// buffer, so copy what is needed from one answer before asking for the next.
bool CSMICommandHandler::SendDriverInfoCommand(OpenDeviceNode& node)
{
    return identify(node, StructureLayouts::CsmiLayout::GetDriverInfo, StructureLayouts::CsmiLayout::DriverInfoLength);
}

bool CSMICommandHandler::SendHBAControllerConfigCommand(OpenDeviceNode& node)
{
    return identify(node, StructureLayouts::CsmiLayout::GetControllerConfig, StructureLayouts::CsmiLayout::ControllerConfigLength);
}

bool CSMICommandHandler::SendControllerStatusCommand(OpenDeviceNode& node)
{
    return identify(node, StructureLayouts::CsmiLayout::GetControllerStatus, StructureLayouts::CsmiLayout::ControllerStatusLength);
}

bool CSMICommandHandler::SendBRControllerConfigCommand(OpenDeviceNode& node)
{
    std::fill(buffer, buffer + StructureLayouts::CsmiLayout::BRControllerConfigLength, 0);
    fillCsmiHeader(buffer, sizeof buffer, node, StructureLayouts::CsmiLayout::BRControllerConfigLength, 0);
    return false;
}

// Positions in the SSP pass-through record. One buffer serves as request and answer: the CDB,
// flags and address go out in it, and the statuses, counts and response come back in it.
constexpr auto SspPhy = StructureLayouts::CsmiLayout::Ssp::at("Phy");
constexpr auto SspPort = StructureLayouts::CsmiLayout::Ssp::at("Port");
constexpr auto SspConnectionRate = StructureLayouts::CsmiLayout::Ssp::at("ConnectionRate");
constexpr auto SspSasAddress = StructureLayouts::CsmiLayout::Ssp::at("SasAddress");
constexpr auto SspCdb = StructureLayouts::CsmiLayout::Ssp::at("Cdb");
constexpr auto SspCdbLength = StructureLayouts::CsmiLayout::Ssp::at("CdbLength");
constexpr auto SspFlags = StructureLayouts::CsmiLayout::Ssp::at("Flags");
constexpr auto SspDataLength = StructureLayouts::CsmiLayout::Ssp::at("DataLength");
constexpr auto SspScsiStatus = StructureLayouts::CsmiLayout::Ssp::at("ScsiStatus");
constexpr auto SspConnectionStatus = StructureLayouts::CsmiLayout::Ssp::at("ConnectionStatus");
constexpr auto SspDataBytes = StructureLayouts::CsmiLayout::Ssp::at("DataBytes");
constexpr auto SspSspStatus = StructureLayouts::CsmiLayout::Ssp::at("SspStatus");
constexpr auto SspDataPresent = StructureLayouts::CsmiLayout::Ssp::at("DataPresent");
constexpr auto SspResponseLength = StructureLayouts::CsmiLayout::Ssp::at("ResponseLength");
// The width of the response field, not its position: it caps how much sense can be copied out of
// the record.
constexpr auto SspResponseWidth = StructureLayouts::CsmiLayout::Ssp::field("Response").size;
constexpr auto SspResponse = StructureLayouts::CsmiLayout::Ssp::at("Response");

// `dataLength` goes in as the bytes asked for and comes out as the bytes moved: ask for 512, have
// 96 reported, and it ends as 96. True means that the driver took the request and the target
// accepted the connection; the SCSI status is handed back unjudged, so a CHECK CONDITION also
// returns true.
bool CSMICommandHandler::SendCSMISSPPassthruCommand(OpenDeviceNode& node, EnTransferType transfer,
                                                    const CSMIAddress& address, const unsigned char* cdb,
                                                    uint8_t cdbLength, unsigned char* data, uint32_t& dataLength,
                                                    unsigned char* sense, uint32_t senseLength, uint8_t& scsiStatus)
{
    const bool logging = CheckCommandLogActive();
    if (logging)
        BeginLogPTCSMICommand(address.phy, address.sasAddress, transfer, cdb, cdbLength, dataLength, senseLength);
    bool result = false;
    // Cleared before any check, so a call that fails does not show the sense count of the one
    // before.
    senseReturned = 0;
    const bool moves = movesData(transfer);
    if (!node.isOpen()) {
        error = node.error;
    } else if (cdb == nullptr || cdbLength > 16 || (moves && dataLength != 0 && data == nullptr) ||
               dataLength > UINT32_MAX - StructureLayouts::CsmiLayout::Ssp::Data - StructureLayouts::CsmiLayout::Ssp::Slack) {
        error = EINVAL; // refused before anything is sent
    } else {
        // The sum cannot wrap: the check above refused any length that leaves no room in 32 bits
        // for the record and the slack. A wrapped sum would allocate a small buffer for a large
        // copy.
        const uint32_t used = dataLength + static_cast<uint32_t>(StructureLayouts::CsmiLayout::Ssp::Data);
        // The request carries the command's data, a password block among
        // them: it is overwritten before it is freed, on every way out.
        Common::WipedBytes storage(used + StructureLayouts::CsmiLayout::Ssp::Slack);
        // The view ends at `used`; the slack lies behind it, allocated but neither announced to
        // the driver nor reachable through `wire`.
        Common::WireBytes wire(storage.data(), used);
        uint32_t flags = 0;
        if (transfer == TransferIn) {
            flags = StructureLayouts::CsmiLayout::Ssp::FlagRead;
        } else if (writesData(transfer)) {
            flags = StructureLayouts::CsmiLayout::Ssp::FlagWrite;
            wire.copyIn(StructureLayouts::CsmiLayout::Ssp::Data, data, dataLength);
            // Has to be set before SendCSMICommand, which reads this field back and keeps it when
            // it rewrites the rest of the header.
            wire.setLe16(HeaderDirection, 1);
        } else if (transfer == TransferNone) {
            flags = StructureLayouts::CsmiLayout::Ssp::FlagUnspecified;
        }
        // Phy and SAS address come from the caller and select the target; port and connection rate
        // take the same values for every command.
        wire.set8(SspPhy, address.phy);
        wire.set8(SspPort, 0xFF);
        wire.set8(SspConnectionRate, 0);
        wire.copyIn(SspSasAddress, address.sasAddress, sizeof address.sasAddress);
        wire.copyIn(SspCdb, cdb, cdbLength);
        wire.set8(SspCdbLength, cdbLength);
        wire.setLe32(SspFlags, flags);
        wire.setLe32(SspDataLength, dataLength);
        uint32_t returnCode = 0;
        if (SendCSMICommand(node, StructureLayouts::CsmiLayout::SspPassthru, storage.data(), used, returnCode)) {
            // Taken before the return code and the connection are judged, so the caller's status
            // may change even when the result is false.
            scsiStatus = wire.u8(SspScsiStatus);
            const uint8_t connection = wire.u8(SspConnectionStatus);
            if (returnCode != 0) {
                transportLog(LogMask::Csmi, "CSMIPT Failed. Code 0x%08X", returnCode);
            } else if (connection != StructureLayouts::CsmiLayout::ConnectionAccepted) {
                // The target never took the connection: nothing reached it,
                // whatever the rest of the answer holds.
                transportLog(LogMask::Csmi, "CSMIPT Failed. Connection status 0x%02X", connection);
                dataLength = 0;
                error = EIO;
            } else {
                // The reported count is capped at the length asked for, in the copy and in the
                // length handed back. With 512 asked and 4096 reported, 512 bytes are copied and
                // `dataLength` stays 512.
                const uint32_t dataBytes = wire.le32(SspDataBytes);
                if (readsData(transfer))
                    wire.copyOut(StructureLayouts::CsmiLayout::Ssp::Data, data, std::min(dataBytes, dataLength));
                dataLength = std::min(dataBytes, dataLength);
                transportLog(LogMask::Csmi, "BSSPStatus = 0x%02X", wire.u8(SspSspStatus));
                if (wire.u8(SspDataPresent) == StructureLayouts::CsmiLayout::Ssp::SenseDataPresent && sense != nullptr &&
                    senseLength != 0) {
                    // Three limits apply: the length the answer states (big-endian, unlike the
                    // data count), the width of the response field and the caller's room. A stated
                    // length of 18 with room for 8 copies 8.
                    const std::size_t responseLength = std::min<std::size_t>(
                        wire.be16(SspResponseLength), SspResponseWidth);
                    const std::size_t copied = std::min<std::size_t>(senseLength, responseLength);
                    if (wire.copyOut(SspResponse, sense, copied))
                        senseReturned = static_cast<uint32_t>(copied);
                }
                result = true;
            }
        }
    }
    if (logging)
        EndLogPTCSMICommand(result, cdb, cdbLength, dataLength, scsiStatus, error);
    return result;
}

constexpr auto PauseSasAddress = StructureLayouts::CsmiLayout::Pause::at("SasAddress");

// True only when the ioctl passed and the driver's return code is 0. The same record serves both
// requests; `pause` merely picks the control code.
bool CSMICommandHandler::SendPauseBackgroundActivityCommand(OpenDeviceNode& node, const CSMIAddress& address,
                                                            bool pause)
{
    // The driver is told `Length`, and the view is bounded by it too; `Allocated` only sizes the
    // memory behind them.
    std::vector<unsigned char> storage(StructureLayouts::CsmiLayout::Pause::Allocated, 0);
    Common::WireBytes wire(storage.data(), StructureLayouts::CsmiLayout::Pause::Length);
    wire.copyIn(PauseSasAddress, address.sasAddress, sizeof address.sasAddress);
    if (!node.isOpen()) {
        error = node.error;
        return false;
    }
    // The driver answers a request it refused through the return code.
    uint32_t returnCode = 0;
    // The send must stay on the left of the &&, since `returnCode` holds the driver's answer only
    // once it has run.
    return SendCSMICommand(node, pause ? StructureLayouts::CsmiLayout::PauseActivity : StructureLayouts::CsmiLayout::ResumeActivity, storage.data(),
                           StructureLayouts::CsmiLayout::Pause::Length, returnCode) &&
           returnCode == 0;
}

} // namespace SysMod
} // namespace Core
