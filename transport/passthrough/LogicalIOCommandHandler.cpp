#include "transport/passthrough/LogicalIOCommandHandler.h"

#include "transport/handles/DeviceAddress.h"
#include "transport/passthrough/SCSICommandHandler.h"
#include "transport/handles/StorageAdapterType.h"
#include "common/bytes/WireBytes.h"
#include "common/records/ScsiOperationCodes.h"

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
    Common::WireBytes bytes(cdb, sizeof cdb);
    cdb[0] = read ? StructureLayouts::ScsiOperation::BmicRead : StructureLayouts::ScsiOperation::BmicWrite;
    // The logical drive's low byte in byte 1, its high byte in byte 9; the
    // block address's low half in bytes 2-5, its high half in bytes 10-13;
    // the block count's low 16 bits in bytes 7-8, bits 16-23 in byte 15.
    cdb[1] = static_cast<unsigned char>(logicalDrive & 0xFF);
    bytes.setBe32(2, static_cast<uint32_t>(lba));
    cdb[6] = read ? 0x20 : 0x30;
    bytes.setBe16(7, static_cast<uint16_t>(blocks));
    cdb[9] = static_cast<unsigned char>(logicalDrive >> 8);
    bytes.setBe32(10, static_cast<uint32_t>(lba >> 32));
    cdb[14] = 0;
    cdb[15] = static_cast<unsigned char>(blocks >> 16);
}

void buildReadWrite16Cdb(unsigned char (&cdb)[16], bool read, uint64_t lba, uint32_t blocks)
{
    std::memset(cdb, 0, sizeof cdb);
    Common::WireBytes bytes(cdb, sizeof cdb);
    cdb[0] = read ? StructureLayouts::ScsiOperation::Read16 : StructureLayouts::ScsiOperation::Write16;
    bytes.setBe64(2, lba);
    bytes.setBe32(10, blocks);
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
            logicalDrive = Common::ByteReader(lun, sizeof lun).le16(0);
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
