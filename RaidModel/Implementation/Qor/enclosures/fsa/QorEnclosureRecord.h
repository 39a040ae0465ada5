// The firmware API's information record of one SAF-TE enclosure processor,
// as the enclosure object reads it: little-endian words at fixed offsets.
// Every read goes through the bounds-checked reader, so a field outside
// the record reads 0.
#pragma once

#include "common/bytes/WireBytes.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

struct QorEnclosureRecord {
    static constexpr std::size_t Size = 1088;
    // The record holds room for this many fans, supplies, sensors and slots.
    static constexpr uint32_t MaxItems = 16;

    unsigned char bytes[Size] = {};

    Common::WireBytes reader() const
    {
        return Common::WireBytes(const_cast<unsigned char*>(bytes), Size);
    }
    uint8_t taken() const { return reader().u8(0); }
    void setTaken(uint8_t value) { reader().set8(0, value); }
    uint32_t enclosureId() const { return reader().le32(4); }
    uint32_t fanCount() const { return reader().le32(12); }
    uint32_t powerSupplyCount() const { return reader().le32(16); }
    uint32_t slotCount() const { return reader().le32(20); }
    uint32_t doorLock() const { return reader().le32(24); }
    uint32_t sensorCount() const { return reader().le32(28); }
    uint32_t speakerPresent() const { return reader().le32(32); }
    uint32_t address(unsigned i) const { return reader().le32(40 + 4 * i); }
    uint32_t speakerStatus() const { return reader().le32(184); }
    uint32_t temperatureOutOfRange() const { return reader().le32(188); }
    uint32_t outOfRangeBits() const { return reader().le32(200); }
    uint8_t fanStatus(uint32_t i) const { return i < MaxItems ? reader().u8(204 + i) : 0; }
    uint8_t powerSupplyStatus(uint32_t i) const { return i < MaxItems ? reader().u8(220 + i) : 0; }
    uint8_t doorLockStatus() const { return reader().u8(236); }
    int16_t temperature(uint32_t i) const
    {
        return i < MaxItems ? static_cast<int16_t>(reader().le16(252 + 2 * i)) : 0;
    }
    uint32_t slotScsiId(uint32_t i) const { return i < MaxItems ? reader().le32(288 + 44 * i) : 0; }
    uint8_t slotStatus(uint32_t i) const { return i < MaxItems ? reader().u8(1023 + 4 * i) : 0; }
};
