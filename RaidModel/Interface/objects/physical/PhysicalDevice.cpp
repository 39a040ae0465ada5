#include "RaidModel/Interface/objects/physical/PhysicalDevice.h"

#include "RaidLib/text/SimpleXmlParser.h"
#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "common/firmware/FirmwareImageFile.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/tree/ClassName.h"
#include "RaidModel/Interface/serialisation/ElementReader.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/tree/NodeLists.h"
#include "RaidModel/Interface/objects/physical/SASConnector.h"
#include "RaidModel/Interface/records/physical/SASLaneInfo.h"
#include "RaidModel/Interface/records/physical/SASPhy.h"
#include "RaidModel/Interface/serialisation/Writer.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// The firmware API's status for a file that does not exist or is incomplete.
constexpr int32_t FileNotFoundStatus = 591;

}  // namespace

PhysicalDevice::PhysicalDevice()
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "PhysicalDevice::PhysicalDevice()");
}

PhysicalDevice::PhysicalDevice(Adapter* adapterIN, Channel* channelIN, unsigned long deviceID,
                               EnumPhysicalDeviceType deviceTypeIN, const char* vendorIN,
                               const char* modelIN, const char* serialNumberIN,
                               const char* firmwareLevelIN, EnumPhysicalDeviceState stateIN,
                               const char* fruNumberIN)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "PhysicalDevice::PhysicalDevice(Adapter *, ...)");
    initIdentity(adapterIN, channelIN, deviceID, deviceTypeIN, vendorIN, modelIN, serialNumberIN,
                 firmwareLevelIN, stateIN, fruNumberIN);
}

void PhysicalDevice::initIdentity(Adapter* adapterIN, Channel* channelIN, unsigned long deviceID,
                                  EnumPhysicalDeviceType deviceTypeIN, const char* vendorIN,
                                  const char* modelIN, const char* serialNumberIN,
                                  const char* firmwareLevelIN, EnumPhysicalDeviceState stateIN,
                                  const char* fruNumberIN)
{
    adapter = adapterIN;
    channel = channelIN;
    address.setDeviceID(deviceID);
    deviceType = deviceTypeIN;
    state = stateIN;
    setVendor(vendorIN);
    setModel(modelIN);
    setSerialNumber(serialNumberIN);
    setFirmwareLevel(firmwareLevelIN);
    setFruNumber(fruNumberIN);
    interfaceType = channelIN != nullptr ? channelIN->getChannelType() : CHANNEL_TYPE_SCSI;
}

PhysicalDevice::PhysicalDevice(const PhysicalDevice& other) : RaidObject()
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "PhysicalDevice::PhysicalDevice(const PhysicalDevice &)");
    copyIdentity(other);
    maxSpeed = other.maxSpeed;
    negotiatedSpeed = other.negotiatedSpeed;
    programmedMaxSpeed = other.programmedMaxSpeed;
    sataPort = other.sataPort;
    sataMultiplierPort = other.sataMultiplierPort;
    unsupportedDeviceReason = other.unsupportedDeviceReason;
}

PhysicalDevice& PhysicalDevice::operator=(const PhysicalDevice& other)
{
    if (this != &other)
        copyIdentity(other);
    return *this;
}

void PhysicalDevice::copyIdentity(const PhysicalDevice& other)
{
    adapter = other.adapter;
    channel = other.channel;
    address.setDeviceID(other.address.getDeviceID());
    deviceType = other.deviceType;
    state = other.state;
    setVendor(other.vendor);
    setModel(other.model);
    setSerialNumber(other.serialNumber);
    setFirmwareLevel(other.firmwareLevel);
    setFruNumber(other.fruNumber);
    setWwn0(other.wwn0);
    setWwn1(other.wwn1);
    I_T_nexusLossTime = other.I_T_nexusLossTime;
    I_T_nexusLossTimeChangeable = other.I_T_nexusLossTimeChangeable;
    interfaceType = other.interfaceType;
    deviceConnectorIdVector = other.deviceConnectorIdVector;
    deviceControllerPhyIdVector = other.deviceControllerPhyIdVector;
}

PhysicalDevice::~PhysicalDevice()
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "PhysicalDevice::~PhysicalDevice()");
}

