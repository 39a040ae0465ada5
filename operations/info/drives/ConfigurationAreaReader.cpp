/*
 * Turns a byte offset within a drive's configuration area into a single SCSI read, checking the
 * range first and picking the command form from the chunk's address.
 */
#include "operations/info/drives/ConfigurationAreaReader.h"

#include "transport/scsi/ScsiCommandRecords.h"

#include <limits>

namespace {

constexpr unsigned ChunkBlocks = 8;

template <class Read>
bool sendRead(Read& command, SCSIDevice& drive)
{
    command.NoCache(true);
    command.PassThrough(true);
    return command(drive);
}

} // namespace

// With 20 blocks the remainder is 4, so chunks are one block; 16 blocks give two chunks of eight.
ConfigurationAreaReader::ConfigurationAreaReader(SCSIDevice& drive, uint64_t startLba, uint64_t blocks)
    : m_drive(drive), m_start(startLba), m_blocks(blocks), m_chunkBlocks(blocks % ChunkBlocks == 0 ? ChunkBlocks : 1)
{
}

bool ConfigurationAreaReader::addressable() const
{
    // Compares by subtraction because adding start and length could itself wrap.
    return m_blocks == 0 || m_blocks - 1 <= std::numeric_limits<uint64_t>::max() - m_start;
}

bool ConfigurationAreaReader::readChunk(uint64_t offset, unsigned char* target) const
{
    // The offset is known to lie below areaBytes() before the subtraction, which would otherwise
    // wrap.
    if (target == nullptr || !addressable() || offset % chunkBytes() != 0 || offset >= areaBytes() ||
        areaBytes() - offset < chunkBytes())
        return false;
    const uint64_t lba = m_start + offset / BlockBytes;
    const unsigned length = static_cast<unsigned>(chunkBytes());
    if (lba > 0xFFFFFFFFull) {
        SCSIRead16 command(lba, target, length, BlockBytes);
        return sendRead(command, m_drive);
    }
    SCSIRead10 command(static_cast<unsigned>(lba), target, length, BlockBytes);
    return sendRead(command, m_drive);
}
