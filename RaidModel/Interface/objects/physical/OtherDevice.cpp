#include "RaidModel/Interface/objects/physical/OtherDevice.h"

#include "RaidLib/text/SimpleXmlParser.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Interface/tree/ClassName.h"

#include <cstring>

namespace {

constexpr unsigned long DeviceAttributeCount = 35;
constexpr const char* UnknownDeviceElement = "UnknownDevice";
// The name older readers looked for.
constexpr const char* GenericDeviceElement = "PhysicalDevice";

// The element name of each device type from 0 to 9.
constexpr const char* ElementByType[] = {
    "RemovableDrive", UnknownDeviceElement, "Printer",     UnknownDeviceElement, "WormDrive",
    UnknownDeviceElement, "Scanner",       "OpticalDrive", "MediaChanger",        "CommDevice",
};

}  // namespace

OtherDevice::OtherDevice()
    : PhysicalDevice(nullptr, nullptr, 0, DEVICE_TYPE_UNKNOWN, nullptr, nullptr, nullptr, nullptr,
                     PD_STATE_STANDBY, nullptr)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "OtherDevice::OtherDevice()");
}

OtherDevice::OtherDevice(Adapter* adapterIN, Channel* channelIN, unsigned long deviceID,
                         EnumPhysicalDeviceType type, char* vendorIN, char* modelIN,
                         char* serialNumberIN, char* firmwareLevelIN, char* fruNumberIN)
    : PhysicalDevice(adapterIN, channelIN, deviceID, type, vendorIN, modelIN, serialNumberIN,
                     firmwareLevelIN, PD_STATE_STANDBY, fruNumberIN)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "OtherDevice::OtherDevice(Adapter *, ...)");
}

OtherDevice::OtherDevice(const OtherDevice& other)
    : PhysicalDevice(other.adapter, other.channel, other.getDeviceID(), other.deviceType,
                     other.vendor, other.model, other.serialNumber, other.firmwareLevel,
                     PD_STATE_STANDBY, other.fruNumber)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "OtherDevice::OtherDevice(const OtherDevice &)");
}

OtherDevice::OtherDevice(Adapter* adapterIN, Channel* channelIN, SimpleXmlParser& parser)
    : OtherDevice()
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "OtherDevice::OtherDevice(Adapter *, Channel *, SimpleXmlParser &)");
    adapter = adapterIN;
    channel = channelIN;
    attributes.setInitElements(DeviceAttributeCount);
    readElementOrDiscardChildren([&] { OtherDevice::build(parser); });
}

OtherDevice::~OtherDevice()
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "OtherDevice::~OtherDevice()");
}

bool OtherDevice::isInstanceOf(const char* name) const
{
    return isClassName(name, "OtherDevice") || PhysicalDevice::isInstanceOf(name);
}

const char* OtherDevice::typeName() const { return "OtherDevice"; }

const char* OtherDevice::serializedName() const
{
    const auto type = static_cast<uint32_t>(deviceType);
    return type < sizeof(ElementByType) / sizeof(ElementByType[0]) ? ElementByType[type]
                                                                   : UnknownDeviceElement;
}

void OtherDevice::writeTo(Writer* writer) const { PhysicalDevice::writeTo(writer); }

bool OtherDevice::isElementName(const char* name)
{
    if (name == nullptr)
        return false;
    if (std::strcmp(name, GenericDeviceElement) == 0)
        return true;
    for (const char* element : ElementByType)
        if (std::strcmp(name, element) == 0)
            return true;
    return false;
}

void OtherDevice::build(SimpleXmlParser& parser)
{
    // The element is the one the parser stands on: the name this device
    // type was written under, or the generic one.
    const char* element = parser.getTagName();
    readDeviceElement(parser, isElementName(element) ? element : serializedName());
}
