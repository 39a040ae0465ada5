// The partition tables at the start of a logical drive's volume, reached
// through the operating system's block device: the master boot record's
// boot signature and the GUID partition table headers are invalidated when
// a logical drive is deleted, and put back when the deletion is undone or
// fails.
#include "schema/logical/LogicalDrive.h"

#include "transport/commands/LogicalIOCommand.h"
#include "common/bytes/WireBytes.h"

#include <cstring>
#include <limits>
#include <vector>

namespace Schema {

using Common::WireBytes;

namespace {

constexpr std::size_t BootSignature = 510;
constexpr std::size_t GptBackupBlock = 32;
constexpr unsigned RequestUnit = 512; // the logical I/O request counts 512-byte blocks
const char GptSignature[] = "EFI PART";
const char SpoiledGptSignature[] = "DEADDEAD";
constexpr std::size_t GptSignatureBytes = 8;

// One block of the volume, read and written back through the drive's
// block device.
class VolumeBlock {
public:
    explicit VolumeBlock(LogicalDrive& drive) : m_drive(drive), m_bytes(drive.logicalDriveBlockSize(), 0) {}

    // Volumes of blocks smaller than a boot record, or not a whole number
    // of request units, are never read.
    bool usable() const { return m_bytes.size() >= RequestUnit && m_bytes.size() % RequestUnit == 0; }

    bool read(unsigned long long block)
    {
        return usable() && transfer(false, block);
    }
    bool write(unsigned long long block) { return usable() && transfer(true, block); }

    Common::WireBytes bytes() { return Common::WireBytes(m_bytes.data(), m_bytes.size()); }
    bool startsWith(const char* text) const
    {
        return m_bytes.size() >= GptSignatureBytes && std::memcmp(m_bytes.data(), text, GptSignatureBytes) == 0;
    }
    void putSignature(const char* text) { std::memcpy(m_bytes.data(), text, GptSignatureBytes); }

private:
    bool transfer(bool out, unsigned long long block)
    {
        const unsigned long long unitsPerBlock = m_bytes.size() / RequestUnit;
        if (block > std::numeric_limits<unsigned long long>::max() / unitsPerBlock)
            return false;
        LogicalIOCommand command(out, m_bytes.data(), static_cast<unsigned>(m_bytes.size()),
                                 static_cast<unsigned short>(m_bytes.size()), block * unitsPerBlock);
        // A block that arrived short is not the block: nothing is judged
        // from it, and it is never written back.
        return command(m_drive) && command.bytesMoved() == m_bytes.size();
    }

    LogicalDrive& m_drive;
    std::vector<unsigned char> m_bytes;
};

// Block 0 read with boot signature `from` is written back with `to`.
bool replaceBootSignature(LogicalDrive& drive, uint16_t from, uint16_t to)
{
    VolumeBlock block(drive);
    if (!block.read(0) || block.bytes().be16(BootSignature) != from)
        return false;
    block.bytes().setBe16(BootSignature, to);
    return block.write(0);
}

// The header at `block` read with signature `from` is written back with `to`.
bool replaceGptSignature(VolumeBlock& header, unsigned long long block, const char* from, const char* to)
{
    if (!header.read(block) || !header.startsWith(from))
        return false;
    header.putSignature(to);
    return header.write(block);
}

constexpr uint16_t ValidBootSignature = 0x55AA;
constexpr uint16_t SpoiledBootSignature = 0xDEAD;

} // namespace

bool LogicalDrive::HasMBR(LogicalDrive& drive)
{
    VolumeBlock block(drive);
    return block.read(0) && block.bytes().be16(BootSignature) == ValidBootSignature;
}

bool LogicalDrive::DeleteMBR(LogicalDrive& drive)
{
    return replaceBootSignature(drive, ValidBootSignature, SpoiledBootSignature);
}

bool LogicalDrive::RestoreMBR(LogicalDrive& drive)
{
    return replaceBootSignature(drive, SpoiledBootSignature, ValidBootSignature);
}

LogicalDrive::SpoiledGPT LogicalDrive::DeleteGPT(LogicalDrive& drive)
{
    SpoiledGPT spoiled;
    VolumeBlock header(drive);
    if (!header.read(1) || !header.startsWith(GptSignature))
        return spoiled;
    const unsigned long long backup = header.bytes().le64(GptBackupBlock);
    header.putSignature(SpoiledGptSignature);
    spoiled.primary = header.write(1);
    // The backup header lies where the primary says; block 1 is the
    // primary itself.
    if (backup != 0 && backup != 1) {
        spoiled.backupBlock = backup;
        spoiled.backup = replaceGptSignature(header, backup, GptSignature, SpoiledGptSignature);
    }
    return spoiled;
}

bool LogicalDrive::RestoreGPT(LogicalDrive& drive, const SpoiledGPT& spoiled)
{
    VolumeBlock header(drive);
    bool restored = true;
    if (spoiled.primary)
        restored = replaceGptSignature(header, 1, SpoiledGptSignature, GptSignature);
    if (spoiled.backup)
        restored = replaceGptSignature(header, spoiled.backupBlock, SpoiledGptSignature, GptSignature) && restored;
    return restored;
}

} // namespace Schema
