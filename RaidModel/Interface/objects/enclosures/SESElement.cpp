#include "RaidModel/Interface/objects/enclosures/SESElement.h"

#include "RaidLib/text/SimpleXmlParser.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Interface/tree/ClassName.h"
#include "RaidModel/Interface/serialisation/ElementReader.h"
#include "RaidModel/Interface/tree/ModelEnums.h"
#include "RaidModel/Interface/tree/NodeLists.h"
#include "RaidModel/Interface/records/physical/SASPhy.h"
#include "RaidModel/Interface/objects/enclosures/SES2EnclosureDevice.h"
#include "RaidModel/Interface/serialisation/Writer.h"

namespace {

constexpr unsigned long SASSlotAttributeCount = 10;

// Common status byte bit 5 of an audible alarm: DISABLED.
constexpr uint8_t AlarmDisabledBit = 0x20;
// Status byte 3 of an audible alarm: MUTED and the tone-urgency bits.
constexpr uint8_t AlarmMutedBit = 0x40;
constexpr uint8_t AlarmToneBits = 0x0f;

}  // namespace

// --- SESElement ---

SESElement::SESElement()
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask, "SESElement::SESElement()");
}

SESElement::SESElement(uint64_t status, const char* text, int32_t type)
    : SESElement(status, text, type, SESProtocolNone)
{
}

SESElement::SESElement(uint64_t status, const char* text, int32_t type, uint32_t protocol)
    : statusWord(status), descriptor(text != nullptr ? text : ""), elementType(type),
      protocolIdentifier(protocol)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "SESElement::SESElement(unsigned long long, ...)");
}

SESElement::~SESElement()
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask, "SESElement::~SESElement()");
}

bool SESElement::isInstanceOf(const char* name) const { return isClassName(name, "SESElement"); }

const char* SESElement::typeName() const { return "SESElement"; }

const char* SESElement::serializedName() const { return "SESElement"; }

int32_t SESElement::alarmStateOf(uint64_t word)
{
    const auto byte0 = static_cast<uint8_t>(word);
    const auto byte3 = static_cast<uint8_t>(word >> 24);
    switch (byte0 & 0x0f) {
    case 1:
    case 2:
    case 3:
    case 4:
        if ((byte0 & AlarmDisabledBit) != 0)
            return ALARM_DISABLED;
        if ((byte3 & AlarmMutedBit) != 0)
            return ALARM_SILENCED;
        if ((byte3 & AlarmToneBits) != 0)
            return ALARM_SOUNDING;
        return ALARM_ENABLED;
    case 0:
    case 6:
    case 7:
    case 8:
        return ALARM_DISABLED;
    default:
        return ALARM_NOT_AVAILABLE;
    }
}

uint64_t SESElement::statusWordForAlarmState(uint64_t state)
{
    switch (state) {
    case ALARM_ENABLED:
        return 0x01;
    case ALARM_DISABLED:
        return 0x21;
    case ALARM_SILENCED:
        return 0x01 | (uint64_t{AlarmMutedBit} << 24);
    case ALARM_SOUNDING:
        return 0x01 | (uint64_t{0x02} << 24);
    default:
        // Not Installed.
        return 0x05;
    }
}

uint64_t SESElement::getStatus() const
{
    if (elementType != SES_ELEMENT_AUDIBLE_ALARM)
        return statusWord;
    return static_cast<uint64_t>(alarmStateOf(statusWord));
}

void SESElement::descendantAdded(RaidObject* descendant)
{
    RaidObject::descendantAdded(descendant);
    descendant->getAddr().setItemID(address.getItemID());
}

void SESElement::writeCommonAttributes(Writer* writer) const
{
    RaidObject::writeTo(writer);
    writer->writeULong("status", static_cast<unsigned long>(getStatus()));
    writer->writeString("descriptor", descriptor.c_str());
    writer->writeInt("elementType", elementType);
}

void SESElement::writeTo(Writer* writer) const { writeCommonAttributes(writer); }

void SESElement::readCommonAttributes()
{
    readUnsigned(attributes, "status", statusWord);
    readText(attributes, "descriptor", descriptor);
    readSigned(attributes, "elementType", elementType);
    // An audible alarm's element is saved with its state, not its status
    // bytes; bytes that report the same state keep it on the way back.
    if (elementType == SES_ELEMENT_AUDIBLE_ALARM && attributes.Exists("status"))
        statusWord = statusWordForAlarmState(statusWord);
}

