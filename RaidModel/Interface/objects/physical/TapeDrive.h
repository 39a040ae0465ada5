// A tape drive on a controller channel.
#pragma once

#include "RaidModel/Interface/objects/physical/PhysicalDevice.h"

#include <string>

// Extends PhysicalDevice with location, erase and text values that are stored and returned as
// given, with no checks and no effect on the base part.
class TapeDrive : public PhysicalDevice {
public:
    // Device type 1, state Standby.
    TapeDrive();
    TapeDrive(Adapter* adapter, Channel* channel, unsigned long deviceID, const char* vendor,
              const char* model, const char* serialNumber, const char* firmwareLevel,
              const char* fruNumber);
    // The source's identity with the defaults of a new drive elsewhere.
    TapeDrive(const TapeDrive& other);
    // Reads a "TapeDrive" element with its SAS phys.
    TapeDrive(Adapter* adapter, Channel* channel, SimpleXmlParser& parser);
    // Assigns the base part only. The fields declared in this class keep the values the target
    // had, and returning *this allows chained assignment.
    TapeDrive& operator=(const TapeDrive& other)
    {
        PhysicalDevice::operator=(other);
        return *this;
    }
    ~TapeDrive() override;

    bool isInstanceOf(const char* name) const override;
    const char* typeName() const override;
    const char* serializedName() const override;
    void writeTo(Writer* writer) const override;
    // Declaring build here would hide the base overloads of that name from callers, which is why
    // the using declaration follows it.
    virtual void build(SimpleXmlParser& parser);
    using PhysicalDevice::build;

    uint64_t getEnclosureID() const { return enclosureID; }
    // unsigned long is 32 bits on Windows and 64 bits on 64-bit Linux; widening to uint64_t loses
    // nothing in either case.
    void setEnclosureID(unsigned long value) { enclosureID = value; }
    uint64_t getSlotID() const { return slotID; }
    void setSlotID(unsigned long value) { slotID = value; }
    bool getEraseInProgress() const { return eraseInProgress; }
    void setEraseInProgress(bool value) { eraseInProgress = value; }
    // Returns a reference into the drive, so it must not outlive the drive, and it shows the new
    // text after a later setProductId.
    const std::string& getProductId() const { return productId; }
    // Taking the text by value lets a caller give up a temporary without a copy; the other two
    // text setters do the same.
    void setProductId(std::string value) { productId = std::move(value); }
    const std::string& getPort() const { return port; }
    void setPort(std::string value) { port = std::move(value); }
    const std::string& getStatusText() const { return statusText; }
    void setStatusText(std::string value) { statusText = std::move(value); }

private:
    // UnsetId marks an enclosure or slot that has not been stored, which keeps it apart from a
    // real number 0.
    uint64_t enclosureID = UnsetId;
    uint64_t slotID = UnsetId;
    bool eraseInProgress = false;
    std::string productId;
    std::string port;
    std::string statusText;
};
