#include "operations/config/logical/VolumePartitionProbe.h"

#include "transport/commands/LogicalIOCommand.h"
#include "common/bytes/WireBytes.h"

#include <cstring>
#include <limits>
#include <vector>

namespace VolumePartitionProbe {

namespace {

constexpr unsigned RequestUnit = 512; // logical I/O addresses 512-byte units
constexpr std::size_t BackupHeaderBlock = 32;
const char HeaderSignature[] = "EFI PART";
constexpr std::size_t HeaderSignatureBytes = 8;

// Block `block` of the volume; false when it cannot be read whole (a read
// cut short leaves zeros that are no part of the block).
bool readBlock(Schema::LogicalDrive& drive, unsigned long long block, std::vector<unsigned char>& bytes)
{
    bytes.assign(drive.logicalDriveBlockSize(), 0);
    if (bytes.size() < RequestUnit || bytes.size() % RequestUnit != 0)
        return false;
    const unsigned long long units = bytes.size() / RequestUnit;
    if (block > std::numeric_limits<unsigned long long>::max() / units)
        return false;
    LogicalIOCommand read(false, bytes.data(), static_cast<unsigned>(bytes.size()),
                          static_cast<unsigned short>(bytes.size()), block * units);
    return read(drive) && read.bytesMoved() == bytes.size();
}

bool isHeader(const std::vector<unsigned char>& bytes)
{
    return bytes.size() >= HeaderSignatureBytes && std::memcmp(bytes.data(), HeaderSignature, HeaderSignatureBytes) == 0;
}

} // namespace

Schema::LogicalDrive::SpoiledGPT validGptHeaders(Schema::LogicalDrive& drive)
{
    Schema::LogicalDrive::SpoiledGPT headers;
    std::vector<unsigned char> bytes;
    if (!readBlock(drive, 1, bytes) || !isHeader(bytes))
        return headers;
    headers.primary = true;
    const unsigned long long backup = Common::WireBytes(bytes.data(), bytes.size()).le64(BackupHeaderBlock);
    if (backup != 0 && backup != 1 && readBlock(drive, backup, bytes) && isHeader(bytes)) {
        headers.backup = true;
        headers.backupBlock = backup;
    }
    return headers;
}

bool gptHeadersValid(Schema::LogicalDrive& drive, const Schema::LogicalDrive::SpoiledGPT& expected)
{
    std::vector<unsigned char> bytes;
    if (expected.primary && !(readBlock(drive, 1, bytes) && isHeader(bytes)))
        return false;
    return !expected.backup || (readBlock(drive, expected.backupBlock, bytes) && isHeader(bytes));
}

} // namespace VolumePartitionProbe
