#include "operations/discovery/senses/KeptDriveScan.h"

#include <cstddef>
#include <cstdint>

namespace Operations {
namespace {

void putWord(std::string& text, uint64_t value)
{
    for (int shift = 0; shift < 64; shift += 8)
        text.push_back(static_cast<char>((value >> shift) & 0xFF));
}

bool takeWord(const std::string& text, std::size_t& at, uint64_t& value)
{
    if (at > text.size() || text.size() - at < 8)
        return false;
    value = 0;
    for (int shift = 0; shift < 64; shift += 8)
        value |= uint64_t(static_cast<unsigned char>(text[at++])) << shift;
    return true;
}

// The sets' maps in their kept order.
template <class Sets>
auto mapsOf(Sets& sets, std::size_t index) -> decltype(&sets.data)
{
    decltype(&sets.data) maps[] = {&sets.data, &sets.transient, &sets.spare, &sets.activeSpare};
    return maps[index];
}

constexpr std::size_t MapCount = 4;

} // namespace

std::string keptScanText(unsigned int configured, unsigned int limit, const ScannedDriveSets& sets)
{
    std::string text;
    putWord(text, configured);
    putWord(text, limit);
    for (std::size_t index = 0; index < MapCount; ++index) {
        const PhysicalDriveMap& map = *mapsOf(sets, index);
        putWord(text, map.byteCount());
        for (uint64_t byte = 0; byte < map.byteCount(); ++byte)
            text.push_back(static_cast<char>(map.byteAt(byte)));
    }
    return text;
}

bool readKeptScan(const std::string& text, unsigned int configured, unsigned int limit, ScannedDriveSets& sets)
{
    std::size_t at = 0;
    uint64_t keptConfigured = 0;
    uint64_t keptLimit = 0;
    if (!takeWord(text, at, keptConfigured) || !takeWord(text, at, keptLimit) || keptConfigured != configured ||
        keptLimit != limit)
        return false;
    // Checked whole before any map changes.
    std::size_t starts[MapCount];
    for (std::size_t index = 0; index < MapCount; ++index) {
        uint64_t count = 0;
        if (!takeWord(text, at, count) || count != mapsOf(sets, index)->byteCount() || text.size() - at < count)
            return false;
        starts[index] = at;
        at += static_cast<std::size_t>(count);
    }
    if (at != text.size())
        return false;
    for (std::size_t index = 0; index < MapCount; ++index) {
        PhysicalDriveMap& map = *mapsOf(sets, index);
        for (uint64_t byte = 0; byte < map.byteCount(); ++byte)
            map.setByteAt(byte, static_cast<uint8_t>(text[starts[index] + byte]));
    }
    return true;
}

} // namespace Operations
