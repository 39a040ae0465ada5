// One device bus of a controller: a parallel SCSI bus, a SATA channel or a
// SAS channel. It hangs directly under its controller; the physical devices
// of the bus hang under it and take its channelID into their addresses. It
// keeps typed lists of the devices below it (the tree owns them) and reads
// itself with its devices from configuration XML.
#pragma once

#include "RaidLib/plugin/DeviceGroupOperations.h"
#include "RaidLib/types/Ret.h"
#include "RaidModel/Interface/tree/ClassName.h"
#include "RaidModel/Interface/tree/DeviceEnums.h"
#include "RaidModel/Interface/tree/RaidObject.h"

#include <cstdint>

class Adapter;
class SimpleXmlParser;

class Channel : public RaidObject, public ChannelOperations {
public:
    Channel();
    Channel(Adapter* adapter, unsigned long channelID, EnumChannelType channelType,
            EnumSpeed transferSpeed);
    // Adapter, channelID, speed and type; no lists, no children.
    Channel(const Channel& other);
    // The same under another controller.
    Channel(Adapter* adapter, const Channel& other);
    // A channel of no particular kind (an enclosure channel, or the
    // placeholder of a bus without a channel record) read from its element
    // with its devices.
    Channel(Adapter* adapter, SimpleXmlParser& parser);
    // Adapter, channelID, speed and type; the lists stay.
    Channel& operator=(const Channel& other);
    ~Channel() override;

    bool isInstanceOf(const char* name) const override;
    const char* typeName() const override;
    const char* serializedName() const override;
    void writeTo(Writer* writer) const override;
    // Stamps the channelID on every descendant and files physical devices.
    void descendantAdded(RaidObject* descendant) override;
    void descendantRemoved(RaidObject* descendant) override;

    Ret identifyDevice(bool start) override;
    virtual Ret setTransferSpeed(EnumSpeed speed);
    // The base attributes, then "transferSpeed" and "channelType" when
    // present.
    virtual void build();

    // Same controller object and channelID.
    bool operator==(const Channel& other) const;
    bool operator!=(const Channel& other) const { return !(*this == other); }

    Adapter* getAdapter() const { return adapter; }
    EnumSpeed getTransferSpeed() const { return transferSpeed; }
    EnumChannelType getChannelType() const { return channelType; }
    unsigned long getChannelID() const
    {
        return static_cast<unsigned long>(address.getChannelID());
    }

    RaidObject* getHardDrive(unsigned long i) const { return entryAt(hardDrives, i); }
    RaidObject* getEnclosure(unsigned long i) const { return entryAt(enclosures, i); }
    RaidObject* getSES2EnclosureDevice(unsigned long i) const
    {
        return entryAt(ses2EnclosureDevices, i);
    }
    RaidObject* getPhysicalDevice(unsigned long i) const { return entryAt(physicalDevices, i); }
    RaidObject* getOtherPhysicalDevice(unsigned long i) const
    {
        return entryAt(otherPhysicalDevices, i);
    }

protected:
    static RaidObject* entryAt(const RaidObjectList& list, unsigned long i)
    {
        return i < list.size() ? list[i] : nullptr;
    }
    // Reads the channel's element with its hard drives, tape, optical and
    // other devices and SAF-TE enclosures, and with `withEnclosureDevices`
    // (SAS channels) its SES-2 enclosure devices; without it their elements
    // are passed over.
    void readElement(Adapter* adapter, SimpleXmlParser& parser);
    void readElement(Adapter* adapter, SimpleXmlParser& parser, bool withEnclosureDevices);
    void writeChannelAttributes(Writer* writer, const char* kind) const;

    RaidObjectList hardDrives;
    RaidObjectList enclosures;
    RaidObjectList ses2EnclosureDevices;
    RaidObjectList physicalDevices;
    RaidObjectList otherPhysicalDevices;
    Adapter* adapter = nullptr;
    EnumSpeed transferSpeed = SPEED_UNSET;
    EnumChannelType channelType = CHANNEL_TYPE_SCSI;
};

// Inline: the class tests of the classes below it run without a call per level.
inline bool Channel::isInstanceOf(const char* name) const
{
    return isClassName(name, "Channel") || RaidObject::isInstanceOf(name);
}

class SASChannel : public Channel {
public:
    SASChannel();
    SASChannel(Adapter* adapter, unsigned long channelID, EnumSpeed transferSpeed);
    SASChannel(const SASChannel& other);
    SASChannel(Adapter* adapter, const SASChannel& other);
    SASChannel(Adapter* adapter, SimpleXmlParser& parser);
    SASChannel& operator=(const SASChannel& other);
    ~SASChannel() override;

    bool isInstanceOf(const char* name) const override;
    const char* typeName() const override;
    const char* serializedName() const override;
    void writeTo(Writer* writer) const override;
    void build(Adapter* adapter, SimpleXmlParser& parser);
    using Channel::build;

    // Also the same transfer speed.
    bool operator==(const SASChannel& other) const;
    bool operator!=(const SASChannel& other) const { return !(*this == other); }
};

class SATAChannel : public Channel {
public:
    SATAChannel();
    SATAChannel(Adapter* adapter, unsigned long channelID, EnumSpeed transferSpeed,
                unsigned long portCount);
    SATAChannel(const SATAChannel& other);
    SATAChannel(Adapter* adapter, const SATAChannel& other);
    SATAChannel(Adapter* adapter, SimpleXmlParser& parser);
    SATAChannel& operator=(const SATAChannel& other);
    ~SATAChannel() override;

    bool isInstanceOf(const char* name) const override;
    const char* typeName() const override;
    const char* serializedName() const override;
    void writeTo(Writer* writer) const override;
    void build(Adapter* adapter, SimpleXmlParser& parser);
    using Channel::build;

    // Also the same port count.
    bool operator==(const SATAChannel& other) const;
    bool operator!=(const SATAChannel& other) const { return !(*this == other); }
    uint64_t getPortCount() const { return portCount; }

private:
    uint64_t portCount = 0;
};

class SCSIChannel : public Channel {
public:
    SCSIChannel();
    SCSIChannel(Adapter* adapter, unsigned long channelID, unsigned long initiatorID,
                EnumSpeed transferSpeed);
    SCSIChannel(const SCSIChannel& other);
    SCSIChannel(Adapter* adapter, const SCSIChannel& other);
    SCSIChannel(Adapter* adapter, SimpleXmlParser& parser);
    SCSIChannel& operator=(const SCSIChannel& other);
    ~SCSIChannel() override;

    bool isInstanceOf(const char* name) const override;
    const char* typeName() const override;
    const char* serializedName() const override;
    void writeTo(Writer* writer) const override;
    virtual Ret setInitiatorID(unsigned long id);
    virtual void build(Adapter* adapter, SimpleXmlParser& parser);
    using Channel::build;

    // Also the same initiator ID.
    bool operator==(const SCSIChannel& other) const;
    bool operator!=(const SCSIChannel& other) const { return !(*this == other); }
    uint64_t getInitiatorID() const { return initiatorID; }

private:
    uint64_t initiatorID = 0;
};
