#include "transport/passthrough/LogicalIOCommandHandler.h"

#include "transport/handles/DeviceAddress.h"
#include "transport/passthrough/SCSICommandHandler.h"
#include "transport/handles/StorageAdapterType.h"

#include <cstring>

namespace Core {
namespace SysMod {

using namespace Interface::SysMod::Command;
using namespace Interface::SysMod::Discovery;

namespace {
constexpr uint32_t LogicalIOTimeoutSeconds = 60;
}

void buildAacLogicalDriveCdb(unsigned char (&cdb)[16], bool read, uint16_t logicalDrive, uint64_t lba,
                             uint32_t blocks)
{
    std::memset(cdb, 0, sizeof cdb);
    cdb[0] = read ? 0x26 : 0x27;
    cdb[1] = static_cast<unsigned char>(logicalDrive & 0xFF);
    for (int i = 0; i < 4; ++i)
        cdb[2 + i] = static_cast<unsigned char>(lba >> (24 - 8 * i));
    cdb[6] = read ? 0x20 : 0x30;
    cdb[7] = static_cast<unsigned char>(blocks >> 8);
    cdb[8] = static_cast<unsigned char>(blocks);
    cdb[9] = static_cast<unsigned char>(logicalDrive >> 8);
    for (int i = 0; i < 4; ++i)
        cdb[10 + i] = static_cast<unsigned char>(lba >> (56 - 8 * i));
    cdb[14] = 0;
    cdb[15] = static_cast<unsigned char>(blocks >> 16);
}

void buildReadWrite16Cdb(unsigned char (&cdb)[16], bool read, uint64_t lba, uint32_t blocks)
{
    std::memset(cdb, 0, sizeof cdb);
    cdb[0] = read ? 0x88 : 0x8A;
    for (int i = 0; i < 8; ++i)
        cdb[2 + i] = static_cast<unsigned char>(lba >> (56 - 8 * i));
    for (int i = 0; i < 4; ++i)
        cdb[10 + i] = static_cast<unsigned char>(blocks >> (24 - 8 * i));
}

bool LogicalIOCommandHandler::SendLogicalIOCommand(OpenDeviceNode& node, uint16_t kind, const std::string& address,
                                                   const std::string& parentAddress, EnTransferType transfer,
                                                   uint64_t lba, unsigned char* data, uint32_t& dataLength,
                                                   uint16_t)
{
    if (!node.isOpen()) {
        error = node.error;
        return false;
    }
    // Anything but a read is a write; the data moves the way the CDB says.
    const bool read = transfer == TransferIn;
    const EnTransferType direction = read ? TransferIn : TransferOut;
    const uint32_t blocks = dataLength >> 9;
    unsigned char cdb[16];
    SCSICommandHandler scsi;
    uint32_t noSense = 0;
    uint8_t scsiStatus = 0;
    bool sent = false;
    if (kind == StorageAdapterAac) {
        uint16_t logicalDrive = 0;
        if (addressHasForm(address, "CISS")) {
            unsigned char lun[8];
            lunFromCissAddress(address, lun);
            logicalDrive = static_cast<uint16_t>(lun[0] | (lun[1] << 8));
        }
        buildAacLogicalDriveCdb(cdb, read, logicalDrive, lba, blocks);
        sent = scsi.SendSCSICommand(node, kind, parentAddress, parentAddress, "ARRAY_CONTROLLER", direction, cdb,
                                    sizeof cdb, data, dataLength, LogicalIOTimeoutSeconds, nullptr, noSense,
                                    scsiStatus);
    } else if (kind == StorageAdapterBmic) {
        buildReadWrite16Cdb(cdb, read, lba, blocks);
        sent = scsi.SendSCSICommand(node, kind, address, parentAddress, "LOGICAL_DRIVE", direction, cdb, sizeof cdb,
                                    data, dataLength, LogicalIOTimeoutSeconds, nullptr, noSense, scsiStatus);
    } else {
        return false;
    }
    error = scsi.error;
    // Both paths are judged alike: a refused block (CHECK CONDITION, an
    // error command status) fails, a write must move every byte, and a read
    // leaves the bytes it moved in the data length.
    outcome = scsi.outcome;
    if (!sent)
        dataLength = 0;
    return sent && exchangeSucceeded(direction, outcome);
}

} // namespace SysMod
} // namespace Core
