// One lane (one phy's link) of a controller's SAS connector, built from a
// lane entry of the connector map and linked to the controller's phy.
#pragma once

#include "RaidModel/Implementation/Qor/objects/physical/fsa/QorSASConnectorRecords.h"
#include "RaidModel/Interface/records/physical/SASLaneInfo.h"

class QorSASPhy;

class QorSASLaneInfo : public SASLaneInfo {
public:
    // From a lane entry and the host-bus-adapter values of its connector.
    QorSASLaneInfo(const FSA_DEV_INFO_STRUCT* lane, const CONNECTOR_OSTQUIN_INFO_STRUCT* values);
    ~QorSASLaneInfo() override;

    bool isInstanceOf(const char* name) const override;
    const char* typeName() const override;
    const char* serializedName() const override;

    // Links the lane to the controller phy it runs on.
    void updateSASPhyInfo(QorSASPhy* phy);
};
