/*
 * Models an enclosure services processor as a tree node whose state is answered from its SES
 * element children. Children arrive through addChild, either from the XML reader in build or from
 * other callers, and are numbered before the base class links them. descendantAdded and
 * descendantRemoved keep typed, non-owning lists in step with the tree, and both discard the
 * cached slot lists. The fan, power supply, temperature and alarm queries skip those lists: they
 * scan the direct children by element type and decode the status bytes on each call. Operations
 * that need the hardware have default bodies here, to be overridden by a back end.
 */
#include "RaidModel/Interface/objects/enclosures/SES2EnclosureDevice.h"

#include "RaidLib/text/SimpleXmlParser.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Interface/tree/ClassName.h"
#include "RaidModel/Interface/serialisation/ElementReader.h"
#include "RaidModel/Interface/tree/NodeLists.h"
#include "RaidModel/Interface/objects/physical/SASConnector.h"
#include "RaidModel/Interface/objects/enclosures/SESElement.h"
#include "RaidModel/Interface/serialisation/Writer.h"

#include <cstring>
#include <memory>

namespace {

constexpr unsigned long EnclosureDeviceAttributeCount = 35;
constexpr int SesVersionDescriptor = 992;

// The SES element an "SESElement" element stands for, read from the parser
// standing on the element's "typeName" attribute.
SESElement* readSESElement(SimpleXmlParser& parser)
{
    // A missing attribute value becomes an empty string, so both searches below fail and a plain
    // SESElement is read.
    const char* type = parser.getAttrValue() != nullptr ? parser.getAttrValue() : "";
    // The match is a substring search, so a longer type name containing the class name also
    // counts. The order of the two tests is free: "SESArrayDeviceSAS" does not contain
    // "SESDeviceSAS", because "Array" stands in between.
    if (std::strstr(type, "SESDeviceSAS") != nullptr)
        return new SESDeviceSAS(parser);
    if (std::strstr(type, "SESArrayDeviceSAS") != nullptr)
        return new SESArrayDeviceSAS(parser);
    // Slots of other protocols come back as plain elements of their type.
    std::unique_ptr<SESElement> element(new SESElement());
    // The element is held by the unique_ptr while attributes are read, so a parser exception frees
    // it.
    readElementAttributes(parser, "SESElement", element->getAttributes());
    element->build();
    // Ownership passes to the caller, which hands the element to addChild.
    return element.release();
}

}  // namespace

SES2EnclosureDevice::SES2EnclosureDevice(Adapter* adapterIN, Channel* channelIN,
                                         unsigned long deviceID, char* vendorIN, char* modelIN,
                                         char* serialNumberIN, char* firmwareLevelIN,
                                         EnumPhysicalDeviceState stateIN, char* fruNumberIN)
    : PhysicalDevice(adapterIN, channelIN, deviceID, DEVICE_TYPE_ENCLOSURE_SERVICES, vendorIN,
                     modelIN, serialNumberIN, firmwareLevelIN, stateIN, fruNumberIN),
      sesDeviceID(static_cast<unsigned int>(deviceID))
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "SES2EnclosureDevice::SES2EnclosureDevice(Adapter *, ...)");
}

SES2EnclosureDevice::SES2EnclosureDevice()
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "SES2EnclosureDevice::SES2EnclosureDevice()");
}

SES2EnclosureDevice::SES2EnclosureDevice(Adapter* adapterIN, Channel* channelIN,
                                         SimpleXmlParser& parser)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "SES2EnclosureDevice::SES2EnclosureDevice(SimpleXmlParser &xmlParser)");
    // Recorded as the other devices read from XML record theirs.
    adapter = adapterIN;
    channel = channelIN;
    // Comes before build, which is what starts collecting attributes.
    attributes.setInitElements(EnclosureDeviceAttributeCount);
    try {
        // Qualified because a constructor cannot reach a further derived override anyway; this
        // names the version that runs.
        SES2EnclosureDevice::build(parser);
    } catch (...) {
        // A text that breaks off inside the element: the elements read so
        // far go with the device.
        deleteAllChildren();
        // The cleanup has to happen in this handler, since the destructor of a class does not run
        // when its own constructor throws. The exception then goes on to whoever was creating the
        // device.
        throw;
    }
}

