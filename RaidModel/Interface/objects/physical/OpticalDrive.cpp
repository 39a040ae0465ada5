#include "RaidModel/Interface/objects/physical/OpticalDrive.h"

#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Interface/tree/ClassName.h"

namespace {
constexpr unsigned long DeviceAttributeCount = 35;
}

CDROMDrive::CDROMDrive()
    : PhysicalDevice(nullptr, nullptr, 0, DEVICE_TYPE_CDROM, nullptr, nullptr, nullptr, nullptr,
                     PD_STATE_STANDBY, nullptr)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask, "CDROMDrive::CDROMDrive()");
}

CDROMDrive::CDROMDrive(Adapter* adapterIN, Channel* channelIN, unsigned long deviceID,
                       char* vendorIN, char* modelIN, char* serialNumberIN, char* firmwareLevelIN,
                       char* fruNumberIN)
    : PhysicalDevice(adapterIN, channelIN, deviceID, DEVICE_TYPE_CDROM, vendorIN, modelIN,
                     serialNumberIN, firmwareLevelIN, PD_STATE_STANDBY, fruNumberIN)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "CDROMDrive::CDROMDrive(Adapter *, ...)");
}

CDROMDrive::CDROMDrive(const CDROMDrive& other)
    : PhysicalDevice(other.adapter, other.channel, other.getDeviceID(), other.deviceType,
                     other.vendor, other.model, other.serialNumber, other.firmwareLevel,
                     PD_STATE_STANDBY, other.fruNumber)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "CDROMDrive::CDROMDrive(const CDROMDrive &)");
}

CDROMDrive::CDROMDrive(Adapter* adapterIN, Channel* channelIN, SimpleXmlParser& parser)
    : CDROMDrive()
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "CDROMDrive::CDROMDrive(Adapter *, Channel *, SimpleXmlParser &)");
    adapter = adapterIN;
    channel = channelIN;
    attributes.setInitElements(DeviceAttributeCount);
    readElementOrDiscardChildren([&] { CDROMDrive::build(parser); });
}

CDROMDrive::~CDROMDrive()
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask, "CDROMDrive::~CDROMDrive()");
}

bool CDROMDrive::isInstanceOf(const char* name) const
{
    return isClassName(name, "CDROMDrive") || PhysicalDevice::isInstanceOf(name);
}

const char* CDROMDrive::typeName() const { return "CDROMDrive"; }

const char* CDROMDrive::serializedName() const { return "CDROMDrive"; }

void CDROMDrive::writeTo(Writer* writer) const { PhysicalDevice::writeTo(writer); }

void CDROMDrive::build(SimpleXmlParser& parser) { readDeviceElement(parser, serializedName()); }
