// The write-back controller's answer to Reorder Logical Drives (56h): the
// buffer maps every logical-drive number to the one it takes (16 bits an
// entry), at byte 44 with its entry count at 34 when the word at 32 says
// 44, else from byte 0. Each pair of numbers the map exchanges (entry a is
// b and entry b is a) swaps the two logical drives: their configuration,
// status, original configuration, identity and mirror pairs, and what this
// controller keeps of them. Entries that name themselves, or no partner
// naming them back, change nothing.
#include "simulator/bmic/writeback/WriteBackBmicController.h"

#include "simulator/kernel/SimBytes.h"

#include <algorithm>
#include <utility>

namespace Sim {

namespace {

constexpr std::size_t MapPlace = 32, MapCount = 34, ExtendedMap = 44, ShortMapEntries = 32;
constexpr uint8_t LogicalDriveOpcodes[] = {0x10, 0x12, 0x50, 0x55, 0x5D};

template <typename Map>
void exchangeKeys(Map& map, uint16_t a, uint16_t b)
{
    auto first = map.find(a);
    auto second = map.find(b);
    const bool hasA = first != map.end(), hasB = second != map.end();
    typename Map::mapped_type atA{}, atB{};
    if (hasA)
        atA = std::move(first->second);
    if (hasB)
        atB = std::move(second->second);
    map.erase(a);
    map.erase(b);
    if (hasA)
        map.emplace(b, std::move(atA));
    if (hasB)
        map.emplace(a, std::move(atB));
}

void exchangeMembers(std::set<uint16_t>& set, uint16_t a, uint16_t b)
{
    const bool hasA = set.erase(a) != 0, hasB = set.erase(b) != 0;
    if (hasA)
        set.insert(b);
    if (hasB)
        set.insert(a);
}

} // namespace

std::vector<std::pair<uint16_t, uint16_t>> WriteBackBmicController::exchangedNumbers(const std::vector<uint8_t>& buffer)
{
    std::size_t at = 0, entries = std::min(ShortMapEntries, buffer.size() / 2);
    if (buffer.size() >= ExtendedMap && le16At(buffer.data(), MapPlace) == ExtendedMap) {
        at = ExtendedMap;
        entries = std::min<std::size_t>(le16At(buffer.data(), MapCount), (buffer.size() - ExtendedMap) / 2);
    }
    std::vector<std::pair<uint16_t, uint16_t>> pairs;
    for (std::size_t k = 0; k < entries; ++k) {
        const uint16_t to = le16At(buffer.data(), at + 2 * k);
        if (to <= k || to >= entries || le16At(buffer.data(), at + 2u * to) != k)
            continue;
        pairs.emplace_back(static_cast<uint16_t>(k), to);
    }
    return pairs;
}

void WriteBackBmicController::renumber(const std::vector<uint8_t>& buffer)
{
    for (const auto& pair : exchangedNumbers(buffer)) {
        const uint16_t a = pair.first, b = pair.second;
        for (uint8_t opcode : LogicalDriveOpcodes)
            exchangeBlocks(opcode, a, b);
        exchangeKeys(configured_, a, b);
        exchangeKeys(madeLabels_, a, b);
        exchangeKeys(configurations_, a, b);
        exchangeKeys(identifiers_, a, b);
        exchangeKeys(writtenLabels_, a, b);
        exchangeKeys(transforming_, a, b);
        exchangeMembers(reenabled_, a, b);
    }
}

} // namespace Sim
