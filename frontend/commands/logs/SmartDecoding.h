// The ATA SMART attribute table SMARTSTATS reads from a SATA drive: names
// by id as data, raw values as printed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// One ATA SMART attribute entry.
struct SmartAttribute {
    uint8_t id = 0;
    uint8_t current = 0;
    uint8_t worst = 0;
    uint64_t raw = 0;
};

// The name of attribute `id` for a solid-state (`ssd`) or rotating drive.
const char* smartAttributeName(uint8_t id, bool ssd);
// The entries of a SMART READ DATA sector, up to the first of id 0 (at most
// 30), with their raw values as printed.
std::vector<SmartAttribute> smartAttributes(const unsigned char* data, std::size_t size);
