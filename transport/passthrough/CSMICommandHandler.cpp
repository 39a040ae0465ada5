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

constexpr auto HeaderControllerNumber = Csmi::Header::at("ControllerNumber");
constexpr auto HeaderLength = Csmi::Header::at("Length");
constexpr auto HeaderReturnCode = Csmi::Header::at("ReturnCode");
constexpr auto HeaderTimeout = Csmi::Header::at("Timeout");
constexpr auto HeaderDirection = Csmi::Header::at("Direction");

void fillCsmiHeader(unsigned char* buffer, std::size_t size, const OpenDeviceNode& node, uint32_t length,
                    uint16_t direction)
{
    Common::WireBytes header(buffer, size);
    header.setLe32(HeaderControllerNumber, static_cast<uint32_t>(node.csmiController));
    header.setLe32(HeaderLength, length);
    header.setLe32(HeaderReturnCode, 0);
    header.setLe32(HeaderTimeout, Csmi::TimeoutSeconds);
    header.setLe16(HeaderDirection, direction);
}

CSMICommandHandler::CSMICommandHandler(bool flagValue) : flag(flagValue) {}

bool CSMICommandHandler::SendCSMICommand(OpenDeviceNode& node, uint32_t controlCode, unsigned char* data,
                                         uint32_t length, uint32_t& returnCode)
{
    transportLog(LogMask::Csmi, "CSMI(Opcode: 0x%08X) BS:%d", controlCode, static_cast<int>(length));
    if (!node.isOpen()) {
        error = node.error;
        transportLog(LogMask::Csmi, "CSMI(Opcode: 0x%08X) Failed. LLError: 0x%08X", controlCode, error);
        return false;
    }
    if (data == nullptr || length < Csmi::Header::RecordSize) {
        error = EINVAL;
        transportLog(LogMask::Csmi, "CSMI(Opcode: 0x%08X) Failed. LLError: 0x%08X", controlCode, error);
        return false;
    }
    error = 0;
    // The direction a caller set for a write stays in the header.
    Common::WireBytes header(data, length);
    const uint16_t direction = header.le16(HeaderDirection);
    fillCsmiHeader(data, length, node, length, direction);
    const bool sent = SendIOCTL(node.fd, static_cast<int>(controlCode), data, error);
    returnCode = header.le32(HeaderReturnCode);
    transportLog(LogMask::Csmi, "CSMI(Opcode: 0x%08X) Status: %s, ReturnCode: 0x%08X, LLError: 0x%08X", controlCode,
                 sent ? "OK" : "Failed", returnCode, error);
    return sent;
}

bool CSMICommandHandler::identify(OpenDeviceNode& node, uint32_t controlCode, uint32_t length)
{
    std::fill(buffer, buffer + length, 0);
    if (!node.isOpen())
        return false;
    error = 0;
    fillCsmiHeader(buffer, sizeof buffer, node, length, 0);
    return SendIOCTL(node.fd, static_cast<int>(controlCode), buffer, error);
}

bool CSMICommandHandler::SendDriverInfoCommand(OpenDeviceNode& node)
{
    return identify(node, Csmi::GetDriverInfo, Csmi::DriverInfoLength);
}

bool CSMICommandHandler::SendHBAControllerConfigCommand(OpenDeviceNode& node)
{
    return identify(node, Csmi::GetControllerConfig, Csmi::ControllerConfigLength);
}

bool CSMICommandHandler::SendControllerStatusCommand(OpenDeviceNode& node)
{
    return identify(node, Csmi::GetControllerStatus, Csmi::ControllerStatusLength);
}

bool CSMICommandHandler::SendBRControllerConfigCommand(OpenDeviceNode& node)
{
    std::fill(buffer, buffer + Csmi::BRControllerConfigLength, 0);
    fillCsmiHeader(buffer, sizeof buffer, node, Csmi::BRControllerConfigLength, 0);
    return false;
}

constexpr auto SspPhy = Csmi::Ssp::at("Phy");
constexpr auto SspPort = Csmi::Ssp::at("Port");
constexpr auto SspConnectionRate = Csmi::Ssp::at("ConnectionRate");
constexpr auto SspSasAddress = Csmi::Ssp::at("SasAddress");
constexpr auto SspCdb = Csmi::Ssp::at("Cdb");
constexpr auto SspCdbLength = Csmi::Ssp::at("CdbLength");
constexpr auto SspFlags = Csmi::Ssp::at("Flags");
constexpr auto SspDataLength = Csmi::Ssp::at("DataLength");
constexpr auto SspScsiStatus = Csmi::Ssp::at("ScsiStatus");
constexpr auto SspConnectionStatus = Csmi::Ssp::at("ConnectionStatus");
constexpr auto SspDataBytes = Csmi::Ssp::at("DataBytes");
constexpr auto SspSspStatus = Csmi::Ssp::at("SspStatus");
constexpr auto SspDataPresent = Csmi::Ssp::at("DataPresent");
constexpr auto SspResponseLength = Csmi::Ssp::at("ResponseLength");
constexpr auto SspResponseWidth = Csmi::Ssp::field("Response").size;
constexpr auto SspResponse = Csmi::Ssp::at("Response");