const char* PhysicalDevice::typeName() const { return "PhysicalDevice"; }

const char* PhysicalDevice::serializedName() const { return "PhysicalDevice"; }

void PhysicalDevice::setVendor(const char* text) { copyBoundedText(vendor, text); }
void PhysicalDevice::setModel(const char* text) { copyBoundedText(model, text); }
void PhysicalDevice::setSerialNumber(const char* text) { copyBoundedText(serialNumber, text); }
void PhysicalDevice::setFirmwareLevel(const char* text) { copyBoundedText(firmwareLevel, text); }
void PhysicalDevice::setFruNumber(const char* text) { copyBoundedText(fruNumber, text); }

void PhysicalDevice::setWwn0(uint64_t value)
{
    wwn0 = value;
    rebuildWwnText();
}

void PhysicalDevice::setWwn1(uint64_t value)
{
    wwn1 = value;
    rebuildWwnText();
}

void PhysicalDevice::rebuildWwnText()
{
    // The four low-order bytes of each half, least significant first, two
    // capital hexadecimal digits each.
    static constexpr char Digits[] = "0123456789ABCDEF";
    static_assert(WwnTextSize == 17, "two halves of four bytes, two digits each, and the end");
    char* at = wwn;
    for (uint64_t half : {wwn0, wwn1}) {
        for (int byte = 0; byte < 4; ++byte) {
            const unsigned value = static_cast<uint8_t>(half >> (8 * byte));
            *at++ = Digits[value >> 4];
            *at++ = Digits[value & 0xFu];
        }
    }
    *at = '\0';
}

void PhysicalDevice::writeTo(Writer* writer) const
{
    RaidObject::writeTo(writer);
    // The writer clears the top bit of each byte of the device's own texts.
    auto* self = const_cast<PhysicalDevice*>(this);
    writer->writeInt("deviceType", deviceType);
    writer->writeASCIIString("vendor", self->vendor);
    writer->writeASCIIString("model", self->model);
    writer->writeASCIIString("serialNumber", self->serialNumber);
    writer->writeASCIIString("firmwareLevel", self->firmwareLevel);
    writer->writeASCIIString("fruNumber", self->fruNumber);
    writer->writeInt("state", state);
    writer->writeInt("maxSpeed", maxSpeed);
    writer->writeInt("programmedMaxSpeed", programmedMaxSpeed);
    writer->writeInt("negotiatedSpeed", negotiatedSpeed);
    writer->writeULong("wwn0", wwn0);
    writer->writeULong("wwn1", wwn1);
    writer->writeASCIIString("wwn", self->wwn);
    writer->writeUShort("I_T_nexusLossTime", I_T_nexusLossTime);
    writer->writeBool("I_T_nexusLossTimeChangeable", I_T_nexusLossTimeChangeable);
    writer->writeInt("interfaceType", interfaceType);
    writer->writeInt("sataPort", sataPort);
    writer->writeInt("sataMultiplierPort", sataMultiplierPort);
    writer->writeULong("unsupportedDeviceReason", unsupportedDeviceReason);
}

void PhysicalDevice::writeToXML(Writer* writer) const
{
    RaidObject::writeToXML(writer);
    writer->writeInt("deviceType", deviceType);
    writer->writeInt("state", state);
}

