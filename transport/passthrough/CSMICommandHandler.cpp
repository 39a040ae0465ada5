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

void fillCsmiHeader(unsigned char* buffer, std::size_t size, const OpenDeviceNode& node, uint32_t length,
                    uint16_t direction)
{
    Common::WireBytes header(buffer, size);
    header.setLe32(Csmi::Header::at("ControllerNumber"), static_cast<uint32_t>(node.csmiController));
    header.setLe32(Csmi::Header::at("Length"), length);
    header.setLe32(Csmi::Header::at("ReturnCode"), 0);
    header.setLe32(Csmi::Header::at("Timeout"), Csmi::TimeoutSeconds);
    header.setLe16(Csmi::Header::at("Direction"), direction);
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
    const uint16_t direction = header.le16(Csmi::Header::at("Direction"));
    fillCsmiHeader(data, length, node, length, direction);
    const bool sent = SendIOCTL(node.fd, static_cast<int>(controlCode), data, error);
    returnCode = header.le32(Csmi::Header::at("ReturnCode"));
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
            wire.setLe16(Csmi::Header::at("Direction"), 1);
        } else if (transfer == TransferNone) {
            flags = Csmi::Ssp::FlagUnspecified;
        }
        wire.set8(Csmi::Ssp::at("Phy"), address.phy);
        wire.set8(Csmi::Ssp::at("Port"), 0xFF);
        wire.set8(Csmi::Ssp::at("ConnectionRate"), 0);
        wire.copyIn(Csmi::Ssp::at("SasAddress"), address.sasAddress, sizeof address.sasAddress);
        wire.copyIn(Csmi::Ssp::at("Cdb"), cdb, cdbLength);
        wire.set8(Csmi::Ssp::at("CdbLength"), cdbLength);
        wire.setLe32(Csmi::Ssp::at("Flags"), flags);
        wire.setLe32(Csmi::Ssp::at("DataLength"), dataLength);
        uint32_t returnCode = 0;
        if (SendCSMICommand(node, Csmi::SspPassthru, storage.data(), used, returnCode)) {
            scsiStatus = wire.u8(Csmi::Ssp::at("ScsiStatus"));
            const uint8_t connection = wire.u8(Csmi::Ssp::at("ConnectionStatus"));
            if (returnCode != 0) {
                transportLog(LogMask::Csmi, "CSMIPT Failed. Code 0x%08X", returnCode);
            } else if (connection != Csmi::ConnectionAccepted) {
                // The target never took the connection: nothing reached it,
                // whatever the rest of the answer holds.
                transportLog(LogMask::Csmi, "CSMIPT Failed. Connection status 0x%02X", connection);
                dataLength = 0;
                error = EIO;
            } else {
                const uint32_t dataBytes = wire.le32(Csmi::Ssp::at("DataBytes"));
                if (readsData(transfer))
                    wire.copyOut(Csmi::Ssp::Data, data, std::min(dataBytes, dataLength));
                dataLength = std::min(dataBytes, dataLength);
                transportLog(LogMask::Csmi, "BSSPStatus = 0x%02X", wire.u8(Csmi::Ssp::at("SspStatus")));
                if (wire.u8(Csmi::Ssp::at("DataPresent")) == Csmi::Ssp::SenseDataPresent && sense != nullptr &&
                    senseLength != 0) {
                    const std::size_t responseLength = std::min<std::size_t>(
                        wire.be16(Csmi::Ssp::at("ResponseLength")), Csmi::Ssp::field("Response").size);
                    wire.copyOut(Csmi::Ssp::at("Response"), sense, std::min<std::size_t>(senseLength, responseLength));
                }
                result = true;
            }
        }
    }
    if (logging)
        EndLogPTCSMICommand(result, cdb, cdbLength, dataLength, scsiStatus, error);
    return result;
}

bool CSMICommandHandler::SendPauseBackgroundActivityCommand(OpenDeviceNode& node, const CSMIAddress& address,
                                                            bool pause)
{
    std::vector<unsigned char> storage(Csmi::Pause::Allocated, 0);
    Common::WireBytes wire(storage.data(), Csmi::Pause::Length);
    wire.copyIn(Csmi::Pause::at("SasAddress"), address.sasAddress, sizeof address.sasAddress);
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
