#include "RaidModel/Interface/objects/enclosures/SafteItems.h"

#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Interface/tree/ClassName.h"
#include "RaidModel/Interface/serialisation/ElementReader.h"
#include "RaidModel/Interface/objects/enclosures/Enclosure.h"
#include "RaidModel/Interface/serialisation/Writer.h"

namespace {

constexpr unsigned long FanAttributeCount = 7;
constexpr unsigned long PowerSupplyAttributeCount = 8;
constexpr unsigned long SlotAttributeCount = 9;
constexpr unsigned long SensorAttributeCount = 9;

// The FRU texts under their attribute names, in the order written.
struct FruText {
    const char* name;
    std::string ZevonFruInfo::*field;
};

constexpr FruText FruTexts[] = {
    {"fruPartNum", &ZevonFruInfo::fruPartNum},
    {"fruSerialNum", &ZevonFruInfo::fruSerialNum},
    {"fruDateOfMfr", &ZevonFruInfo::fruDateOfMfr},
    {"fruVendor", &ZevonFruInfo::fruVendor},
    {"fruType", &ZevonFruInfo::fruType},
};

}  // namespace

// --- EnclosureItem ---

EnclosureItem::EnclosureItem(Enclosure* enclosureIN, ITEM_TYPE type, unsigned long itemNumIN)
    : EnclosureItem(enclosureIN, type, itemNumIN, true)
{
}

EnclosureItem::EnclosureItem(Enclosure* enclosureIN, ITEM_TYPE type, unsigned long itemNumIN,
                             bool joinNow)
    : enclosure(enclosureIN), itemType(type), itemNum(itemNumIN)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "EnclosureItem::EnclosureItem(Enclosure *, ...)");
    if (joinNow)
        joinEnclosure();
}

void EnclosureItem::joinEnclosure()
{
    if (enclosure != nullptr)
        enclosure->addChild(this);
}

EnclosureItem::~EnclosureItem()
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "EnclosureItem::~EnclosureItem()");
    delete fruInfo;
}

bool EnclosureItem::isInstanceOf(const char* name) const
{
    return isClassName(name, "EnclosureItem") || RaidObject::isInstanceOf(name);
}

const char* EnclosureItem::typeName() const { return "EnclosureItem"; }

const char* EnclosureItem::serializedName() const { return "EnclosureItem"; }

void EnclosureItem::setFruInfo(ZevonFruInfo* info)
{
    if (info != fruInfo)
        delete fruInfo;
    fruInfo = info;
}

void EnclosureItem::writeTo(Writer* writer) const
{
    RaidObject::writeTo(writer);
    writer->writeInt("itemType", itemType);
    writer->writeULong("itemNum", itemNum);
    if (fruInfo != nullptr)
        for (const FruText& text : FruTexts)
            writer->writeString(text.name, (fruInfo->*text.field).c_str());
}

void EnclosureItem::writeToXML(Writer*) const {}

void EnclosureItem::build()
{
    if (attributes.Exists("itemType"))
        itemType = static_cast<ITEM_TYPE>(attributes.GetLong("itemType"));
    if (attributes.Exists("itemNum"))
        itemNum = static_cast<uint64_t>(attributes.GetLong("itemNum"));
    // Each FRU text goes back into the field it was written from.
    for (const FruText& text : FruTexts) {
        if (!attributes.Exists(text.name))
            continue;
        if (fruInfo == nullptr)
            fruInfo = new ZevonFruInfo();
        fruInfo->*text.field = attributes.GetValue(text.name);
    }
}

void EnclosureItem::readItemElement(SimpleXmlParser& parser, unsigned long expectedAttributes)
{
    attributes.setInitElements(expectedAttributes);
    readElementAttributes(parser, serializedName(), attributes);
    EnclosureItem::build();
}

// --- SafteFan ---