void PhysicalDevice::build()
{
    initBaseAttributes();
    deviceType = static_cast<EnumPhysicalDeviceType>(attributes.GetLong("deviceType"));
    // The identity texts are written in seven bits: each is taken as it
    // will be written back.
    copySavedText(vendor, attributes.GetValue("vendor"), true);
    copySavedText(model, attributes.GetValue("model"), true);
    copySavedText(serialNumber, attributes.GetValue("serialNumber"), true);
    copySavedText(firmwareLevel, attributes.GetValue("firmwareLevel"), true);
    copySavedText(fruNumber, attributes.GetValue("fruNumber"), true);
    state = static_cast<EnumPhysicalDeviceState>(attributes.GetLong("state"));
    maxSpeed = static_cast<EnumSpeed>(attributes.GetLong("maxSpeed"));
    programmedMaxSpeed = static_cast<EnumSpeed>(attributes.GetLong("programmedMaxSpeed"));
    negotiatedSpeed = static_cast<EnumSpeed>(attributes.GetLong("negotiatedSpeed"));
    // The halves are stored as saved: the saved text stays as it was written.
    wwn0 = attributes.GetULong("wwn0");
    wwn1 = attributes.GetULong("wwn1");
    copySavedText(wwn, attributes.GetValue("wwn"), true);
    I_T_nexusLossTime = static_cast<uint16_t>(attributes.GetULong("I_T_nexusLossTime"));
    I_T_nexusLossTimeChangeable = attributes.GetBool("I_T_nexusLossTimeChangeable");
    interfaceType = static_cast<EnumChannelType>(attributes.GetULong("interfaceType"));
    sataPort = static_cast<int32_t>(attributes.GetLong("sataPort"));
    // Read back as well, so that a saved device keeps its location; a file
    // without it leaves the port multiplier unset.
    if (attributes.Exists("sataMultiplierPort"))
        sataMultiplierPort = static_cast<int32_t>(attributes.GetLong("sataMultiplierPort"));
    unsupportedDeviceReason = attributes.GetULong("unsupportedDeviceReason");
}

void PhysicalDevice::collectDeviceAttribute(const SimpleXmlParser& parser)
{
    refuseAttributeAfterChildren(parser, getChildCount());
    if (parser.getAttrName() == nullptr)
        return;
    attributes.Append(parser.getAttrName(), parser.getAttrValue());
    if (std::strcmp(parser.getAttrName(), "deviceID") == 0)
        address.setDeviceID(wholeUnsigned(attributes, "deviceID", UINT64_MAX));
}

void PhysicalDevice::readDeviceElement(SimpleXmlParser& parser, const char* element)
{
    const std::string name = element;
    do {
        if (atElement(parser, name.c_str())) {
            if (parser.isTagEnd())
                break;
            collectDeviceAttribute(parser);
        } else if (atElement(parser, "SASPhy")) {
            addChild(new SASPhy(parser));
        }
    } while (parser.parseNext());
    build();
}

void PhysicalDevice::descendantAdded(RaidObject* descendant)
{
    RaidObject::descendantAdded(descendant);
    descendant->getAddr().setDeviceID(address.getDeviceID());
    if (descendant->isInstanceOf("SASPhy"))
        sasPhys.push_back(static_cast<SASPhy*>(descendant));
}

void PhysicalDevice::descendantRemoved(RaidObject* descendant)
{
    RaidObject::descendantRemoved(descendant);
    dropEntry(sasPhys, descendant);
}

const FilterSortKeys* PhysicalDevice::getSortChannel() const { return channel; }

SASPhy* PhysicalDevice::getSASPhy(unsigned long index) const { return listEntry(sasPhys, index); }

bool PhysicalDevice::operator==(const PhysicalDevice& other) const
{
    return adapter == other.adapter && channel == other.channel &&
           address.getDeviceID() == other.address.getDeviceID() &&
           deviceType == other.deviceType && std::strcmp(vendor, other.vendor) == 0 &&
           std::strcmp(model, other.model) == 0 &&
           std::strcmp(serialNumber, other.serialNumber) == 0 &&
           std::strcmp(firmwareLevel, other.firmwareLevel) == 0 &&
           std::strcmp(fruNumber, other.fruNumber) == 0 && state == other.state;
}

Ret PhysicalDevice::setState(EnumPhysicalDeviceState) { return Ret(-1); }
Ret PhysicalDevice::setITNexusLossTime(uint16_t) { return Ret(-1); }
Ret PhysicalDevice::setDeviceConnectorIdVector(uint32_t) { return Ret(-1); }
Ret PhysicalDevice::setDeviceControllerPhyIdVector(uint32_t) { return Ret(-1); }
Ret PhysicalDevice::scsiPassThruCommand(SCSICommand&) { return Ret(-1); }
Ret PhysicalDevice::sataPassThruCommand(SATACommand&) { return Ret(-1); }
Ret PhysicalDevice::upgradeFirmware(const char*, bool) { return Ret(-1); }
Ret PhysicalDevice::identifyDevice(bool, uint32_t) { return Ret(-1); }

