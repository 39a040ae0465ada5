#include "simulator/aac/logical/AacContainerPower.h"

namespace Sim {

namespace {

constexpr uint32_t Done = 218;
constexpr uint32_t Refused = 219;
constexpr uint32_t NoSuchContainer = 12;
constexpr size_t RecordContainer = 52;
constexpr size_t RecordLive = 112;
constexpr size_t RecordPowerWords = 240;

uint32_t wordAt(const std::vector<unsigned char>& data, size_t offset)
{
    if (offset + 4 > data.size())
        return 0;
    return static_cast<uint32_t>(data[offset]) | static_cast<uint32_t>(data[offset + 1]) << 8 |
           static_cast<uint32_t>(data[offset + 2]) << 16 | static_cast<uint32_t>(data[offset + 3]) << 24;
}

// The live partitions of `container` take the settings; the times arrive
// in minutes, the partition records hold seconds.
void writePowerWords(AacPartitionTableModel& table, uint32_t container, const AacContainerPower::Settings& settings)
{
    for (AacPartitionRecord& record : table.table) {
        if (wordAt(record.bytes, RecordLive) != 1 || (wordAt(record.bytes, RecordContainer) & 0xFFFFu) != container)
            continue;
        record.u32(RecordPowerWords, settings.enabled);
        for (size_t i = 0; i < 3; ++i)
            record.u32(RecordPowerWords + 4 + 4 * i, settings.timers[i] * 60);
    }
}

} // namespace

AacContainerPower::AacContainerPower(AacAdapter& adapter, AacPartitionTableModel* table)
{
    adapter.setContainerHandler(AacVmContainerConfig, PmConfiguration, [this, &adapter, table](const AacContainerRequest& in) {
        Request request;
        request.operation = in.parameters[0];
        request.container = in.parameters[1];
        request.record.version = wordAt(in.data, 0);
        request.record.enabled = wordAt(in.data, 4);
        for (size_t i = 0; i < 3; ++i)
            request.record.timers[i] = wordAt(in.data, 8 + 4 * i);
        requests.push_back(request);
        AacContainerAnswer answer;
        answer.ctStatus = Refused;
        if (request.operation != Set)
            return answer;
        answer.ctStatus = NoSuchContainer;
        for (const AacContainer& container : adapter.model().containers)
            if (container.number == request.container) {
                settings[request.container] = request.record;
                if (table != nullptr)
                    writePowerWords(*table, request.container, request.record);
                answer.ctStatus = Done;
            }
        return answer;
    });
}

} // namespace Sim
