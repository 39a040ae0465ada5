// The attribute table of an ATA SMART READ DATA answer (512 bytes: a
// two-byte structure revision, then 30 entries of 12 bytes: the id, two
// flag bytes, the normalised current and worst values, the 48-bit raw
// value least significant byte first, and a reserved byte). The table ends
// at the first entry whose id is 0, after the thirtieth entry, or where the
// bytes the drive answered end; an entry cut short is not taken.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct SmartAttributeEntry {
    uint8_t id = 0;
    uint8_t current = 0;
    uint8_t worst = 0;
    unsigned long long raw = 0; // 48 bits
};

constexpr std::size_t SmartAttributeSlots = 30;

std::vector<SmartAttributeEntry> readSmartAttributes(const unsigned char* data, std::size_t length);