Ret PhysicalDevice::imageFrom(const char* path)
{
    if (imageBuffer.length != 0 && path != nullptr && imageBufferPath == path)
        return Ret(0);
    return readDriveFirmwareFile(path, imageBuffer);
}

uint64_t PhysicalDevice::largestFirmwareImage() const
{
    return LargestWriteBufferImage;
}

Ret PhysicalDevice::readDriveFirmwareFile(const char* path, Buffer& buffer)
{
    // Whatever happens below, the image buffer no longer holds a known
    // file until the read succeeds.
    if (&buffer == &imageBuffer)
        imageBufferPath.clear();
    StorDebugTracer trace(address.getNexlorType(), StorDebugTracer::Operation,
                          "PhysicalDevice::readDriveFirmwareFile()");
    FirmwareImageFile file(path, largestFirmwareImage());
    if (file.outcome() == FirmwareImageFile::Outcome::TooLarge) {
        QorErrorPrintf("RaidModel/Interface/PhysicalDevice", __LINE__, "*** Bad Parameter: %s, paramValue=%d ***",
                       "The image file is larger than any drive firmware image", ImageFileTooLarge);
        Ret result(-2);
        result.SignedReturnValue = ImageFileTooLarge;
        return result;
    }
    if (file.outcome() == FirmwareImageFile::Outcome::NotOpened) {
        QorErrorPrintf("RaidModel/Interface/PhysicalDevice", __LINE__,
                       "*** FSA API Error: %s fsaStatus=%d ***",
                       "PhysicalDevice::readDriveFirmwareFile()", FileNotFoundStatus);
        Ret result(-5);
        result.APIReturnCode = FileNotFoundStatus;
        return result;
    }
    if (file.outcome() != FirmwareImageFile::Outcome::Opened)
        return Ret(-2);
    unsigned char* bytes = buffer.Alloc(static_cast<unsigned long>(file.size()), false);
    if (bytes == nullptr)
        return Ret(-3);
    const bool whole = file.readAll(bytes);
    QorTracePrintf("File size  = %d", static_cast<int>(file.size()));
    // A file that ended before its size is not a whole image: nothing of
    // it stays to be sent.
    if (!whole) {
        buffer.Alloc(0, false);
        return Ret(-2);
    }
    if (&buffer == &imageBuffer)
        imageBufferPath = path;
    return Ret(0);
}

std::string PhysicalDevice::getlocation(Adapter* controller, PhysicalDevice* device) const
{
    char text[128];
    if (device == nullptr)
        return "Unknown";
    if (device->isInstanceOf("HardDrive")) {
        const auto* drive = static_cast<const HardDrive*>(device);
        if (drive->getEnclosureID() != UnsetId && drive->getSlotID() != UnsetId) {
            std::snprintf(text, sizeof(text), "%s %d  %s %d", "Enclosure ",
                          static_cast<int>(drive->getEnclosureID()), " Slot ",
                          static_cast<int>(drive->getSlotID()));
            return text;
        }
    }
    if (device->sataMultiplierPort != UnsetValue) {
        std::snprintf(text, sizeof(text), "%s %d %s %d", "Multiplier ", device->sataMultiplierPort,
                      " Port ", device->sataPort);
        return text;
    }
    if (controller == nullptr)
        return "Unknown";
    uint64_t channelID =
        device->channel != nullptr ? device->channel->getAddr().getChannelID() : Addr::Unset;
    const SASConnector* matchedConnector = nullptr;
    const SASLaneInfo* matchedLane = nullptr;
    for (unsigned long c = 0; SASConnector* connector = controller->getSASConnector(c); ++c)
        for (unsigned int l = 0; l < connector->getLaneCount(); ++l) {
            const SASLaneInfo* lane = connector->getSASLaneInfo(l);
            if (lane != nullptr && lane->getChannelID() == channelID &&
                lane->getDeviceID() == device->address.getDeviceID()) {
                matchedConnector = connector;
                matchedLane = lane;
            }
        }
    if (matchedLane == nullptr)
        return "Unknown";
    std::snprintf(text, sizeof(text), "%s %d %s %d", "Connector ",
                  static_cast<int>(matchedConnector->getConnectorID()), " Device ",
                  static_cast<int>(matchedLane->getLaneID()));
    return text;
}
