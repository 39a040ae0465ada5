#include "RaidModel/Interface/objects/enclosures/Enclosure.h"

#include "RaidLib/text/SimpleXmlParser.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Interface/tree/ClassName.h"
#include "RaidModel/Interface/serialisation/ElementReader.h"
#include "RaidModel/Interface/tree/NodeLists.h"
#include "RaidModel/Interface/records/enclosures/SafteConfig.h"
#include "RaidModel/Interface/objects/enclosures/SafteItems.h"
#include "RaidModel/Interface/records/enclosures/SafteStatus.h"
#include "RaidModel/Interface/serialisation/Writer.h"

#include <cstring>

namespace {
constexpr unsigned long EnclosureAttributeCount = 19;
}

Enclosure::Enclosure(Adapter* adapterIN, Channel* channelIN, unsigned long deviceID,
                     char* vendorIN, char* modelIN, char* serialNumberIN, char* firmwareLevelIN,
                     EnumPhysicalDeviceState stateIN, char* fruNumberIN)
    : PhysicalDevice(adapterIN, channelIN, deviceID, DEVICE_TYPE_SAFTE_ENCLOSURE, vendorIN,
                     modelIN, serialNumberIN, firmwareLevelIN, stateIN, fruNumberIN)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "Enclosure::Enclosure(Adapter *, ...)");
}

Enclosure::Enclosure()
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask, "Enclosure::Enclosure()");
}

Enclosure::Enclosure(const Enclosure& other) : PhysicalDevice(other)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "Enclosure::Enclosure(const Enclosure &)");
}

Enclosure::Enclosure(Adapter* adapterIN, Channel* channelIN, SimpleXmlParser& parser)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "Enclosure::Enclosure(SimpleXmlParser &xmlParser)");
    adapter = adapterIN;
    channel = channelIN;
    attributes.setInitElements(EnclosureAttributeCount);
    readElementOrDiscardChildren([&] { Enclosure::build(parser); });
}

Enclosure::~Enclosure()
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask, "Enclosure::~Enclosure()");
    delete safteConfig;
    delete safteStatus;
}

bool Enclosure::isInstanceOf(const char* name) const
{
    return isClassName(name, "Enclosure") || PhysicalDevice::isInstanceOf(name);
}

const char* Enclosure::typeName() const { return "Enclosure"; }

const char* Enclosure::serializedName() const { return "Enclosure"; }

void Enclosure::writeTo(Writer* writer) const
{
    PhysicalDevice::writeTo(writer);
    writer->writeBool("safteDataValid", safteDataValid);
}

void Enclosure::addChild(RaidObject* child)
{
    if (child == nullptr)
        return;
    child->getAddr().setItemID(nextItemID++);
    PhysicalDevice::addChild(child);
}

void Enclosure::addChild(RaidObject* child, unsigned long index)
{
    if (child == nullptr)
        return;
    child->getAddr().setItemID(nextItemID++);
    PhysicalDevice::addChild(child, index);
}

void Enclosure::descendantAdded(RaidObject* descendant)
{
    PhysicalDevice::descendantAdded(descendant);
    if (!descendant->isInstanceOf("EnclosureItem"))
        return;
    auto* item = static_cast<EnclosureItem*>(descendant);
    enclosureItems.push_back(item);
    if (item->isInstanceOf("SafteFan"))
        safteFans.push_back(static_cast<SafteFan*>(item));
    else if (item->isInstanceOf("SaftePowerSupply"))
        saftePowerSupplies.push_back(static_cast<SaftePowerSupply*>(item));
    else if (item->isInstanceOf("SafteSlot"))
        safteSlots.push_back(static_cast<SafteSlot*>(item));
    else if (item->isInstanceOf("SafteTempSensor"))
        safteTempSensors.push_back(static_cast<SafteTempSensor*>(item));
    else
        otherEnclosureItems.push_back(item);
}

