// The items of an enclosure: a plain item for any element, and the four
// SAF-TE kinds (fans, power supplies, device slots and temperature
// sensors), with the field-replaceable-unit record an item may carry. An
// item joins its enclosure in its constructor, which numbers it.
#pragma once

#include "RaidModel/Interface/tree/RaidObject.h"

#include <cstdint>
#include <string>

class Enclosure;
class SimpleXmlParser;

// The field-replaceable-unit record of an item.
struct ZevonFruInfo {
    std::string fruPartNum;
    std::string fruSerialNum;
    std::string fruVendor;
    std::string fruDateOfMfr;
    std::string fruType;
};

class EnclosureItem : public RaidObject {
public:
    // The SES element type codes of the four SAF-TE kinds.
    enum ITEM_TYPE : int32_t {
        DEVICE_SLOT = 1,
        POWER_SUPPLY = 2,
        COOLING = 3,
        TEMPERATURE_SENSOR = 4,
    };

    // Joins `enclosure` (when given) with the enclosure's addChild.
    EnclosureItem(Enclosure* enclosure, ITEM_TYPE type, unsigned long itemNum);
    EnclosureItem(const EnclosureItem&) = delete;
    EnclosureItem& operator=(const EnclosureItem&) = delete;
    ~EnclosureItem() override;

    bool isInstanceOf(const char* name) const override;
    const char* typeName() const override;
    const char* serializedName() const override;
    void writeTo(Writer* writer) const override;
    // Items carry nothing into a user configuration.
    void writeToXML(Writer* writer) const override;
    // The item type and number and the FRU texts from the attribute list.
    virtual void build();

    Enclosure* getEnclosure() const { return enclosure; }
    ITEM_TYPE getItemType() const { return itemType; }
    uint64_t getItemNum() const { return itemNum; }
    ZevonFruInfo* getFruInfo() const { return fruInfo; }
    // Takes ownership of `info`, releasing the previous record.
    void setFruInfo(ZevonFruInfo* info);

protected:
    // For the SAF-TE kinds: an item that joins its enclosure (joinEnclosure)
    // only once its own class is complete, so that it is filed by its kind.
    EnclosureItem(Enclosure* enclosure, ITEM_TYPE type, unsigned long itemNum, bool joinNow);
    void joinEnclosure();
    // Reads the attributes of the item's element, then build().
    void readItemElement(SimpleXmlParser& parser, unsigned long expectedAttributes);

    Enclosure* enclosure = nullptr;
    ITEM_TYPE itemType;
    uint64_t itemNum = 0;
    ZevonFruInfo* fruInfo = nullptr;
};

class SafteFan : public EnclosureItem {
public:
    enum STATUS : int32_t { OK = 0, MALFUNCTIONING = 1, NOT_INSTALLED = 2, NO_STATUS = 128 };

    SafteFan(Enclosure* enclosure, STATUS status, unsigned long itemNum);
    SafteFan(Enclosure* enclosure, unsigned long itemNum, SimpleXmlParser& parser);
    ~SafteFan() override;

    bool isInstanceOf(const char* name) const override;
    const char* typeName() const override;
    const char* serializedName() const override;
    void writeTo(Writer* writer) const override;
    void writeToXML(Writer* writer) const override;
    virtual void build(SimpleXmlParser& parser);
    using EnclosureItem::build;

    STATUS getFanStatus() const { return fanStatus; }
    void setFanStatus(STATUS value) { fanStatus = value; }

private:
    STATUS fanStatus = NO_STATUS;
};

class SaftePowerSupply : public EnclosureItem {
public:
    enum STATUS : int32_t {
        ON_OPERATIONAL = 0,
        OFF_OPERATIONAL = 1,
        ON_MALFUNCTIONING = 16,
        OFF_MALFUNCTIONING = 17,
        NOT_INSTALLED = 32,
        INSTALLED = 33,
        NO_STATUS = 128,
    };

    SaftePowerSupply(Enclosure* enclosure, STATUS status, unsigned long itemNum);
    SaftePowerSupply(Enclosure* enclosure, unsigned long itemNum, SimpleXmlParser& parser);
    ~SaftePowerSupply() override;

    bool isInstanceOf(const char* name) const override;
    const char* typeName() const override;
    const char* serializedName() const override;
    void writeTo(Writer* writer) const override;
    void writeToXML(Writer* writer) const override;
    virtual void build(SimpleXmlParser& parser);
    using EnclosureItem::build;

    STATUS getPowerSupplyStatus() const { return powerSupplyStatus; }
    void setPowerSupplyStatus(STATUS value) { powerSupplyStatus = value; }

private:
    STATUS powerSupplyStatus = NO_STATUS;
};

class SafteSlot : public EnclosureItem {
public:
    SafteSlot(Enclosure* enclosure, unsigned long scsiID, unsigned char slotStatus,
              unsigned long itemNum);
    SafteSlot(Enclosure* enclosure, unsigned long itemNum, SimpleXmlParser& parser);
    ~SafteSlot() override;

    bool isInstanceOf(const char* name) const override;
    const char* typeName() const override;
    const char* serializedName() const override;
    void writeTo(Writer* writer) const override;
    void writeToXML(Writer* writer) const override;
    virtual void build(SimpleXmlParser& parser);
    using EnclosureItem::build;

    // Bit 0 inserted, bit 1 ready for insertion or removal, bit 2 prepared.
    void setSlotStatus(unsigned char status);
    uint64_t getScsiID() const { return scsiID; }
    bool isDeviceInserted() const { return deviceInserted; }
    bool isReadyForInsertionRemoval() const { return readyForInsertionRemoval; }
    bool isPreparedForOperation() const { return preparedForOperation; }

private:
    uint64_t scsiID = 0;
    bool deviceInserted = false;
    bool readyForInsertionRemoval = false;
    bool preparedForOperation = false;
};

class SafteTempSensor : public EnclosureItem {
public:
    SafteTempSensor(Enclosure* enclosure, int temperature, bool outOfRange,
                    unsigned long itemNum);
    SafteTempSensor(Enclosure* enclosure, unsigned long itemNum, SimpleXmlParser& parser);
    ~SafteTempSensor() override;

    bool isInstanceOf(const char* name) const override;
    const char* typeName() const override;
    const char* serializedName() const override;
    void writeTo(Writer* writer) const override;
    void writeToXML(Writer* writer) const override;
    virtual void build(SimpleXmlParser& parser);
    using EnclosureItem::build;

    // The SAF-TE temperature byte: degrees offset by 10 (0 is -10).
    void setTemperature(unsigned char raw) { temperature = static_cast<int>(raw) - 10; }
    int getTemperature() const { return temperature; }
    bool isOutOfRange() const { return outOfRange; }

private:
    int32_t temperature = 0;
    bool outOfRange = false;
};
