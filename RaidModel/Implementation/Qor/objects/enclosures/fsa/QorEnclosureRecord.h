// The record the enclosure object keeps of one SAF-TE enclosure processor:
// a header (the taken mark and the processor's index), then the firmware
// API's configuration answer and its status answer as they came. Fields are
// little-endian at offsets into those answers. Every read goes through the
// bounds-checked reader, so a field outside the record reads 0.
#pragma once

#include "fsaapi/enclosure/FsaEnclosureMgt.h"
#include "common/bytes/WireBytes.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

struct QorEnclosureRecord {
    // The header, then where each answer lies in the record.
    static constexpr std::size_t TakenAt = 0;
    static constexpr std::size_t IndexAt = 4;
    static constexpr std::size_t ConfigurationAt = 8;
    static constexpr std::size_t StatusAt = ConfigurationAt + FSA_EM_CONFIG_READ_LENGTH;
    static constexpr std::size_t Size = 1088;
    static_assert(StatusAt + FSA_EM_STATUS_READ_LENGTH <= Size, "both answers fit the record");
    // The record holds room for this many fans, supplies, sensors and slots.
    static constexpr uint32_t MaxItems = 16;

    // Fields of the configuration answer.
    struct Configuration {
        static constexpr std::size_t FanCount = 4;
        static constexpr std::size_t PowerSupplyCount = 8;
        static constexpr std::size_t SlotCount = 12;
        static constexpr std::size_t DoorLock = 16;
        static constexpr std::size_t SensorCount = 20;
        static constexpr std::size_t SpeakerPresent = 24;
        static constexpr std::size_t Addresses = 32; // u32 each
    };
    // Fields of the status answer.
    struct Status {
        static constexpr std::size_t SpeakerStatus = 8;
        static constexpr std::size_t TemperatureOutOfRange = 12;
        static constexpr std::size_t OutOfRangeBits = 24;
        static constexpr std::size_t FanStatus = 28;         // u8 each
        static constexpr std::size_t PowerSupplyStatus = 44; // u8 each
        static constexpr std::size_t DoorLockStatus = 60;
        static constexpr std::size_t Temperatures = 76; // s16 each
        static constexpr std::size_t SlotScsiIds = 112; // u32 every 44 bytes
        static constexpr std::size_t SlotScsiIdStride = 44;
        static constexpr std::size_t SlotStatus = 847; // u8 every 4 bytes
    };
    static_assert(ConfigurationAt + Configuration::FanCount == 12 && ConfigurationAt + Configuration::Addresses == 40,
                  "configuration answer layout");
    static_assert(StatusAt + Status::SpeakerStatus == 184 && StatusAt + Status::Temperatures == 252 &&
                      StatusAt + Status::SlotScsiIds == 288 && StatusAt + Status::SlotStatus == 1023,
                  "status answer layout");

    unsigned char bytes[Size] = {};

    Common::WireBytes reader() const
    {
        return Common::WireBytes(const_cast<unsigned char*>(bytes), Size);
    }
    uint8_t taken() const { return reader().u8(TakenAt); }
    void setTaken(uint8_t value) { reader().set8(TakenAt, value); }
    uint32_t enclosureId() const { return reader().le32(IndexAt); }
    void setIndex(uint32_t index) { reader().setLe32(IndexAt, index); }
    uint32_t fanCount() const { return configuration32(Configuration::FanCount); }
    uint32_t powerSupplyCount() const { return configuration32(Configuration::PowerSupplyCount); }
    uint32_t slotCount() const { return configuration32(Configuration::SlotCount); }
    uint32_t doorLock() const { return configuration32(Configuration::DoorLock); }
    uint32_t sensorCount() const { return configuration32(Configuration::SensorCount); }
    uint32_t speakerPresent() const { return configuration32(Configuration::SpeakerPresent); }
    uint32_t address(unsigned i) const { return configuration32(Configuration::Addresses + 4 * i); }
    uint32_t speakerStatus() const { return status32(Status::SpeakerStatus); }
    uint32_t temperatureOutOfRange() const { return status32(Status::TemperatureOutOfRange); }
    uint32_t outOfRangeBits() const { return status32(Status::OutOfRangeBits); }
    uint8_t fanStatus(uint32_t i) const { return i < MaxItems ? status8(Status::FanStatus + i) : 0; }
    uint8_t powerSupplyStatus(uint32_t i) const { return i < MaxItems ? status8(Status::PowerSupplyStatus + i) : 0; }
    uint8_t doorLockStatus() const { return status8(Status::DoorLockStatus); }
    int16_t temperature(uint32_t i) const
    {
        return i < MaxItems ? static_cast<int16_t>(reader().le16(StatusAt + Status::Temperatures + 2 * i)) : 0;
    }
    uint32_t slotScsiId(uint32_t i) const
    {
        return i < MaxItems ? status32(Status::SlotScsiIds + Status::SlotScsiIdStride * i) : 0;
    }
    uint8_t slotStatus(uint32_t i) const { return i < MaxItems ? status8(Status::SlotStatus + 4 * i) : 0; }

private:
    uint32_t configuration32(std::size_t offset) const { return reader().le32(ConfigurationAt + offset); }
    uint32_t status32(std::size_t offset) const { return reader().le32(StatusAt + offset); }
    uint8_t status8(std::size_t offset) const { return reader().u8(StatusAt + offset); }
};