SafteFan::SafteFan(Enclosure* enclosureIN, STATUS status, unsigned long itemNumIN)
    : EnclosureItem(enclosureIN, COOLING, itemNumIN, false), fanStatus(status)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "SafteFan::SafteFan(Enclosure *, ...)");
    joinEnclosure();
}

SafteFan::SafteFan(Enclosure* enclosureIN, unsigned long itemNumIN, SimpleXmlParser& parser)
    : EnclosureItem(enclosureIN, COOLING, itemNumIN, false)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "SafteFan::SafteFan(SimpleXmlParser &xmlParser...)");
    SafteFan::build(parser);
    joinEnclosure();
}

SafteFan::~SafteFan()
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask, "SafteFan::~SafteFan()");
}

bool SafteFan::isInstanceOf(const char* name) const
{
    return isClassName(name, "SafteFan") || EnclosureItem::isInstanceOf(name);
}

const char* SafteFan::typeName() const { return "SafteFan"; }

const char* SafteFan::serializedName() const { return "Fan"; }

void SafteFan::writeTo(Writer* writer) const
{
    EnclosureItem::writeTo(writer);
    writer->writeInt("fanStatus", fanStatus);
}

void SafteFan::writeToXML(Writer*) const {}

void SafteFan::build(SimpleXmlParser& parser)
{
    readItemElement(parser, FanAttributeCount);
    if (attributes.Exists("fanStatus"))
        fanStatus = static_cast<STATUS>(attributes.GetULong("fanStatus"));
}

// --- SaftePowerSupply ---

SaftePowerSupply::SaftePowerSupply(Enclosure* enclosureIN, STATUS status, unsigned long itemNumIN)
    : EnclosureItem(enclosureIN, POWER_SUPPLY, itemNumIN, false), powerSupplyStatus(status)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "SaftePowerSupply::SaftePowerSupply(Enclosure *, ...)");
    joinEnclosure();
}

SaftePowerSupply::SaftePowerSupply(Enclosure* enclosureIN, unsigned long itemNumIN,
                                   SimpleXmlParser& parser)
    : EnclosureItem(enclosureIN, POWER_SUPPLY, itemNumIN, false)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "SaftePowerSupply::SaftePowerSupply(SimpleXmlParser &xmlParser)");
    SaftePowerSupply::build(parser);
    joinEnclosure();
}

SaftePowerSupply::~SaftePowerSupply()
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "SaftePowerSupply::~SaftePowerSupply()");
}

bool SaftePowerSupply::isInstanceOf(const char* name) const
{
    return isClassName(name, "SaftePowerSupply") || EnclosureItem::isInstanceOf(name);
}

const char* SaftePowerSupply::typeName() const { return "SaftePowerSupply"; }

const char* SaftePowerSupply::serializedName() const { return "PowerSupply"; }

void SaftePowerSupply::writeTo(Writer* writer) const
{
    EnclosureItem::writeTo(writer);
    writer->writeInt("powerSupplyStatus", powerSupplyStatus);
}

void SaftePowerSupply::writeToXML(Writer*) const {}

void SaftePowerSupply::build(SimpleXmlParser& parser)
{
    readItemElement(parser, PowerSupplyAttributeCount);
    if (attributes.Exists("powerSupplyStatus"))
        powerSupplyStatus = static_cast<STATUS>(attributes.GetULong("powerSupplyStatus"));
}

// --- SafteSlot ---

SafteSlot::SafteSlot(Enclosure* enclosureIN, unsigned long scsiIDIN, unsigned char slotStatus,
                     unsigned long itemNumIN)
    : EnclosureItem(enclosureIN, DEVICE_SLOT, itemNumIN, false), scsiID(scsiIDIN)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "SafteSlot::SafteSlot(Enclosure *, ...)");
    setSlotStatus(slotStatus);
    joinEnclosure();
}

SafteSlot::SafteSlot(Enclosure* enclosureIN, unsigned long itemNumIN, SimpleXmlParser& parser)
    : EnclosureItem(enclosureIN, DEVICE_SLOT, itemNumIN, false)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "SafteSlot::SafteSlot(SimpleXmlParser &xmlParser)");
    SafteSlot::build(parser);
    joinEnclosure();
}

