#include "RaidModel/Interface/records/enclosures/SafteConfig.h"

#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Interface/tree/ClassName.h"
#include "RaidModel/Interface/serialisation/ElementReader.h"
#include "RaidModel/Interface/serialisation/Writer.h"

namespace {

constexpr unsigned long ConfigAttributeCount = 7;

// The counts under the attribute names they are written and read with.
struct ConfigCount {
    const char* name;
    uint16_t (SafteConfig::*get)() const;
    void (SafteConfig::*set)(uint16_t);
};

constexpr ConfigCount ConfigCounts[] = {
    {"fanCount", &SafteConfig::getFanCount, &SafteConfig::setFanCount},
    {"powerSupplyCount", &SafteConfig::getPowerSupplyCount, &SafteConfig::setPowerSupplyCount},
    {"slotCount", &SafteConfig::getDeviceSlotCount, &SafteConfig::setDeviceSlotCount},
    {"doorLockPresent", &SafteConfig::getDoorLockPresent, &SafteConfig::setDoorLockPresent},
    {"tempSensorCount", &SafteConfig::getTempSensorCount, &SafteConfig::setTempSensorCount},
    {"speakerPresent", &SafteConfig::getAudibleAlarmPresent,
     &SafteConfig::setAudibleAlarmPresent},
};

}  // namespace

SafteConfig::SafteConfig()
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask, "SafteConfig::SafteConfig()");
}

SafteConfig::SafteConfig(SafteConfig& other)
    : RaidObject(), fanCount(other.fanCount), powerSupplyCount(other.powerSupplyCount),
      deviceSlotCount(other.deviceSlotCount), doorLockPresent(other.doorLockPresent),
      tempSensorCount(other.tempSensorCount), audibleAlarmPresent(other.audibleAlarmPresent),
      vendorUniqueBytes(other.vendorUniqueBytes), celsius(other.celsius)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "SafteConfig::SafteConfig(SafteConfig &)");
}

SafteConfig::SafteConfig(Enclosure*, SimpleXmlParser& parser)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "SafteConfig::SafteConfig(Enclosure *, SimpleXmlParser &)");
    attributes.setInitElements(ConfigAttributeCount);
    readElementOrDiscardChildren([&] { SafteConfig::build(parser); });
}

SafteConfig::~SafteConfig()
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "SafteConfig::~SafteConfig()");
}

bool SafteConfig::isInstanceOf(const char* name) const
{
    return isClassName(name, "SafteConfig") || RaidObject::isInstanceOf(name);
}

const char* SafteConfig::typeName() const { return "SafteConfig"; }

const char* SafteConfig::serializedName() const { return "SafteConfig"; }

void SafteConfig::initFieldsFromData(const SAFTE_CONFIG* page)
{
    if (page == nullptr)
        return;
    fanCount = page->fanCount;
    powerSupplyCount = page->powerSupplyCount;
    deviceSlotCount = page->deviceSlotCount;
    doorLockPresent = page->doorLockPresent;
    tempSensorCount = page->tempSensorCount;
    audibleAlarmPresent = page->audibleAlarmPresent;
    vendorUniqueBytes = page->vendorUnique;
    celsius = (page->temperatureFlags & 0x80) != 0;
}

uint16_t SafteConfig::getStatusLength() const
{
    return static_cast<uint16_t>(fanCount + powerSupplyCount + deviceSlotCount + tempSensorCount +
                                 5);
}

void SafteConfig::setReserved(const unsigned char* text)
{
    if (text == nullptr)
        return;
    for (size_t i = 0; i < ReservedSize && text[i] != 0; ++i)
        reserved[i] = text[i];
}

void SafteConfig::writeTo(Writer* writer) const
{
    RaidObject::writeTo(writer);
    for (const ConfigCount& count : ConfigCounts)
        writer->writeInt(count.name, (this->*count.get)());
    writer->writeBool("celsius", celsius);
}

void SafteConfig::build(SimpleXmlParser& parser)
{
    readElementAttributes(parser, serializedName(), attributes);
    for (const ConfigCount& count : ConfigCounts)
        if (attributes.Exists(count.name))
            (this->*count.set)(static_cast<uint16_t>(attributes.GetLong(count.name)));
    if (attributes.Exists("celsius"))
        celsius = attributes.GetBool("celsius");
}
