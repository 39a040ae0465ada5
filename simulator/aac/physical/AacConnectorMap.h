// The connection map of a simulated firmware-API adapter as the
// RequestConnectorMap FIB answers it: answer word 0 = 1, the lane count at
// byte 4, the connector count at byte 5, then from byte 8 one 12-byte
// entry per connector (index, type, two unused bytes, a name of up to 8
// characters) and one 16-byte entry per lane (channel and device word,
// connector index, lane, phy, one unused byte, SAS address). Installing it
// replaces the model's own map answer.
#pragma once

#include "simulator/aac/AacAdapter.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Sim {

struct AacConnectorEntry {
    uint8_t index = 0;
    uint8_t type = 0;
    std::string name;
};

struct AacLaneEntry {
    uint32_t channelAndDevice = 0;
    uint8_t connector = 0;
    uint8_t lane = 0;
    uint8_t phy = 0;
    std::array<uint8_t, 8> sasAddress{};
};

struct AacConnectorMapModel {
    std::vector<AacConnectorEntry> connectors;
    std::vector<AacLaneEntry> lanes;
    // Counts announced in place of the entries' own (0: the real counts).
    uint8_t announcedConnectors = 0;
    uint8_t announcedLanes = 0;
};

class AacConnectorMap {
public:
    explicit AacConnectorMap(AacAdapter& adapter);

    AacConnectorMapModel* operator->() { return model_.get(); }
    AacConnectorMapModel& model() { return *model_; }

private:
    std::shared_ptr<AacConnectorMapModel> model_ = std::make_shared<AacConnectorMapModel>();
};

} // namespace Sim