void Enclosure::descendantRemoved(RaidObject* descendant)
{
    PhysicalDevice::descendantRemoved(descendant);
    dropEntry(enclosureItems, descendant);
    dropEntry(otherEnclosureItems, descendant);
    dropEntry(safteFans, descendant);
    dropEntry(saftePowerSupplies, descendant);
    dropEntry(safteSlots, descendant);
    dropEntry(safteTempSensors, descendant);
}

Ret Enclosure::setAlarmState(EnumAlarmState) { return Ret(-1); }

void Enclosure::setSafteConfig(SafteConfig* config)
{
    if (config != safteConfig)
        delete safteConfig;
    safteConfig = config;
}

void Enclosure::setSafteStatus(SafteStatus* status)
{
    if (status != safteStatus)
        delete safteStatus;
    safteStatus = status;
}

void Enclosure::build(SimpleXmlParser& parser)
{
    unsigned long fans = 0;
    unsigned long supplies = 0;
    unsigned long slots = 0;
    unsigned long sensors = 0;
    do {
        if (parser.getTagName() == nullptr)
            continue;
        if (atElement(parser, "Enclosure")) {
            if (parser.isTagEnd())
                break;
            collectDeviceAttribute(parser);
        } else if (!parser.isTagStart()) {
            continue;
        } else if (atElement(parser, "SafteConfig")) {
            addChild(new SafteConfig(this, parser));
        } else if (atElement(parser, "Fan")) {
            new SafteFan(this, fans++, parser);
        } else if (atElement(parser, "PowerSupply")) {
            new SaftePowerSupply(this, supplies++, parser);
        } else if (atElement(parser, "Slot")) {
            new SafteSlot(this, slots++, parser);
        } else if (atElement(parser, "TempSensor")) {
            new SafteTempSensor(this, sensors++, parser);
        }
    } while (parser.parseNext());
    PhysicalDevice::build();
    if (attributes.Exists("safteDataValid"))
        safteDataValid = attributes.GetBool("safteDataValid");
}

const SafteStatus* Enclosure::validStatus() const
{
    return safteDataValid ? safteStatus : nullptr;
}

unsigned short Enclosure::getFanCount() const
{
    return safteDataValid && safteConfig != nullptr ? safteConfig->getFanCount() : 0;
}

unsigned short Enclosure::getPowerSupplyCount() const
{
    return safteDataValid && safteConfig != nullptr ? safteConfig->getPowerSupplyCount() : 0;
}

unsigned short Enclosure::getFanStatus(unsigned short i) const
{
    const SafteStatus* status = validStatus();
    return status != nullptr && i < SafteStatus::FanCapacity ? status->getFanStatus(i) : NoStatus;
}

unsigned short Enclosure::getPowerSupplyStatus(unsigned short i) const
{
    const SafteStatus* status = validStatus();
    return status != nullptr && i < SafteStatus::PowerSupplyCapacity
               ? status->getPowerSupplyStatus(i)
               : NoStatus;
}

bool Enclosure::isTempOutOfRange() const
{
    const SafteStatus* status = validStatus();
    return status != nullptr && (status->getTempFlags1() != 0 || status->getTempFlags2() != 0);
}

int Enclosure::getSlotNumberFromDeviceID(int deviceID) const
{
    const SafteStatus* status = validStatus();
    return status != nullptr ? status->getSlotNumberFromDeviceID(deviceID) : NoSlot;
}

EnclosureItem* Enclosure::getEnclosureItem(unsigned long i) const
{
    return listEntry(enclosureItems, i);
}
EnclosureItem* Enclosure::getOtherEnclosureItem(unsigned long i) const
{
    return listEntry(otherEnclosureItems, i);
}
SafteFan* Enclosure::getSafteFan(unsigned long i) const { return listEntry(safteFans, i); }
SaftePowerSupply* Enclosure::getSaftePowerSupply(unsigned long i) const
{
    return listEntry(saftePowerSupplies, i);
}
SafteSlot* Enclosure::getSafteSlot(unsigned long i) const { return listEntry(safteSlots, i); }
SafteTempSensor* Enclosure::getSafteTempSensor(unsigned long i) const
{
    return listEntry(safteTempSensors, i);
}
