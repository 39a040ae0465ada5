#include "simulator/drives/KeptSecret.h"

#include <atomic>
#include <cstdio>

namespace Sim {

namespace {

constexpr const char* StandInPrefix = "kept-";

// FNV-1a over the secret, folded again many times: a digest a reader of
// the kept state cannot turn back into the secret at a glance.
uint64_t digestOf(const std::string& secret)
{
    uint64_t hash = 0xcbf29ce484222325ull;
    const auto mix = [&hash](uint8_t byte) {
        hash ^= byte;
        hash *= 0x100000001b3ull;
    };
    for (char c : std::string("veldran-sim kept secret"))
        mix(static_cast<uint8_t>(c));
    for (unsigned round = 0; round < 4096; ++round) {
        for (char c : secret)
            mix(static_cast<uint8_t>(c));
        for (unsigned shift = 0; shift < 64; shift += 8)
            mix(static_cast<uint8_t>(hash >> shift));
    }
    return hash;
}

// The text of a password field: its bytes up to the zero padding.
std::string fieldText(const std::vector<uint8_t>& field)
{
    std::size_t end = field.size();
    while (end > 0 && field[end - 1] == 0)
        --end;
    return std::string(field.begin(), field.begin() + static_cast<std::ptrdiff_t>(end));
}

std::atomic<bool>& replayingFlag()
{
    static std::atomic<bool> replaying{false};
    return replaying;
}

} // namespace

std::string keptStandIn(const std::string& secret)
{
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(digestOf(secret)));
    return StandInPrefix + std::string(digits);
}

void setReplayingKeptRuns(bool replaying)
{
    replayingFlag().store(replaying);
}

bool replayingKeptRuns()
{
    return replayingFlag().load();
}

bool passwordMatches(const std::vector<uint8_t>& held, bool heldIsStandIn, const std::vector<uint8_t>& given,
                     bool givenIsStandIn)
{
    if (heldIsStandIn == givenIsStandIn)
        return held == given;
    const std::string heldText = fieldText(held);
    const std::string givenText = fieldText(given);
    return heldIsStandIn ? heldText == keptStandIn(givenText) : givenText == keptStandIn(heldText);
}

} // namespace Sim