// Members missing from this list take their in-class defaults. The copy therefore starts with
// empty element lists and with nextItemID at 0, and numbers its own children afresh.
SES2EnclosureDevice::SES2EnclosureDevice(const SES2EnclosureDevice& other)
    : PhysicalDevice(other), SES2EnclosureDeviceOperations(other),
      slotIDFromArrayBays(other.slotIDFromArrayBays),
      slotIDFromDeviceBays(other.slotIDFromDeviceBays),
      slotIDFromArrayDescriptors(other.slotIDFromArrayDescriptors),
      slotIDFromDeviceDescriptors(other.slotIDFromDeviceDescriptors),
      slotIDFromSlotAddresses(other.slotIDFromSlotAddresses),
      slotIDMethodKnown(other.slotIDMethodKnown), enclosureID(other.enclosureID),
      enclosureLogicalID(other.enclosureLogicalID),
      arrayDeviceSlotCount(other.arrayDeviceSlotCount), sesDeviceID(other.sesDeviceID),
      connectorID(other.connectorID), sesDataValid(other.sesDataValid),
      supportedPagesValid(other.supportedPagesValid),
      configurationPageValid(other.configurationPageValid),
      statusPageValid(other.statusPageValid), stringInPageValid(other.stringInPageValid),
      elementDescriptorPageValid(other.elementDescriptorPageValid),
      additionalStatusPageValid(other.additionalStatusPageValid),
      downloadStatusPageValid(other.downloadStatusPageValid),
      configurationPage(other.configurationPage), statusPage(other.statusPage),
      statusPage2(other.statusPage2), elementDescriptorPage(other.elementDescriptorPage),
      page0E(other.page0E), enclosureKey(other.enclosureKey)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "SES2EnclosureDevice::SES2EnclosureDevice(const SES2EnclosureDevice &)");
}

SES2EnclosureDevice::~SES2EnclosureDevice()
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "SES2EnclosureDevice::~SES2EnclosureDevice()");
}

bool SES2EnclosureDevice::isInstanceOf(const char* name) const
{
    // The base class is asked as well, so the device answers to its own name and to every name
    // PhysicalDevice accepts. Code in this file relies on such answers before it casts down.
    return isClassName(name, "SES2EnclosureDevice") || PhysicalDevice::isInstanceOf(name);
}

const char* SES2EnclosureDevice::typeName() const { return "SES2EnclosureDevice"; }

// Differs from typeName on purpose of the format: this is the element name that build looks for
// when the XML is read back.
const char* SES2EnclosureDevice::serializedName() const { return "SESEnclosureDevice"; }

void SES2EnclosureDevice::writeTo(Writer* writer) const
{
    PhysicalDevice::writeTo(writer);
    writer->writeInt("sesVersionDescriptor", SesVersionDescriptor);
    writer->writeString("enclosureLogicalID", enclosureLogicalID.c_str());
    writer->writeULong("enclosureId", enclosureID);
    // Identifiers that were never set are written too, with the value UnsetValue.
    writer->writeUInt("connectorID", connectorID);
}

void SES2EnclosureDevice::build(SimpleXmlParser& parser)
{
    // The body runs before the first parseNext because the parser already stands on a step of this
    // element; advancing first would lose that step.
    do {
        // In a do-while loop, continue jumps to the condition, so parseNext still runs and the
        // loop moves on.
        if (parser.getTagName() == nullptr)
            continue;
        if (atElement(parser, "SESEnclosureDevice")) {
            // Stops on the closing tag without stepping past it, which leaves the parser there for
            // the caller.
            if (parser.isTagEnd())
                break;
            // Each step inside the device's own tag delivers one attribute; they are gathered here
            // and evaluated together after the loop.
            collectDeviceAttribute(parser);
        } else if (atElement(parser, "SESElement") && parser.getAttrName() != nullptr &&
                   std::strcmp(parser.getAttrName(), "typeName") == 0) {
            // Creation waits for the "typeName" attribute because the class to construct depends
            // on it. Going through addChild gives the element its itemID in document order.
            addChild(readSESElement(parser));
        }
    } while (parser.parseNext());
    // Runs once all attributes are collected, and also when the input ends without a closing tag.
    PhysicalDevice::build();
}

// --- children ---

void SES2EnclosureDevice::numberChild(RaidObject* child)
{
    // Numbers follow the order of joining, starting at 0. Removing a child does not give its
    // number back, so a later child does not take over the address of an earlier one.
    child->getAddr().setItemID(nextItemID++);
    // A slot read from XML carries its phys already; they share its number.
    RaidObjectList below;
    child->getChildren(below, true, true);
    for (RaidObject* descendant : below)
        descendant->getAddr().setItemID(child->getAddr().getItemID());
}

void SES2EnclosureDevice::addChild(RaidObject* child)
{
    // A null child is ignored before numbering, so it uses up no itemID.
    if (child == nullptr)
        return;
    numberChild(child);
    PhysicalDevice::addChild(child);
}

void SES2EnclosureDevice::addChild(RaidObject* child, unsigned long index)
{
    if (child == nullptr)
        return;
    // The itemID is independent of the position: inserting at index 0 when three children have
    // already joined gives the new child itemID 3, not 0.
    numberChild(child);
    PhysicalDevice::addChild(child, index);
}

