// The SAF-TE configuration page of an enclosure: how many fans, power
// supplies, device slots and temperature sensors it has, whether it has a
// door lock and an audible alarm, and the temperature unit. It is a node of
// the tree so that it is written with the enclosure that owns it.
#pragma once

#include "RaidModel/Interface/tree/RaidObject.h"

#include <cstddef>
#include <cstdint>

class Enclosure;
class SimpleXmlParser;

// The 64-byte configuration page as the enclosure returns it.
struct SAFTE_CONFIG {
    uint8_t fanCount;
    uint8_t powerSupplyCount;
    uint8_t deviceSlotCount;
    uint8_t doorLockPresent;
    uint8_t tempSensorCount;
    uint8_t audibleAlarmPresent;
    // Bit 7: temperatures are in degrees Celsius.
    uint8_t temperatureFlags;
    uint8_t reserved[56];
    uint8_t vendorUnique;
};
static_assert(sizeof(SAFTE_CONFIG) == 64, "the SAF-TE configuration page is 64 bytes");

class SafteConfig : public RaidObject {
public:
    static constexpr size_t ReservedSize = 58;

    SafteConfig();
    // The counts, flags, vendor byte and unit; the reserved bytes are zero.
    SafteConfig(SafteConfig& other);
    // Reads a "SafteConfig" element; the enclosure is not used.
    SafteConfig(Enclosure* enclosure, SimpleXmlParser& parser);
    ~SafteConfig() override;

    bool isInstanceOf(const char* name) const override;
    const char* typeName() const override;
    const char* serializedName() const override;
    void writeTo(Writer* writer) const override;
    virtual void build(SimpleXmlParser& parser);

    void initFieldsFromData(const SAFTE_CONFIG* page);
    // The length of the status page that goes with these counts.
    uint16_t getStatusLength() const;

    uint16_t getFanCount() const { return fanCount; }
    void setFanCount(uint16_t value) { fanCount = value; }
    uint16_t getPowerSupplyCount() const { return powerSupplyCount; }
    void setPowerSupplyCount(uint16_t value) { powerSupplyCount = value; }
    uint16_t getDeviceSlotCount() const { return deviceSlotCount; }
    void setDeviceSlotCount(uint16_t value) { deviceSlotCount = value; }
    uint16_t getDoorLockPresent() const { return doorLockPresent; }
    void setDoorLockPresent(uint16_t value) { doorLockPresent = value; }
    uint16_t getTempSensorCount() const { return tempSensorCount; }
    void setTempSensorCount(uint16_t value) { tempSensorCount = value; }
    uint16_t getAudibleAlarmPresent() const { return audibleAlarmPresent; }
    void setAudibleAlarmPresent(uint16_t value) { audibleAlarmPresent = value; }
    uint16_t getVendorUniqueBytes() const { return vendorUniqueBytes; }
    void setVendorUniqueBytes(uint16_t value) { vendorUniqueBytes = value; }
    const unsigned char* getReserved() const { return reserved; }
    // The bytes of `text` up to its first zero byte, at most 58.
    void setReserved(const unsigned char* text);
    bool isCelsius() const { return celsius; }
    void setCelsius(bool value) { celsius = value; }

private:
    uint16_t fanCount = 0;
    uint16_t powerSupplyCount = 0;
    uint16_t deviceSlotCount = 0;
    uint16_t doorLockPresent = 0;
    uint16_t tempSensorCount = 0;
    uint16_t audibleAlarmPresent = 0;
    unsigned char reserved[ReservedSize] = {};
    uint16_t vendorUniqueBytes = 0;
    bool celsius = false;
};