bool CSMICommandHandler::SendCSMISSPPassthruCommand(OpenDeviceNode& node, EnTransferType transfer,
                                                    const CSMIAddress& address, const unsigned char* cdb,
                                                    uint8_t cdbLength, unsigned char* data, uint32_t& dataLength,
                                                    unsigned char* sense, uint32_t senseLength, uint8_t& scsiStatus)
{
    const bool logging = CheckCommandLogActive();
    if (logging)
        BeginLogPTCSMICommand(address.phy, address.sasAddress, transfer, cdb, cdbLength, dataLength, senseLength);
    bool result = false;
    const bool moves = movesData(transfer);
    if (!node.isOpen()) {
        error = node.error;
    } else if (cdb == nullptr || cdbLength > 16 || (moves && dataLength != 0 && data == nullptr) ||
               dataLength > UINT32_MAX - Csmi::Ssp::Data - Csmi::Ssp::Slack) {
        error = EINVAL; // refused before anything is sent
    } else {
        const uint32_t used = dataLength + static_cast<uint32_t>(Csmi::Ssp::Data);
        // The request carries the command's data, a password block among
        // them: it is overwritten before it is freed, on every way out.
        Common::WipedBytes storage(used + Csmi::Ssp::Slack);
        Common::WireBytes wire(storage.data(), used);
        uint32_t flags = 0;
        if (transfer == TransferIn) {
            flags = Csmi::Ssp::FlagRead;
        } else if (writesData(transfer)) {
            flags = Csmi::Ssp::FlagWrite;
            wire.copyIn(Csmi::Ssp::Data, data, dataLength);
            wire.setLe16(HeaderDirection, 1);
        } else if (transfer == TransferNone) {
            flags = Csmi::Ssp::FlagUnspecified;
        }
        wire.set8(SspPhy, address.phy);
        wire.set8(SspPort, 0xFF);
        wire.set8(SspConnectionRate, 0);
        wire.copyIn(SspSasAddress, address.sasAddress, sizeof address.sasAddress);
        wire.copyIn(SspCdb, cdb, cdbLength);
        wire.set8(SspCdbLength, cdbLength);
        wire.setLe32(SspFlags, flags);
        wire.setLe32(SspDataLength, dataLength);
        uint32_t returnCode = 0;
        if (SendCSMICommand(node, Csmi::SspPassthru, storage.data(), used, returnCode)) {
            scsiStatus = wire.u8(SspScsiStatus);
            const uint8_t connection = wire.u8(SspConnectionStatus);
            if (returnCode != 0) {
                transportLog(LogMask::Csmi, "CSMIPT Failed. Code 0x%08X", returnCode);
            } else if (connection != Csmi::ConnectionAccepted) {
                // The target never took the connection: nothing reached it,
                // whatever the rest of the answer holds.
                transportLog(LogMask::Csmi, "CSMIPT Failed. Connection status 0x%02X", connection);
                dataLength = 0;
                error = EIO;
            } else {
                const uint32_t dataBytes = wire.le32(SspDataBytes);
                if (readsData(transfer))
                    wire.copyOut(Csmi::Ssp::Data, data, std::min(dataBytes, dataLength));
                dataLength = std::min(dataBytes, dataLength);
                transportLog(LogMask::Csmi, "BSSPStatus = 0x%02X", wire.u8(SspSspStatus));
                if (wire.u8(SspDataPresent) == Csmi::Ssp::SenseDataPresent && sense != nullptr &&
                    senseLength != 0) {
                    const std::size_t responseLength = std::min<std::size_t>(
                        wire.be16(SspResponseLength), SspResponseWidth);
                    wire.copyOut(SspResponse, sense, std::min<std::size_t>(senseLength, responseLength));
                }
                result = true;
            }
        }
    }
    if (logging)
        EndLogPTCSMICommand(result, cdb, cdbLength, dataLength, scsiStatus, error);
    return result;
}

constexpr auto PauseSasAddress = Csmi::Pause::at("SasAddress");

bool CSMICommandHandler::SendPauseBackgroundActivityCommand(OpenDeviceNode& node, const CSMIAddress& address,
                                                            bool pause)
{
    std::vector<unsigned char> storage(Csmi::Pause::Allocated, 0);
    Common::WireBytes wire(storage.data(), Csmi::Pause::Length);
    wire.copyIn(PauseSasAddress, address.sasAddress, sizeof address.sasAddress);
    if (!node.isOpen()) {
        error = node.error;
        return false;
    }
    // The driver answers a request it refused through the return code.
    uint32_t returnCode = 0;
    return SendCSMICommand(node, pause ? Csmi::PauseActivity : Csmi::ResumeActivity, storage.data(),
                           Csmi::Pause::Length, returnCode) &&
           returnCode == 0;
}

} // namespace SysMod
} // namespace Core
