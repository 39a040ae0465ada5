// The PHY argument of the expander commands: one number, numbers joined by
// ",", or a range "first-last" (inclusive; a range that runs backwards is
// empty). At most MaxPhys entries, each a phy identifier of one byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr std::size_t MaxPhys = 256;
constexpr int32_t MaxPhyIdentifier = 255;

// False for a number that does not parse or does not fit a phy
// identifier, and for a list or range longer than MaxPhys.
bool parsePhyList(const char* word, std::vector<uint8_t>& phys);
