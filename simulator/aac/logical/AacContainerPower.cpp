/*
 * Answers the power-management request by keeping the settings record per logical drive and
 * copying it into that drive's live partition records. Requests go through answer, which decodes
 * the parameters and data, logs the request and checks the operation and the drive before it
 * stores anything.
 */
#include "simulator/aac/logical/AacContainerPower.h"

#include "simulator/aac/AacCtStatus.h"
#include "simulator/kernel/SimBytes.h"

namespace Sim {

namespace {

constexpr uint32_t NoSuchContainer = 12;
using Field = AacPartitionField;

// The live partitions of `container` take the settings; the times arrive
// in minutes, the partition records hold seconds.
void writePowerWords(AacPartitionTableModel& table, uint32_t container, const AacContainerPower::Settings& settings)
{
    for (AacPartitionRecord& record : table.table) {
        // The flags must equal Live exactly, so a record with any further flag bit set is left
        // alone.
        if (record.field<uint32_t>(Field::Flags) != Field::Live || record.field<uint16_t>(Field::Container) != container)
            continue;
        record.u32(Field::PowerWords, settings.enabled);
        // The times follow the mode word at offsets 4, 8 and 12. A first timer of 10 minutes is
        // written as 600 at offset 4, while the settings map keeps the 10.
        for (size_t i = 0; i < 3; ++i)
            record.u32(Field::PowerWords + 4 + 4 * i, settings.timers[i] * 60);
    }
}

} // namespace

AacContainerPower::AacContainerPower(AacAdapter& adapter, AacPartitionTableModel* table)
{
    adapter.setContainerHandler(AacVmContainerConfig, PmConfiguration,
                                [this, &adapter, table](const AacContainerRequest& in) {
                                    return answer(adapter, table, in);
                                });
}

std::shared_ptr<AacContainerPower> AacContainerPower::install(AacAdapter& adapter, AacPartitionTableModel* table)
{
    auto power = std::make_shared<AacContainerPower>(adapter, table);
    AacAdapter* owner = &adapter;
    // The constructor's handler holds a bare this. This one captures the shared pointer, which
    // keeps the object alive as long as the handler exists.
    adapter.setContainerHandler(AacVmContainerConfig, PmConfiguration,
                                [power, owner, table](const AacContainerRequest& in) {
                                    return power->answer(*owner, table, in);
                                });
    return power;
}

AacContainerAnswer AacContainerPower::answer(AacAdapter& adapter, AacPartitionTableModel* table,
                                             const AacContainerRequest& in)
{
    Request request;
    request.operation = in.parameters[0];
    request.container = in.parameters[1];
    request.record.version = le32At(in.data, 0);
    request.record.enabled = le32At(in.data, 4);
    for (size_t i = 0; i < 3; ++i)
        request.record.timers[i] = le32At(in.data, 8 + 4 * i);
    requests.push_back(request);
    AacContainerAnswer answer;
    // This is the answer to an operation other than Set. A Set starts from NoSuchContainer and
    // turns to Ok once the drive is found.
    answer.ctStatus = AacCtStatus::NoSuchDevice;
    if (request.operation != Set)
        return answer;
    answer.ctStatus = NoSuchContainer;
    // The adapter's container list decides whether the drive exists, so a drive known only to the
    // partition table is refused and its records stay unchanged.
    for (const AacContainer& container : adapter.model().containers)
        if (container.number == request.container) {
            settings[request.container] = request.record;
            if (table != nullptr)
                writePowerWords(*table, request.container, request.record);
            answer.ctStatus = AacCtStatus::Ok;
        }
    return answer;
}

} // namespace Sim
