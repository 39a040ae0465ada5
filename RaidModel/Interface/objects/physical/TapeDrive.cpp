/*
 * Creates tape drive objects from nothing, from values the caller supplies, from another drive or
 * from an XML element, and leaves most other work to PhysicalDevice. Every constructor starts the
 * drive in the standby state. Reading runs from the XML constructor through build to
 * readDeviceElement, which gets serializedName() as the element name; writing goes straight to the
 * base class. The type test accepts this class's name first and then whatever the base accepts.
 */
#include "RaidModel/Interface/objects/physical/TapeDrive.h"

#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Interface/tree/ClassName.h"

namespace {
// Passed to attributes.setInitElements before the XML constructor reads its element.
constexpr unsigned long DeviceAttributeCount = 35;
}

TapeDrive::TapeDrive()
    : PhysicalDevice(nullptr, nullptr, 0, DEVICE_TYPE_TAPE, nullptr, nullptr, nullptr, nullptr,
                     PD_STATE_STANDBY, nullptr)
{
    // address is inherited, so it is already constructed when the body runs and can be used for
    // the trace.
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask, "TapeDrive::TapeDrive()");
}

TapeDrive::TapeDrive(Adapter* adapterIN, Channel* channelIN, unsigned long deviceID,
                     const char* vendorIN, const char* modelIN, const char* serialNumberIN,
                     const char* firmwareLevelIN, const char* fruNumberIN)
    : PhysicalDevice(adapterIN, channelIN, deviceID, DEVICE_TYPE_TAPE, vendorIN, modelIN,
                     serialNumberIN, firmwareLevelIN, PD_STATE_STANDBY, fruNumberIN)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "TapeDrive::TapeDrive(Adapter *, ...)");
}

// Calls the ordinary base constructor, not the base copy constructor, so only the values listed
// here cross over. A source in another state still gives a standby copy, and enclosureID, slotID,
// eraseInProgress and the three texts take their defaults from the header.
TapeDrive::TapeDrive(const TapeDrive& other)
    : PhysicalDevice(other.adapter, other.channel, other.getDeviceID(), other.deviceType,
                     other.vendor, other.model, other.serialNumber, other.firmwareLevel,
                     PD_STATE_STANDBY, other.fruNumber)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "TapeDrive::TapeDrive(const TapeDrive &)");
}

// Delegates first, so the drive is complete with its defaults before anything is read. Both
// constructors create their own trace.
TapeDrive::TapeDrive(Adapter* adapterIN, Channel* channelIN, SimpleXmlParser& parser)
    : TapeDrive()
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "TapeDrive::TapeDrive(Adapter *, Channel *, SimpleXmlParser &)");
    // The delegated constructor passed null for adapter and channel, so both are set here, before
    // the element is read.
    adapter = adapterIN;
    channel = channelIN;
    attributes.setInitElements(DeviceAttributeCount);
    // The qualified name fixes the call to TapeDrive's own build, the one a virtual call would
    // also reach while this constructor runs.
    readElementOrDiscardChildren([&] { TapeDrive::build(parser); });
}

TapeDrive::~TapeDrive()
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask, "TapeDrive::~TapeDrive()");
}

bool TapeDrive::isInstanceOf(const char* name) const
{
    // The base is asked only when the name is not this class's own, so a drive also answers to its
    // base class names.
    return isClassName(name, "TapeDrive") || PhysicalDevice::isInstanceOf(name);
}

const char* TapeDrive::typeName() const { return "TapeDrive"; }

const char* TapeDrive::serializedName() const { return "TapeDrive"; }

// Adds nothing to the base output; the fields declared in TapeDrive are not written by this
// override.
void TapeDrive::writeTo(Writer* writer) const { PhysicalDevice::writeTo(writer); }

// serializedName() is virtual: a finished object of a derived class supplies its own element name
// here, while during TapeDrive's constructor the name is "TapeDrive".
void TapeDrive::build(SimpleXmlParser& parser) { readDeviceElement(parser, serializedName()); }
