// Reads the configuration area a controller keeps on each of its drives:
// the blocks from the starting LBA and of the length the drive's identify
// answer gives. The area is read in chunks of 8 blocks (4096 bytes) when
// its length is a multiple of 8 blocks, else block by block; a chunk whose
// first block lies beyond 32 bits goes as READ(16), any other as READ(10).
// The reads are sent to the drive itself, are neither answered from nor
// kept in the command cache, and never reach past the area.
#pragma once

#include "transport/commands/CommandTransports.h"

#include <cstddef>
#include <cstdint>

class ConfigurationAreaReader {
public:
    static constexpr unsigned BlockBytes = 512;

    ConfigurationAreaReader(SCSIDevice& drive, uint64_t startLba, uint64_t blocks);

    uint64_t blocks() const { return m_blocks; }
    // The area's length in bytes, computed in 64 bits.
    uint64_t areaBytes() const { return m_blocks * BlockBytes; }
    std::size_t chunkBytes() const { return m_chunkBlocks * BlockBytes; }
    // Whether every block of the area has a 64-bit address.
    bool addressable() const;

    // Reads the chunk that begins `offset` bytes into the area (a multiple
    // of chunkBytes()) into `target`, which has room for chunkBytes().
    // False when the read fails, or when the chunk does not lie wholly in
    // an addressable area (nothing is sent then).
    bool readChunk(uint64_t offset, unsigned char* target) const;

private:
    SCSIDevice& m_drive;
    uint64_t m_start;
    uint64_t m_blocks;
    unsigned m_chunkBlocks;
};
