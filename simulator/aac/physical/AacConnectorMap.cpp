/*
 * Answers the connector map request from a model that callers can fill at any time, since the
 * handler reads it afresh for each FIB. The handler shares ownership of that model, so it can
 * still answer after the AacConnectorMap object is gone.
 */
#include "simulator/aac/physical/AacConnectorMap.h"

#include <algorithm>

namespace Sim {

namespace {

constexpr size_t EntriesAt = 8;
constexpr size_t ConnectorSize = 12;
constexpr size_t LaneSize = 16;
constexpr size_t NameWidth = 8;

} // namespace

AacConnectorMap::AacConnectorMap(AacAdapter& adapter)
{
    std::shared_ptr<AacConnectorMapModel> model = model_;
    adapter.setFibHandler(Aac::RequestConnectorMap, [model](Aac::Fib& fib) {
        const Aac::Bytes payload = fib.payload();
        payload.clear(0, payload.size());
        // An empty model leaves answer word 0 at the zero set by the clear above.
        if (model->connectors.empty() && model->lanes.empty())
            return;
        payload.u32(0, 1);
        const uint8_t connectors = static_cast<uint8_t>(model->connectors.size());
        const uint8_t lanes = static_cast<uint8_t>(model->lanes.size());
        // An announced count changes just this byte; the entries written below stay the model's
        // own.
        payload.u8(4, model->announcedLanes != 0 ? model->announcedLanes : lanes);
        payload.u8(5, model->announcedConnectors != 0 ? model->announcedConnectors : connectors);
        size_t at = EntriesAt;
        for (const AacConnectorEntry& c : model->connectors) {
            payload.u8(at, c.index);
            payload.u8(at + 1, c.type);
            payload.copy(at + 4, c.name.data(), std::min(c.name.size(), NameWidth));
            at += ConnectorSize;
        }
        // Lanes follow the last connector directly: after two connectors the first lane starts at
        // 8 + 2 * 12 = 32.
        for (const AacLaneEntry& l : model->lanes) {
            payload.u32(at, l.channelAndDevice);
            payload.u8(at + 4, l.connector);
            payload.u8(at + 5, l.lane);
            payload.u8(at + 6, l.phy);
            payload.copy(at + 8, l.sasAddress.data(), l.sasAddress.size());
            at += LaneSize;
        }
    });
}

} // namespace Sim
