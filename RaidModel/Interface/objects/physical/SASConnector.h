// One physical connector of a controller: its name, location, functional
// mode, the lanes that run through it (which are also its children) and
// the drives and enclosure devices reached through it.
#pragma once

#include "RaidModel/Interface/tree/ModelEnums.h"
#include "RaidModel/Interface/tree/RaidObject.h"
#include "RaidModel/Interface/records/physical/SASPhy.h"
#include "common/containers/SharedPtr.h"

#include <cstdint>
#include <string>
#include <vector>

class HardDrive;
class SASLaneInfo;
class SES2EnclosureDevice;
class SimpleXmlParser;
namespace Core {
class Device;
}

class SASConnector : public RaidObject {
public:
    SASConnector();
    // Reads a "SASConnector" element; the parser stands on its first step.
    // Lane elements nested in it are passed over.
    explicit SASConnector(SimpleXmlParser& parser);
    ~SASConnector() override;

    bool isInstanceOf(const char* name) const override;
    const char* typeName() const override;
    const char* serializedName() const override;
    void writeTo(Writer* writer) const override;
    void writeToXML(Writer* writer) const override;
    // A lane deleted below the connector leaves its list of lanes.
    void descendantRemoved(RaidObject* descendant) override;

    void addHardDriveVector(HardDrive* drive) { hardDrives.push_back(drive); }
    void addEnclosureVector(SES2EnclosureDevice* device) { ses2EnclosureDevices.push_back(device); }
    // Forgets a drive or enclosure device that is going away.
    void dropAttachedDevice(const RaidObject* device);
    // Files a lane the back end has also added as a child.
    void addLane(SASLaneInfo* lane) { lanes.push_back(lane); }
    // The lane at `index`, or null.
    SASLaneInfo* getSASLaneInfo(unsigned int index) const;
    unsigned long getLaneCount() const { return static_cast<unsigned long>(lanes.size()); }
    const std::vector<HardDrive*>& getHardDrives() const { return hardDrives; }
    const std::vector<SES2EnclosureDevice*>& getSES2EnclosureDevices() const
    {
        return ses2EnclosureDevices;
    }

    uint32_t getChannelID() const { return channelID; }
    uint32_t getDeviceID() const { return deviceID; }
    uint32_t getLaneID() const { return laneID; }
    const char* getSASaddress() const { return SASaddress; }
    uint32_t getPhyID() const { return phyID; }
    uint32_t getConnectorID() const { return connectorID; }
    uint32_t getConnectorType() const { return connectorType; }
    const char* getConnectorName() const { return connectorName; }
    bool isHBACapable() const { return bHBACapable; }
    bool isRAIDCapable() const { return bRAIDCapable; }
    bool isTransitMode() const { return bTransitMode; }
    EnumConnFunctionalMode getFunctionalMode() const { return functionalMode; }
    EnumConnFunctionalMode getPendingFunctionalMode() const { return pendingFunctionalMode; }
    bool isConnectorModeChanged() const { return bConnectorModeChanged; }
    const std::string& getConnectorLocation() const { return connectorLocation; }
    const Common::shared_ptr<Core::Device>& getDevice() const { return device; }
    // A sorted result set orders connectors by their ID read as signed.
    int64_t getSortNumber() const override { return static_cast<int32_t>(connectorID); }

    void setChannelID(uint32_t id) { channelID = id; }
    void setDeviceID(uint32_t id) { deviceID = id; }
    void setLaneID(uint32_t id) { laneID = id; }
    void setSASaddress(const char* text);
    void setPhyID(uint32_t id) { phyID = id; }
    void setConnectorID(uint32_t id) { connectorID = id; }
    void setConnectorType(uint32_t type) { connectorType = type; }
    void setConnectorName(const char* text);
    void setHBACapable(bool capable) { bHBACapable = capable; }
    void setRAIDCapable(bool capable) { bRAIDCapable = capable; }
    void setTransitMode(bool transit) { bTransitMode = transit; }
    void setFunctionalMode(EnumConnFunctionalMode mode) { functionalMode = mode; }
    void setPendingFunctionalMode(EnumConnFunctionalMode mode) { pendingFunctionalMode = mode; }
    void setConnectorModeChanged(bool changed) { bConnectorModeChanged = changed; }
    void setConnectorLocation(const std::string& text) { connectorLocation = text; }
    void setDevice(const Common::shared_ptr<Core::Device>& frameworkDevice) { device = frameworkDevice; }

protected:
    std::vector<HardDrive*> hardDrives;
    std::vector<SES2EnclosureDevice*> ses2EnclosureDevices;
    uint32_t channelID = UnsetValue;
    uint32_t deviceID = UnsetValue;
    uint32_t laneID = UnsetValue;
    char SASaddress[SASAddressSize] = {};
    uint32_t phyID = UnsetValue;
    uint32_t connectorID = UnsetValue;
    uint32_t connectorType = UnsetValue;
    char connectorName[32] = {};
    bool bHBACapable = false;
    bool bRAIDCapable = false;
    bool bTransitMode = false;
    EnumConnFunctionalMode functionalMode = CONN_MODE_RAID_EXPOSE_RAW;
    EnumConnFunctionalMode pendingFunctionalMode = CONN_MODE_RAID_EXPOSE_RAW;
    bool bConnectorModeChanged = false;
    std::string connectorLocation;
    Common::shared_ptr<Core::Device> device;
    std::vector<SASLaneInfo*> lanes;

private:
    void writeOwnAttributes(Writer* writer) const;
};