void SESElement::build()
{
    initBaseAttributes();
    readCommonAttributes();
}

Ret SESElement::setControlBytes(unsigned char b0, unsigned char b1, unsigned char b2,
                                unsigned char b3)
{
    if (parent == nullptr || !parent->isInstanceOf("SES2EnclosureDevice"))
        return Ret(-1);
    return static_cast<SES2EnclosureDevice*>(parent)->setElementControlBytes(this, b0, b1, b2,
                                                                             b3);
}

// --- SESDevice ---

SESDevice::SESDevice(uint64_t status, const char* text)
    : SESDevice(status, text, SESProtocolNone)
{
}

SESDevice::SESDevice(uint64_t status, const char* text, uint32_t protocol)
    : SESElement(status, text, SES_ELEMENT_DEVICE_SLOT, protocol)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "SESDevice::SESDevice(unsigned long long, ...)");
}

SESDevice::~SESDevice()
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask, "SESDevice::~SESDevice()");
}

bool SESDevice::isInstanceOf(const char* name) const
{
    return isClassName(name, "SESDevice") || SESElement::isInstanceOf(name);
}

const char* SESDevice::typeName() const { return "SESDevice"; }

void SESDevice::writeTo(Writer* writer) const
{
    writeCommonAttributes(writer);
    writer->writeInt("protocolIdentifier", static_cast<int>(protocolIdentifier));
}

void SESDevice::build()
{
    SESElement::build();
    readSigned(attributes, "protocolIdentifier", protocolIdentifier);
}

uint64_t SESDevice::getSlotAddress() const
{
    return statusWord == UnknownStatusWord ? UnsetValue : statusByte(1);
}

// --- SESArrayDevice ---

SESArrayDevice::SESArrayDevice(uint64_t status, const char* text)
    : SESArrayDevice(status, text, SESProtocolNone)
{
}

SESArrayDevice::SESArrayDevice(uint64_t status, const char* text, uint32_t protocol)
    : SESElement(status, text, SES_ELEMENT_ARRAY_DEVICE_SLOT, protocol)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "SESArrayDevice::SESArrayDevice(unsigned long long, ...)");
}

SESArrayDevice::~SESArrayDevice()
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "SESArrayDevice::~SESArrayDevice()");
}

bool SESArrayDevice::isInstanceOf(const char* name) const
{
    return isClassName(name, "SESArrayDevice") || SESElement::isInstanceOf(name);
}

const char* SESArrayDevice::typeName() const { return "SESArrayDevice"; }

void SESArrayDevice::writeTo(Writer* writer) const
{
    writeCommonAttributes(writer);
    writer->writeInt("protocolIdentifier", static_cast<int>(protocolIdentifier));
}

void SESArrayDevice::build()
{
    SESElement::build();
    readSigned(attributes, "protocolIdentifier", protocolIdentifier);
}

// --- what the SAS slots share ---

SASPhy* SESSlotSAS::getSlotPhy(unsigned long index) const { return listEntry(sasPhys, index); }

void SESSlotSAS::fileDescendant(RaidObject* descendant)
{
    if (descendant->isInstanceOf("SASPhy"))
        sasPhys.push_back(static_cast<SASPhy*>(descendant));
}

void SESSlotSAS::dropDescendant(const RaidObject* descendant) { dropEntry(sasPhys, descendant); }

void SESSlotSAS::writeSASAttributes(Writer* writer) const
{
    writer->writeBool("notAllPhys", sas.notAllPhys);
    writer->writeBool("eip", sas.eip);
    writer->writeBool("invalid", sas.invalid);
    writer->writeULong("elementIndex", static_cast<unsigned long>(sas.elementIndex));
    writer->writeUShort("descriptorType", static_cast<unsigned short>(sas.descriptorType));
    writer->writeULong("bayNumber", static_cast<unsigned long>(sas.bayNumber));
}

void SESSlotSAS::readSASAttributes(const XmlAttributeList_C& list)
{
    readFlag(list, "notAllPhys", sas.notAllPhys);
    readFlag(list, "eip", sas.eip);
    readFlag(list, "invalid", sas.invalid);
    readUnsigned(list, "elementIndex", sas.elementIndex);
    readSigned(list, "descriptorType", sas.descriptorType);
    readUnsigned(list, "bayNumber", sas.bayNumber);
}

