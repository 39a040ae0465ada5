/*
 * Packs the settings into a zeroed 512-byte block: bits at 0, the six words at 4 to 15 and flags
 * at 16, little endian.
 */
#include "simulator/bmic/encryption/BmicEncryptionCacheRecord.h"

#include "simulator/bmic/encryption/BmicEncryption.h"

namespace Sim {

std::vector<uint8_t> kekCacheRecord(uint32_t bits, std::array<uint16_t, 6> words, uint32_t flags)
{
    std::vector<uint8_t> block(512, 0);
    putLe32(block, 0, bits);
    for (std::size_t i = 0; i < words.size(); ++i)
        putLe16(block.data(), 4 + 2 * i, words[i]);
    putLe32(block, 16, flags);
    return block;
}

} // namespace Sim