void SES2EnclosureDevice::descendantAdded(RaidObject* descendant)
{
    PhysicalDevice::descendantAdded(descendant);
    // Cleared for every descendant, not just SES elements, because a cached list describes the
    // whole subtree and is rebuilt on demand.
    slotLists.clear();
    if (!descendant->isInstanceOf("SESElement"))
        return;
    auto* element = static_cast<SESElement*>(descendant);
    // An element is filed from general to specific. A SESDeviceSAS, for example, lands in
    // sesElements, sesDevices and sesDevicesSAS, while an element that is neither device kind
    // lands in sesElements and otherSESElements. Each list keeps joining order, which need not be
    // tree order.
    sesElements.push_back(element);
    if (element->isInstanceOf("SESDevice")) {
        sesDevices.push_back(static_cast<SESDevice*>(element));
        if (element->isInstanceOf("SESDeviceSAS"))
            sesDevicesSAS.push_back(static_cast<SESDeviceSAS*>(element));
    } else if (element->isInstanceOf("SESArrayDevice")) {
        sesArrayDevices.push_back(static_cast<SESArrayDevice*>(element));
        if (element->isInstanceOf("SESArrayDeviceSAS"))
            sesArrayDevicesSAS.push_back(static_cast<SESArrayDeviceSAS*>(element));
    } else {
        otherSESElements.push_back(element);
    }
}

void SES2EnclosureDevice::descendantRemoved(RaidObject* descendant)
{
    PhysicalDevice::descendantRemoved(descendant);
    slotLists.clear();
    // Every list is tried without asking the descendant's class, so no cast is needed; it is
    // normal for it to be absent from several of them. A list added to descendantAdded must be
    // added here too, or it would keep a dangling pointer.
    dropEntry(sesElements, descendant);
    dropEntry(otherSESElements, descendant);
    dropEntry(sesDevices, descendant);
    dropEntry(sesArrayDevices, descendant);
    dropEntry(sesDevicesSAS, descendant);
    dropEntry(sesArrayDevicesSAS, descendant);
}

void SES2EnclosureDevice::dropSASConnector(const RaidObject* connector)
{
    // Only the pointer is forgotten; the connector's number stays in connectorIDVec.
    dropEntry(sasConnectors, connector);
}

SESElement* SES2EnclosureDevice::getSESElement(unsigned long i) const
{
    return listEntry(sesElements, i);
}
SESElement* SES2EnclosureDevice::getOtherSESElement(unsigned long i) const
{
    return listEntry(otherSESElements, i);
}
SESDevice* SES2EnclosureDevice::getSESDevice(unsigned long i) const
{
    return listEntry(sesDevices, i);
}
SESArrayDevice* SES2EnclosureDevice::getSESArrayDevice(unsigned long i) const
{
    return listEntry(sesArrayDevices, i);
}
SESDeviceSAS* SES2EnclosureDevice::getSESDeviceSAS(unsigned long i) const
{
    return listEntry(sesDevicesSAS, i);
}
SESArrayDeviceSAS* SES2EnclosureDevice::getSESArrayDeviceSAS(unsigned long i) const
{
    return listEntry(sesArrayDevicesSAS, i);
}

// --- enclosure state ---

const SESElement* SES2EnclosureDevice::childOfType(int32_t type, unsigned long i) const
{
    // Counts matches only, so i is an index among children of this type and not a position in
    // children.
    unsigned long seen = 0;
    for (const RaidObject* child : children) {
        if (!child->isInstanceOf("SESElement"))
            continue;
        const auto* element = static_cast<const SESElement*>(child);
        if (element->getType() != type)
            continue;
        // Compares before incrementing: with i = 1 the first match compares 0 and is passed over,
        // the second compares 1 and is returned.
        if (seen++ == i)
            return element;
    }
    // Null marks the end of the matches; isTempOutOfRange uses it to stop.
    return nullptr;
}

unsigned short SES2EnclosureDevice::countChildrenOfType(int32_t type) const
{
    // Uses the same test as childOfType, so indexes 0 to count - 1 are valid there.
    unsigned short count = 0;
    for (const RaidObject* child : children)
        if (child->isInstanceOf("SESElement") &&
            static_cast<const SESElement*>(child)->getType() == type)
            ++count;
    return count;
}

unsigned short SES2EnclosureDevice::statusCodeOfChild(int32_t type, unsigned short i) const
{
    const SESElement* element = childOfType(type, i);
    return element != nullptr ? element->elementStatusCode()
                              : static_cast<unsigned short>(SESElement::UnknownStatusWord);
}

