// One lane of a controller connector: the channel and device it reaches,
// its modes, and the controller phy that serves it.
#pragma once

#include "RaidModel/Interface/tree/RaidObject.h"
#include "RaidModel/Interface/records/physical/SASPhy.h"

#include <cstdint>

class SimpleXmlParser;

class SASLaneInfo : public RaidObject {
public:
    SASLaneInfo();
    // Reads a "SASLaneInfo" element; the parser stands on its first step.
    explicit SASLaneInfo(SimpleXmlParser& parser);
    ~SASLaneInfo() override;

    bool isInstanceOf(const char* name) const override;
    const char* typeName() const override;
    const char* serializedName() const override;
    void writeTo(Writer* writer) const override;

    uint32_t getChannelID() const { return channelID; }
    uint32_t getDeviceID() const { return deviceID; }
    uint32_t getLaneID() const { return laneID; }
    uint32_t getPhyID() const { return phyID; }
    const char* getSASaddress() const { return SASaddress; }
    bool isLaneHBACapable() const { return bLaneHBACapable; }
    bool isLaneRAIDCapable() const { return bLaneRAIDCapable; }
    bool isLaneTransitMode() const { return bLaneTransitMode; }
    uint32_t getLaneFunctionalMode() const { return laneFunctionalMode; }
    SASPhy* getSASPhy() const { return sasPhy; }
    // A sorted result set orders lanes by their ID.
    int64_t getSortNumber() const override { return laneID; }

    void setChannelID(uint32_t id) { channelID = id; }
    void setDeviceID(uint32_t id) { deviceID = id; }
    void setLaneID(uint32_t id) { laneID = id; }
    void setPhyID(uint32_t id) { phyID = id; }
    void setSASaddress(const char* text);
    void setLaneHBACapable(bool capable) { bLaneHBACapable = capable; }
    void setLaneRAIDCapable(bool capable) { bLaneRAIDCapable = capable; }
    void setLaneTransitMode(bool transit) { bLaneTransitMode = transit; }
    void setLaneFunctionalMode(uint32_t mode) { laneFunctionalMode = mode; }
    // The controller phy whose number equals the lane's phyID; not owned.
    void setSASPhy(SASPhy* phy) { sasPhy = phy; }

protected:
    uint32_t channelID = UnsetValue;
    uint32_t deviceID = UnsetValue;
    uint32_t laneID = UnsetValue;
    uint32_t phyID = UnsetValue;
    char SASaddress[SASAddressSize] = {};
    bool bLaneHBACapable = false;
    bool bLaneRAIDCapable = false;
    bool bLaneTransitMode = false;
    uint32_t laneFunctionalMode = 0;
    SASPhy* sasPhy = nullptr;
};
