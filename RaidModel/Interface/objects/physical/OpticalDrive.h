// A CD-ROM or other optical drive read as a CD-ROM drive on a controller
// channel.
#pragma once

#include "RaidModel/Interface/objects/physical/PhysicalDevice.h"

class CDROMDrive : public PhysicalDevice {
public:
    // Device type 5, state Standby.
    CDROMDrive();
    CDROMDrive(Adapter* adapter, Channel* channel, unsigned long deviceID, char* vendor,
               char* model, char* serialNumber, char* firmwareLevel, char* fruNumber);
    // The source's identity with the defaults of a new drive elsewhere.
    CDROMDrive(const CDROMDrive& other);
    // Reads a "CDROMDrive" element with its SAS phys.
    CDROMDrive(Adapter* adapter, Channel* channel, SimpleXmlParser& parser);
    CDROMDrive& operator=(const CDROMDrive& other)
    {
        PhysicalDevice::operator=(other);
        return *this;
    }
    ~CDROMDrive() override;

    bool isInstanceOf(const char* name) const override;
    const char* typeName() const override;
    const char* serializedName() const override;
    void writeTo(Writer* writer) const override;
    virtual void build(SimpleXmlParser& parser);
    using PhysicalDevice::build;
};