unsigned short SES2EnclosureDevice::getFanCount() const
{
    return countChildrenOfType(SES_ELEMENT_COOLING);
}
unsigned short SES2EnclosureDevice::getPowerSupplyCount() const
{
    return countChildrenOfType(SES_ELEMENT_POWER_SUPPLY);
}
unsigned short SES2EnclosureDevice::getTempSensorCount() const
{
    return countChildrenOfType(SES_ELEMENT_TEMPERATURE_SENSOR);
}
unsigned short SES2EnclosureDevice::getFanStatus(unsigned short i) const
{
    return statusCodeOfChild(SES_ELEMENT_COOLING, i);
}
unsigned short SES2EnclosureDevice::getPowerSupplyStatus(unsigned short i) const
{
    return statusCodeOfChild(SES_ELEMENT_POWER_SUPPLY, i);
}
unsigned short SES2EnclosureDevice::getTempSensorStatus(unsigned short i) const
{
    return statusCodeOfChild(SES_ELEMENT_TEMPERATURE_SENSOR, i);
}

unsigned long SES2EnclosureDevice::getFanSpeed(unsigned short i) const
{
    const SESElement* fan = childOfType(SES_ELEMENT_COOLING, i);
    if (fan == nullptr)
        return 0;
    // The speed is an 11-bit number in units of 10 rpm: the low three bits of byte 1 are its high
    // part, byte 2 its low part. Bytes 0x01 and 0x2c give 0x12c = 300, hence 3000 rpm. The mask
    // keeps the other bits of byte 1 out of the result.
    const unsigned long speed = (static_cast<unsigned long>(fan->statusByte(1) & 0x07) << 8) |
                                fan->statusByte(2);
    return speed * 10;
}

int SES2EnclosureDevice::getCelciusTemperature(unsigned int i) const
{
    const SESElement* sensor = childOfType(SES_ELEMENT_TEMPERATURE_SENSOR, i);
    // A zero byte means no reading, so it must be caught before the offset is applied, or it would
    // be reported as -20 degrees.
    if (sensor == nullptr || sensor->statusByte(2) == 0)
        return UnsetValue;
    // The byte is offset by 20 so that it can express temperatures below zero: 45 means 25 degrees
    // and 1 means -19.
    return static_cast<int>(sensor->statusByte(2)) - 20;
}

bool SES2EnclosureDevice::isTempOutOfRange() const
{
    // Has no upper bound of its own; it ends at the first missing sensor, so an enclosure without
    // sensors is in range.
    for (unsigned long i = 0;; ++i) {
        const SESElement* sensor = childOfType(SES_ELEMENT_TEMPERATURE_SENSOR, i);
        if (sensor == nullptr)
            return false;
        // The low four bits of byte 3 are the over- and under-temperature failure and warning
        // flags, so a mere warning counts as out of range. Status code 2 is Critical and counts
        // even with no flag set.
        if ((sensor->statusByte(3) & 0x0f) != 0 || sensor->elementStatusCode() == 2)
            return true;
    }
}

uint64_t SES2EnclosureDevice::getSpeakerStatus() const
{
    const SESElement* alarm = childOfType(SES_ELEMENT_AUDIBLE_ALARM, 0);
    return alarm != nullptr ? alarm->getStatus() : 0;
}

// --- device operations the back end implements ---

Ret SES2EnclosureDevice::readSESFirmwareFile(const char*, Buffer&) { return Ret(-1); }

Ret SES2EnclosureDevice::upgradeSASExpanderFirmware(const char*, unsigned long, unsigned char,
                                                    unsigned char)
{
    return Ret(-1);
}

Ret SES2EnclosureDevice::upgradeSASExpanderCPLDImage(const char*, unsigned long)
{
    return Ret(-1);
}

Ret SES2EnclosureDevice::upgradeSES2EnclosureFirmware(const char*, EnumSES2EnclosureUpgradeType,
                                                      unsigned long, unsigned char)
{
    return Ret(-1);
}

Ret SES2EnclosureDevice::setConfigurationMode(unsigned int) { return Ret(-1); }

// Reports success so that a device class with nothing to quiesce need not override it to let a
// download proceed.
Ret SES2EnclosureDevice::quiesceForDownload(bool) { return Ret(0); }

Ret SES2EnclosureDevice::sendDownloadMicrocodeControlPage(unsigned char, unsigned char,
                                                          unsigned char, unsigned long,
                                                          unsigned long, Buffer&)
{
    return Ret(-1);
}

// The caller's buffer is left as it was, so its content means nothing after this failure.
Ret SES2EnclosureDevice::getDownloadMicrocodeStatusPage(Buffer&) { return Ret(-1); }

Ret SES2EnclosureDevice::sendDiagnosticPage(EnumSESPageCodes, unsigned char*, unsigned long)
{
    return Ret(-1);
}
