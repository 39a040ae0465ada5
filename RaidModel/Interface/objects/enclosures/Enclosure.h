// A disk enclosure managed through SAF-TE: a physical device of device type
// 3 on a controller channel. It holds the enclosure's SAF-TE configuration
// and status pages, answers the questions about fans, power supplies and
// temperature from them, and carries its items (fans, power supplies,
// slots, temperature sensors and other elements) as children, which it
// numbers as they join.
#pragma once

#include "RaidLib/plugin/DeviceGroupOperations.h"
#include "RaidModel/Interface/objects/physical/PhysicalDevice.h"

#include <vector>

class EnclosureItem;
class SafteConfig;
class SafteFan;
class SaftePowerSupply;
class SafteSlot;
class SafteStatus;
class SafteTempSensor;

class Enclosure : public PhysicalDevice, public EnclosureOperations {
public:
    // What a query answers when there is no valid SAF-TE data.
    static constexpr unsigned short NoStatus = 128;
    static constexpr int NoSlot = 0x7fffffff;

    Enclosure(Adapter* adapter, Channel* channel, unsigned long deviceID, char* vendor,
              char* model, char* serialNumber, char* firmwareLevel, EnumPhysicalDeviceState state,
              char* fruNumber);
    Enclosure();
    // The physical-device part only: no items, no SAF-TE pages.
    Enclosure(const Enclosure& other);
    // Reads an "Enclosure" element with its items.
    Enclosure(Adapter* adapter, Channel* channel, SimpleXmlParser& parser);
    Enclosure& operator=(const Enclosure&) = delete;
    ~Enclosure() override;

    bool isInstanceOf(const char* name) const override;
    const char* typeName() const override;
    const char* serializedName() const override;
    void writeTo(Writer* writer) const override;
    // Both give the child the next itemID.
    void addChild(RaidObject* child) override;
    void addChild(RaidObject* child, unsigned long index) override;
    // Files items by kind.
    void descendantAdded(RaidObject* descendant) override;
    void descendantRemoved(RaidObject* descendant) override;

    Ret setAlarmState(EnumAlarmState state) override;
    virtual void build(SimpleXmlParser& parser);
    using PhysicalDevice::build;

    bool isSafteDataValid() const { return safteDataValid; }
    void setSafteDataValid(bool value) { safteDataValid = value; }
    SafteConfig* getSafteConfig() const { return safteConfig; }
    SafteStatus* getSafteStatus() const { return safteStatus; }
    // Takes ownership, releasing the previous record.
    void setSafteConfig(SafteConfig* config);
    void setSafteStatus(SafteStatus* status);

    unsigned short getFanCount() const;
    unsigned short getPowerSupplyCount() const;
    unsigned short getFanStatus(unsigned short i) const;
    unsigned short getPowerSupplyStatus(unsigned short i) const;
    bool isTempOutOfRange() const;
    int getSlotNumberFromDeviceID(int deviceID) const;

    EnclosureItem* getEnclosureItem(unsigned long i) const;
    EnclosureItem* getOtherEnclosureItem(unsigned long i) const;
    SafteFan* getSafteFan(unsigned long i) const;
    SaftePowerSupply* getSaftePowerSupply(unsigned long i) const;
    SafteSlot* getSafteSlot(unsigned long i) const;
    SafteTempSensor* getSafteTempSensor(unsigned long i) const;

private:
    // The SAF-TE status page when its data can be used.
    const SafteStatus* validStatus() const;

    std::vector<EnclosureItem*> enclosureItems;
    std::vector<EnclosureItem*> otherEnclosureItems;
    std::vector<SafteFan*> safteFans;
    std::vector<SaftePowerSupply*> saftePowerSupplies;
    std::vector<SafteSlot*> safteSlots;
    std::vector<SafteTempSensor*> safteTempSensors;
    bool safteDataValid = false;
    SafteConfig* safteConfig = nullptr;
    SafteStatus* safteStatus = nullptr;
    uint64_t nextItemID = 0;
};
