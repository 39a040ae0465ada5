#include "transport/passthrough/ATACommandHandler.h"

#include "common/bytes/WireBytes.h"
#include "common/records/FixedSenseLayout.h"

#include <cstring>

namespace Core {
namespace SysMod {

using namespace Interface::SysMod::Command;
namespace Fixed = StructureLayouts::FixedSenseLayout;

namespace {

// Fixed-format sense of an ATA pass-through carries the returned registers
// in its information bytes, the status register second.
constexpr std::size_t FixedAtaStatus = Fixed::Information + 1;
// The additional sense length that reaches each of these bytes.
constexpr std::size_t AdditionalSenseCodeLength = Fixed::additionalLengthFor("AdditionalSenseCode");
constexpr std::size_t CommandSpecificInformationLength = Fixed::additionalLengthFor("CommandSpecificInformation");

bool isFixed(uint8_t code) { return code == 0x70 || code == 0x71; }
bool isDescriptor(uint8_t code) { return code == 0x72 || code == 0x73; }

// Descriptor-format sense whose first descriptor is the ATA Status Return
// descriptor, all of it within the sense data.
bool hasAtaStatusReturn(const Common::WireBytes& sense)
{
    return isDescriptor(sense.u8(0)) && sense.has(0, 22) && sense.u8(7) != 0 && sense.u8(8) == 0x09 &&
           sense.u8(9) == 0x0C;
}

constexpr uint8_t IllegalRequest = 0x05;

// Sense that says the device never ran the command: ILLEGAL REQUEST, or any
// additional sense code. A device that ran an ATA pass-through command with
// the check-condition bit answers with sense key NO SENSE, RECOVERED ERROR or
// ABORTED COMMAND and ASC/ASCQ 00h/00h ("ATA pass-through information
// available"), the ATA registers in the sense.
bool refusedCommand(const Common::WireBytes& sense)
{
    const uint8_t code = sense.u8(0);
    uint8_t key = 0;
    uint8_t asc = 0;
    if (isFixed(code)) {
        const Fixed::FixedSense decoded = Fixed::decode(sense.data(), sense.size());
        key = decoded.key;
        // The code counts only when the additional length reaches it.
        if (decoded.hasAsc && sense.u8(Fixed::AdditionalSenseLength) >= AdditionalSenseCodeLength)
            asc = decoded.asc;
    } else if (isDescriptor(code)) {
        key = sense.u8(1) & 0x0F;
        asc = sense.u8(2);
    } else {
        return false;
    }
    return key == IllegalRequest || asc != 0;
}

} // namespace

bool ATACommandHandler::ConvertToSCSIRequest(const ATARequest& request, unsigned char* cdb, uint32_t cdbLength)
{
    if (cdb == nullptr || cdbLength != 16)
        return false;
    const unsigned char* r = request.registers;
    const bool dataIn = request.transfer == TransferIn;
    const bool dataOut = writesData(request.transfer);
    std::memset(cdb, 0, 16);
    cdb[0] = 0x85;
    cdb[1] = dataIn ? 0x09 : dataOut ? 0x0B : 0x07;
    cdb[2] = dataIn ? 0x2E : 0x26;
    cdb[3] = r[0];
    cdb[4] = r[8];
    cdb[5] = r[1] != 0 ? r[1] : static_cast<unsigned char>(request.dataLength >> 17);
    cdb[6] = r[9] != 0 ? r[9] : static_cast<unsigned char>(request.dataLength >> 9);
    cdb[7] = r[2];
    cdb[8] = r[10];
    cdb[9] = r[3];
    cdb[10] = r[11];
    cdb[11] = r[4];
    cdb[12] = r[12];
    cdb[13] = r[13];
    cdb[14] = r[14];
    cdb[15] = 0;
    return true;
}

bool ATACommandHandler::CheckSenseData(const unsigned char* senseData, uint32_t length)
{
    if (senseData == nullptr || length == 0)
        return false;
    const Common::WireBytes sense(const_cast<unsigned char*>(senseData), length);
    const uint8_t code = sense.u8(0);
    if (refusedCommand(sense))
        return false;
    if (hasAtaStatusReturn(sense))
        return (sense.u8(21) & 0x01) == 0;
    if (isFixed(code))
        return sense.has(FixedAtaStatus, 1) && (sense.u8(FixedAtaStatus) & 0x01) == 0;
    // No sense at all, or sense without the returned registers: nothing
    // shows that the command ran, let alone without error.
    return false;
}

void ATACommandHandler::DecodeResult(const unsigned char* senseData, uint32_t length, ATARequest& request)
{
    std::memset(request.result, 0, sizeof request.result);
    if (senseData == nullptr || length == 0)
        return;
    const Common::WireBytes sense(const_cast<unsigned char*>(senseData), length);
    request.result[11] = sense.u8(0);
    if (isFixed(sense.u8(0))) {
        // The returned registers: error, status, device and count in the
        // information bytes, the others in the command-specific bytes.
        request.result[0] = sense.u8(Fixed::Information);
        request.result[10] = sense.u8(FixedAtaStatus);
        request.result[9] = sense.u8(Fixed::Information + 2);
        request.result[2] = sense.u8(Fixed::Information + 3);
        if (sense.u8(Fixed::AdditionalSenseLength) >= CommandSpecificInformationLength) {
            request.result[7] = sense.u8(Fixed::CommandSpecificInformation);
            request.result[8] = sense.u8(Fixed::CommandSpecificInformation + 1);
            request.result[6] = sense.u8(Fixed::CommandSpecificInformation + 2);
            request.result[4] = sense.u8(Fixed::CommandSpecificInformation + 3);
        }
    } else if (hasAtaStatusReturn(sense)) {
        sense.copyOut(11, request.result, 11);
    }
}

bool ATACommandHandler::SendATACommand(OpenDeviceNode& node, ATARequest& request)
{
    request.scsiStatus = 0;
    if (!node.isOpen())
        error = node.error;
    return false;
}

} // namespace SysMod
} // namespace Core
