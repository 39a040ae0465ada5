// One external or internal connector (port) of a SAS controller: from a
// connector entry of a firmware-API controller's connector map, with the
// lanes the controller adds below it, or from a framework port device of a
// framework-family controller, without lanes.
#pragma once

#include "RaidModel/Implementation/Qor/objects/physical/fsa/QorSASConnectorRecords.h"
#include "RaidModel/Interface/objects/physical/SASConnector.h"
#include "common/containers/SharedPtr.h"

namespace Core {
class Device;
}
class QorSASLaneInfo;

class QorSASConnector : public SASConnector {
public:
    QorSASConnector(const FSA_CONNECTOR_INFO_STRUCT* connector, const CONNECTOR_OSTQUIN_INFO_STRUCT* values);
    explicit QorSASConnector(Common::shared_ptr<Core::Device> device);
    ~QorSASConnector() override;

    bool isInstanceOf(const char* name) const override;
    const char* typeName() const override;
    const char* serializedName() const override;
    void writeTo(Writer* writer) const override;
    void writeToXML(Writer* writer) const override;

    // Appends a lane to the connector's lane list (the lane is also added
    // as the connector's child, which owns it).
    void updateQorSASLaneInfoVector(QorSASLaneInfo* lane);
};