void SESSlotSAS::readSlotElement(RaidObject& slot, XmlAttributeList_C& list,
                                 SimpleXmlParser& parser)
{
    do {
        if (parser.getTagName() == nullptr)
            continue;
        if (atElement(parser, "SESElement")) {
            if (parser.isTagEnd())
                break;
            if (parser.getAttrName() != nullptr)
                list.Append(parser.getAttrName(), parser.getAttrValue());
        } else if (atElement(parser, "SASPhy") && parser.isTagStart()) {
            slot.addChild(new SASPhy(parser));
        }
    } while (parser.parseNext());
}

// --- SESDeviceSAS ---

SESDeviceSAS::SESDeviceSAS(uint64_t status, const char* text, const SESSlotSASFields& fields)
    : SESDevice(status, text, SESProtocolSAS), SESSlotSAS(fields)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "SESDeviceSAS::SESDeviceSAS(unsigned long long, ...)");
}

SESDeviceSAS::SESDeviceSAS(SimpleXmlParser& parser)
    : SESDevice(UnknownStatusWord, "", SESProtocolNone)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "SESDeviceSAS::SESDeviceSAS(SimpleXmlParser &xmlParser)");
    attributes.setInitElements(SASSlotAttributeCount);
    try {
        SESDeviceSAS::build(parser);
    } catch (...) {
        deleteAllChildren();
        throw;
    }
}

SESDeviceSAS::~SESDeviceSAS()
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "SESDeviceSAS::~SESDeviceSAS()");
}

bool SESDeviceSAS::isInstanceOf(const char* name) const
{
    return isClassName(name, "SESDeviceSAS") || SESDevice::isInstanceOf(name);
}

const char* SESDeviceSAS::typeName() const { return "SESDeviceSAS"; }

void SESDeviceSAS::writeTo(Writer* writer) const
{
    SESDevice::writeTo(writer);
    writeSASAttributes(writer);
}

void SESDeviceSAS::descendantAdded(RaidObject* descendant)
{
    SESDevice::descendantAdded(descendant);
    fileDescendant(descendant);
}

void SESDeviceSAS::descendantRemoved(RaidObject* descendant)
{
    SESDevice::descendantRemoved(descendant);
    dropDescendant(descendant);
}

void SESDeviceSAS::build(SimpleXmlParser& parser)
{
    readSlotElement(*this, attributes, parser);
    SESDevice::build();
    readSASAttributes(attributes);
}

// --- SESArrayDeviceSAS ---

SESArrayDeviceSAS::SESArrayDeviceSAS(uint64_t status, const char* text,
                                     const SESSlotSASFields& fields)
    : SESArrayDevice(status, text, SESProtocolSAS), SESSlotSAS(fields)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "SESArrayDeviceSAS::SESArrayDeviceSAS(unsigned long long, ...)");
}

SESArrayDeviceSAS::SESArrayDeviceSAS(SimpleXmlParser& parser)
    : SESArrayDevice(UnknownStatusWord, "", SESProtocolNone)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "SESArrayDeviceSAS::SESArrayDeviceSAS(SimpleXmlParser &xmlParser)");
    attributes.setInitElements(SASSlotAttributeCount);
    try {
        SESArrayDeviceSAS::build(parser);
    } catch (...) {
        deleteAllChildren();
        throw;
    }
}

SESArrayDeviceSAS::~SESArrayDeviceSAS()
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "SESArrayDeviceSAS::~SESArrayDeviceSAS()");
}

bool SESArrayDeviceSAS::isInstanceOf(const char* name) const
{
    return isClassName(name, "SESArrayDeviceSAS") || SESArrayDevice::isInstanceOf(name);
}

const char* SESArrayDeviceSAS::typeName() const { return "SESArrayDeviceSAS"; }

void SESArrayDeviceSAS::writeTo(Writer* writer) const
{
    SESArrayDevice::writeTo(writer);
    writeSASAttributes(writer);
}

void SESArrayDeviceSAS::descendantAdded(RaidObject* descendant)
{
    SESArrayDevice::descendantAdded(descendant);
    fileDescendant(descendant);
}

void SESArrayDeviceSAS::descendantRemoved(RaidObject* descendant)
{
    SESArrayDevice::descendantRemoved(descendant);
    dropDescendant(descendant);
}

void SESArrayDeviceSAS::build(SimpleXmlParser& parser)
{
    readSlotElement(*this, attributes, parser);
    SESArrayDevice::build();
    readSASAttributes(attributes);
}
