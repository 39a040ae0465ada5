// Any other device on a controller channel: printers, scanners, media
// changers, write-once and optical drives, communications devices,
// removable disks and unknown devices. Its element name follows its device
// type; it is read back from any of those names and from "PhysicalDevice".
#pragma once

#include "RaidModel/Interface/objects/physical/PhysicalDevice.h"

class OtherDevice : public PhysicalDevice {
public:
    // Device type 10 (unknown), state Standby.
    OtherDevice();
    OtherDevice(Adapter* adapter, Channel* channel, unsigned long deviceID,
                EnumPhysicalDeviceType deviceType, char* vendor, char* model, char* serialNumber,
                char* firmwareLevel, char* fruNumber);
    // The source's identity with the defaults of a new device elsewhere.
    OtherDevice(const OtherDevice& other);
    // Reads the element the parser stands on, whichever other-device name
    // it carries, with its SAS phys.
    OtherDevice(Adapter* adapter, Channel* channel, SimpleXmlParser& parser);
    OtherDevice& operator=(const OtherDevice& other)
    {
        PhysicalDevice::operator=(other);
        return *this;
    }
    ~OtherDevice() override;

    bool isInstanceOf(const char* name) const override;
    const char* typeName() const override;
    // "RemovableDrive", "Printer", "WormDrive", "Scanner", "OpticalDrive",
    // "MediaChanger", "CommDevice" or "UnknownDevice", by device type.
    const char* serializedName() const override;
    void writeTo(Writer* writer) const override;
    virtual void build(SimpleXmlParser& parser);
    using PhysicalDevice::build;

    // True for every element name an other device is read back from.
    static bool isElementName(const char* name);
};
