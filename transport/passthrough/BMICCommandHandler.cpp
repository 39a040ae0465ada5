#include "transport/passthrough/BMICCommandHandler.h"

#include "common/records/ScsiOperationCodes.h"
#include "transport/passthrough/CSMICommandHandler.h"
#include "transport/passthrough/SCSICommandHandler.h"
#include "transport/handles/StorageAdapterType.h"
#include "common/bytes/WireBytes.h"

namespace Core {
namespace SysMod {

using namespace Interface::SysMod::Command;
using namespace Interface::SysMod::Discovery;

void buildBmicCdb(unsigned char (&cdb)[10], EnTransferType transfer, uint8_t opcode, uint16_t driveIndex,
                  uint32_t block, uint32_t dataLength, uint32_t blockCount)
{
    const uint32_t length = blockCount != 0 ? blockCount : dataLength;
    Common::WireBytes bytes(cdb, sizeof cdb);
    cdb[0] = transfer == TransferIn ? StructureLayouts::ScsiOperation::BmicRead
                                    : StructureLayouts::ScsiOperation::BmicWrite;
    // The drive index's low byte in byte 1, its high byte in byte 9.
    cdb[1] = static_cast<unsigned char>(driveIndex & 0xFF);
    bytes.setBe32(2, block);
    cdb[6] = opcode;
    bytes.setBe16(7, static_cast<uint16_t>(length));
    cdb[9] = static_cast<unsigned char>(driveIndex >> 8);
}

bool BMICCommandHandler::SendBMICCommand(OpenDeviceNode& node, uint16_t kind, const std::string& address,
                                         EnTransferType transfer, uint8_t opcode, uint16_t driveIndex,
                                         uint32_t block, unsigned char* data, uint32_t dataLength,
                                         uint32_t timeoutSeconds, unsigned char* sense, uint32_t senseLength,
                                         uint8_t& scsiStatus, uint16_t& commandStatus, uint32_t blockCount,
                                         uint32_t& received)
{
    error = 0;
    senseReturned = 0;
    outcome = ExchangeOutcome{};
    const uint32_t asked = movesData(transfer) ? dataLength : 0;
    auto noted = [&](bool sent) {
        if (sent)
            outcome = exchangeOutcome(true, commandStatus, scsiStatus, asked, asked == 0 ? 0 : received);
        return sent;
    };
    unsigned char cdb[10];
    buildBmicCdb(cdb, transfer, opcode, driveIndex, block, dataLength, blockCount);
    if (kind == StorageAdapterBmic) {
        const unsigned char controller[8] = {};
        uint32_t moved = 0;
        const bool sent = sendCissPassthruCommand(node, controller, transfer, cdb, sizeof cdb, timeoutSeconds, data,
                                                  dataLength, sense, senseLength, scsiStatus, commandStatus, error,
                                                  &moved, &senseReturned);
        if (sent && movesData(transfer))
            received = moved;
        return noted(sent);
    }
    if (kind == StorageAdapterCsmi) {
        const CSMIAddress controller;
        CSMICommandHandler csmi(false);
        uint32_t length = dataLength;
        const bool sent = csmi.SendCSMISSPPassthruCommand(node, transfer, controller, cdb, sizeof cdb, data, length,
                                                          sense, senseLength, scsiStatus);
        error = csmi.error;
        senseReturned = csmi.senseReturned;
        // The CSMI answer counts the bytes it moved either way; a command
        // it returned has no transport status of its own.
        if (sent) {
            commandStatus = 0;
            if (movesData(transfer))
                received = length;
        }
        return noted(sent);
    }
    // The aacraid raw SRB and SG_IO: the handler's command status (the SRB
    // status mapped) and its count of the bytes moved, of a write as of a
    // read, are the command's.
    SCSICommandHandler scsi;
    uint32_t length = dataLength;
    uint32_t senseRoom = senseLength;
    const bool sent = scsi.SendSCSICommand(node, kind, address, address, "ARRAY_CONTROLLER", transfer, cdb,
                                           sizeof cdb, data, length, timeoutSeconds, sense, senseRoom, scsiStatus);
    error = scsi.error;
    senseReturned = scsi.senseReturned;
    if (sent) {
        commandStatus = scsi.commandStatus;
        if (movesData(transfer))
            received = length;
    }
    return noted(sent);
}

} // namespace SysMod
} // namespace Core
