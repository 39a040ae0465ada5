#include "RaidLib/commands/SmartAttributeTable.h"

#include "common/bytes/WireBytes.h"

namespace {

constexpr std::size_t TableStart = 2;
constexpr std::size_t EntrySize = 12;
constexpr std::size_t CurrentByte = 3;
constexpr std::size_t WorstByte = 4;
constexpr std::size_t RawByte = 5;
constexpr std::size_t RawWidth = 6;

} // namespace

std::vector<SmartAttributeEntry> readSmartAttributes(const unsigned char* data, std::size_t length)
{
    const Common::WireBytes in(const_cast<unsigned char*>(data), length);
    std::vector<SmartAttributeEntry> entries;
    for (std::size_t slot = 0; slot < SmartAttributeSlots; ++slot) {
        const std::size_t at = TableStart + slot * EntrySize;
        if (!in.has(at, EntrySize) || in.u8(at) == 0)
            break;
        SmartAttributeEntry entry;
        entry.id = in.u8(at);
        entry.current = in.u8(at + CurrentByte);
        entry.worst = in.u8(at + WorstByte);
        for (std::size_t k = RawWidth; k > 0; --k)
            entry.raw = (entry.raw << 8) | in.u8(at + RawByte + k - 1);
        entries.push_back(entry);
    }
    return entries;
}
