/*
 * Keeps the stored bytes as one joined string followed by a list of blocks, in that order. Accept
 * fills the last block and adds a fresh one as soon as it is full, so between calls m_fill stays
 * below BlockSize. Collect moves everything into the string and drops the blocks; the next Accept
 * then starts a new one.
 */
#include "common/streams/OutputStreamToBuffer.h"

#include <algorithm>
#include <cstring>

namespace Common {

// Calls visit(data, length) for the collected string, each full block and
// the used part of the last block, in order, until visit answers false.
template <typename Visit>
void OutputStreamToBuffer::forEachPiece(Visit visit) const
{
    if (!m_data.empty() && !visit(m_data.data(), static_cast<unsigned long>(m_data.size())))
        return;
    for (auto block = m_blocks.begin(); block != m_blocks.end(); ++block) {
        auto next = block;
        ++next;
        // Only the last block can be partly used. After exactly 8192 bytes there are two blocks
        // and m_fill is 0, so the second is skipped.
        const unsigned long used = next == m_blocks.end() ? m_fill : BlockSize;
        if (used != 0 && !visit(block->data(), used))
            return;
    }
}

void OutputStreamToBuffer::Accept(const char* data, const unsigned long& length)
{
    if (m_blocks.empty()) {
        m_blocks.push_back(std::vector<char>());
        m_blocks.back().resize(BlockSize);
        m_fill = 0;
    }
    if (data == nullptr)
        return;
    unsigned long remaining = length;
    while (remaining != 0) {
        // The last block has room here, so part is never 0 and the loop ends. From empty, 10000
        // bytes copy as 8192 and then 1808.
        const unsigned long part = std::min(remaining, BlockSize - m_fill);
        std::memcpy(m_blocks.back().data() + m_fill, data, part);
        data += part;
        remaining -= part;
        m_fill += part;
        if (m_fill == BlockSize) {
            m_blocks.push_back(std::vector<char>());
            m_blocks.back().resize(BlockSize);
            m_fill = 0;
        }
    }
}

void OutputStreamToBuffer::Collect()
{
    if (m_blocks.empty())
        return;
    std::string joined;
    joined.reserve(size());
    forEachPiece([&joined](const char* data, unsigned long length) {
        joined.append(data, length);
        return true;
    });
    // Cleared only now, because the pieces joined above point into these blocks.
    m_blocks.clear();
    m_fill = 0;
    m_data.swap(joined);
}

std::string& OutputStreamToBuffer::buffer()
{
    Collect();
    return m_data;
}

const char* OutputStreamToBuffer::c_str()
{
    Collect();
    return m_data.c_str();
}

unsigned long OutputStreamToBuffer::size() const
{
    unsigned long total = static_cast<unsigned long>(m_data.size());
    // Three blocks with m_fill at 100 count 2 * 8192 + 100 = 16484 bytes.
    if (!m_blocks.empty())
        total += BlockSize * (static_cast<unsigned long>(m_blocks.size()) - 1) + m_fill;
    return total;
}

unsigned long OutputStreamToBuffer::getSubStr(unsigned long offset, char* destination, unsigned long length) const
{
    if (destination == nullptr)
        return 0;
    std::memset(destination, ' ', length);
    if (offset > size())
        return 0;
    unsigned long skip = offset;
    unsigned long copied = 0;
    forEachPiece([&](const char* data, unsigned long pieceLength) {
        // Passes over whole pieces before the offset. With no joined string, offset 10000 drops
        // the first block and starts 1808 bytes into the second.
        if (skip >= pieceLength) {
            skip -= pieceLength;
            return true;
        }
        const unsigned long part = std::min(pieceLength - skip, length - copied);
        std::memcpy(destination + copied, data + skip, part);
        copied += part;
        skip = 0;
        return copied < length;
    });
    return copied;
}

void OutputStreamToBuffer::Clear()
{
    m_blocks.clear();
    m_fill = 0;
    m_data.clear();
}

} // namespace Common
