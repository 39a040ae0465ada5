// The SAF-TE status page of an enclosure, decoded with the counts of its
// configuration page: a status byte per fan and power supply, the SCSI ID
// in each device slot, the door lock and speaker, a temperature per sensor
// and the two temperature flag bytes.
#pragma once

#include "RaidModel/Interface/tree/RaidObject.h"

#include <cstddef>
#include <cstdint>

class SafteConfig;

class SafteStatus : public RaidObject {
public:
    static constexpr int FanCapacity = 32;
    static constexpr int PowerSupplyCapacity = 32;
    static constexpr int SlotCapacity = 64;
    static constexpr int TempSensorCapacity = 32;
    // The answer of a look-up that finds nothing.
    static constexpr int NotFound = 0x7fffffff;

    SafteStatus();
    // Every field but the trailer byte, which is 0.
    SafteStatus(SafteStatus& other);
    ~SafteStatus() override;

    bool isInstanceOf(const char* name) const override;
    const char* typeName() const override;
    const char* serializedName() const override;
    void writeTo(Writer* writer) const override;

    // Fans and power supplies 0x80, slots 0xFF, door lock 0x80, the rest 0;
    // the counts -1 (not decoded).
    void clearFields();
    // Decodes `length` bytes of a status page laid out by `config`'s counts.
    // A page shorter than the configuration's status length is refused
    // (false), leaving every field as it was.
    bool initFieldsFromData(const SafteConfig* config, const char* page, size_t length);
    // The first slot holding `deviceID`, or NotFound.
    int getSlotNumberFromDeviceID(int deviceID) const;
    // The device ID in `slot` (0..63), or NotFound.
    int getDeviceIDFromSlotNumber(int slot) const;

    // Entry i; outside the capacity a fan or power supply reads 0x80 (no
    // status) and a sensor 0.
    unsigned char getFanStatus(int i) const
    {
        return i >= 0 && i < FanCapacity ? fanStatus[i] : 0x80;
    }
    unsigned char getPowerSupplyStatus(int i) const
    {
        return i >= 0 && i < PowerSupplyCapacity ? powerSupplyStatus[i] : 0x80;
    }
    unsigned char getTempSensor(int i) const
    {
        return i >= 0 && i < TempSensorCapacity ? tempSensor[i] : 0;
    }
    unsigned char getDoorLock() const { return doorLock; }
    unsigned char getSpeaker() const { return speaker; }
    unsigned char getTempFlags1() const { return tempFlags1; }
    unsigned char getTempFlags2() const { return tempFlags2; }
    int getFanCount() const { return fanCount; }
    int getPowerSupplyCount() const { return powerSupplyCount; }
    int getSlotCount() const { return slotCount; }
    int getTempSensorCount() const { return tempSensorCount; }

private:
    unsigned char fanStatus[FanCapacity];
    unsigned char powerSupplyStatus[PowerSupplyCapacity];
    unsigned char slotDeviceId[SlotCapacity];
    unsigned char doorLock;
    unsigned char speaker;
    unsigned char tempSensor[TempSensorCapacity];
    unsigned char tempFlags1;
    unsigned char tempFlags2;
    unsigned char statusTrailer;
    int32_t fanCount;
    int32_t powerSupplyCount;
    int32_t slotCount;
    int32_t tempSensorCount;
};