SafteSlot::~SafteSlot()
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask, "SafteSlot::~SafteSlot()");
}

bool SafteSlot::isInstanceOf(const char* name) const
{
    return isClassName(name, "SafteSlot") || EnclosureItem::isInstanceOf(name);
}

const char* SafteSlot::typeName() const { return "SafteSlot"; }

const char* SafteSlot::serializedName() const { return "Slot"; }

void SafteSlot::setSlotStatus(unsigned char status)
{
    deviceInserted = (status & 0x01) != 0;
    readyForInsertionRemoval = (status & 0x02) != 0;
    preparedForOperation = (status & 0x04) != 0;
}

void SafteSlot::writeTo(Writer* writer) const
{
    EnclosureItem::writeTo(writer);
    writer->writeULong("scsiID", scsiID);
    writer->writeULong("deviceInserted", deviceInserted ? 1 : 0);
    writer->writeULong("readyForInsertionRemoval", readyForInsertionRemoval ? 1 : 0);
    writer->writeULong("preparedForOperation", preparedForOperation ? 1 : 0);
}

void SafteSlot::writeToXML(Writer*) const {}

void SafteSlot::build(SimpleXmlParser& parser)
{
    readItemElement(parser, SlotAttributeCount);
    if (attributes.Exists("scsiID"))
        scsiID = attributes.GetULong("scsiID");
    struct Flag {
        const char* name;
        bool SafteSlot::*field;
    };
    static const Flag flags[] = {
        {"deviceInserted", &SafteSlot::deviceInserted},
        {"readyForInsertionRemoval", &SafteSlot::readyForInsertionRemoval},
        {"preparedForOperation", &SafteSlot::preparedForOperation},
    };
    for (const Flag& flag : flags)
        if (attributes.Exists(flag.name))
            this->*flag.field = attributes.GetBool(flag.name);
}

// --- SafteTempSensor ---

SafteTempSensor::SafteTempSensor(Enclosure* enclosureIN, int temperatureIN, bool outOfRangeIN,
                                 unsigned long itemNumIN)
    : EnclosureItem(enclosureIN, TEMPERATURE_SENSOR, itemNumIN, false),
      temperature(temperatureIN), outOfRange(outOfRangeIN)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "SafteTempSensor::SafteTempSensor(Enclosure *, ...)");
    joinEnclosure();
}

SafteTempSensor::SafteTempSensor(Enclosure* enclosureIN, unsigned long itemNumIN,
                                 SimpleXmlParser& parser)
    : EnclosureItem(enclosureIN, TEMPERATURE_SENSOR, itemNumIN, false)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "SafteTempSensor::SafteTempSensor(SimpleXmlParser &xmlParser)");
    SafteTempSensor::build(parser);
    joinEnclosure();
}

SafteTempSensor::~SafteTempSensor()
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "SafteTempSensor::~SafteTempSensor()");
}

bool SafteTempSensor::isInstanceOf(const char* name) const
{
    return isClassName(name, "SafteTempSensor") || EnclosureItem::isInstanceOf(name);
}

const char* SafteTempSensor::typeName() const { return "SafteTempSensor"; }

const char* SafteTempSensor::serializedName() const { return "TempSensor"; }

void SafteTempSensor::writeTo(Writer* writer) const
{
    EnclosureItem::writeTo(writer);
    writer->writeInt("temperature", temperature);
    writer->writeBool("outOfRange", outOfRange);
}

void SafteTempSensor::writeToXML(Writer*) const {}

void SafteTempSensor::build(SimpleXmlParser& parser)
{
    readItemElement(parser, SensorAttributeCount);
    if (attributes.Exists("temperature"))
        temperature = static_cast<int32_t>(attributes.GetLong("temperature"));
    if (attributes.Exists("outOfRange"))
        outOfRange = attributes.GetBool("outOfRange");
}
