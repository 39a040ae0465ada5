#include "transport/passthrough/ATACommandHandler.h"

#include "common/records/NormalisedSense.h"
#include "common/records/ScsiOperationCodes.h"

#include <cstring>

namespace Core {
namespace SysMod {

using namespace Interface::SysMod::Command;
namespace Sense = StructureLayouts::Sense;
namespace Fixed = StructureLayouts::FixedSenseLayout;

namespace {

// Sense that says the device never ran the command: ILLEGAL REQUEST, or any
// additional sense code. A device that ran an ATA pass-through command with
// the check-condition bit answers with sense key NO SENSE, RECOVERED ERROR or
// ABORTED COMMAND and an additional sense code of 00h (00h/1Dh, "ATA
// pass-through information available", or 00h/00h), the ATA registers in
// the sense. A fixed-format code counts only when the additional length
// reaches it.
bool refusedCommand(const Sense::NormalisedSense& sense)
{
    if (sense.format == Sense::Format::None)
        return false;
    const bool ascCounted = sense.hasAsc && (sense.format == Sense::Format::Descriptor ||
                                             sense.counts(Fixed::AdditionalSenseCode + 1));
    return sense.key == StructureLayouts::SenseKey::IllegalRequest || (ascCounted && sense.asc != 0);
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
    cdb[0] = StructureLayouts::ScsiOperation::AtaPassThrough16;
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
    const Sense::NormalisedSense sense = Sense::normalise(senseData, length);
    if (refusedCommand(sense))
        return false;
    // No sense at all, or sense without the returned registers: nothing
    // shows that the command ran, let alone without error.
    return sense.ata.arrived && (sense.ata.status & StructureLayouts::AtaStatusReturnLayout::StatusErrorBit) == 0;
}

void ATACommandHandler::DecodeResult(const unsigned char* senseData, uint32_t length, ATARequest& request)
{
    std::memset(request.result, 0, sizeof request.result);
    if (senseData == nullptr || length == 0)
        return;
    request.result[11] = senseData[0];
    const Sense::NormalisedSense sense = Sense::normalise(senseData, length);
    const Sense::AtaRegisters& ata = sense.ata;
    // The result bytes in the order of the ATA Status Return descriptor
    // (sense without the registers leaves them 0). Fixed sense has no upper
    // halves: its flags byte (extend, count and LBA upper bits non-zero)
    // takes the LBA 47:40 place.
    const uint8_t lba47To40 = ata.fromDescriptor ? ata.lbaHighHigh : ata.fixedFlags;
    const uint8_t registers[11] = {ata.error,  ata.countHigh, ata.count, ata.lbaLowHigh, ata.lbaLow, ata.lbaMidHigh,
                                   ata.lbaMid, lba47To40,     ata.lbaHigh, ata.device,   ata.status};
    static_assert(sizeof registers < sizeof request.result, "the response code follows the registers");
    std::memcpy(request.result, registers, sizeof registers);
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
