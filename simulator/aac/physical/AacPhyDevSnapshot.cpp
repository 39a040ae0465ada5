/*
 * Serves a list of device records, and a separate table of identify results, through three
 * container commands. The handlers and the object share one state block, so records put in later
 * show up in the next answer and the handlers stay valid after the object is gone. The block's
 * mutex is taken by every handler and accessor, since requests may arrive while the caller changes
 * the devices.
 */
#include "simulator/aac/physical/AacPhyDevSnapshot.h"

#include "simulator/aac/AacCtStatus.h"
#include "simulator/kernel/SimBytes.h"

namespace Sim {

namespace {

uint32_t idOf(const std::vector<unsigned char>& record)
{
    return le32At(record.data(), 8);
}

} // namespace

AacPhyDevSnapshot::AacPhyDevSnapshot(AacAdapter& adapter)
{
    const std::shared_ptr<State> state = state_;
    adapter.setContainerHandler(AacVmContainerConfig, CtGetPhydevList, [state](const AacContainerRequest&) {
        std::lock_guard<std::mutex> lock(state->mutex);
        AacContainerAnswer answer;
        // The list is a count word followed by one identifier word per record, so two devices give
        // 12 bytes and none gives a lone zero count.
        answer.data.assign(4 + 4 * state->records.size(), 0);
        Aac::Bytes out(answer.data);
        out.u32(0, static_cast<uint32_t>(state->records.size()));
        for (size_t i = 0; i < state->records.size(); ++i)
            out.u32(4 + 4 * i, idOf(state->records[i]));
        return answer;
    });
    adapter.setContainerHandler(AacVmContainerConfig, CtGetPhydevInfo, [state](const AacContainerRequest& request) {
        std::lock_guard<std::mutex> lock(state->mutex);
        // Counted before the lookup, so a read of an unknown device counts too.
        ++state->infoReads;
        AacContainerAnswer answer;
        answer.ctStatus = AacCtStatus::NoSuchDevice;
        // The scan needs no early exit because put() keeps identifiers unique.
        for (const auto& record : state->records) {
            if (idOf(record) != request.parameters[0])
                continue;
            answer.ctStatus = AacCtStatus::Ok;
            answer.data = record;
        }
        return answer;
    });
    adapter.setContainerHandler(AacVmContainerConfig, CtGetDeviceIdentify, [state](const AacContainerRequest& request) {
        std::lock_guard<std::mutex> lock(state->mutex);
        AacContainerAnswer answer;
        answer.ctStatus = AacCtStatus::NoSuchDevice;
        answer.result1 = 0;
        answer.result2 = 0;
        // This table is independent of the records: a listed device without an entry here still
        // answers NoSuchDevice, with both results zero.
        auto found = state->identify.find(request.parameters[0]);
        if (found != state->identify.end()) {
            answer.ctStatus = found->second.status;
            answer.result1 = found->second.flag;
            answer.result2 = found->second.value;
        }
        return answer;
    });
}

std::vector<unsigned char> AacPhyDevSnapshot::record(uint32_t bus, uint32_t target, uint32_t lun)
{
    std::vector<unsigned char> bytes(RecordSize, 0);
    Aac::Bytes out(bytes);
    // Bus 1, target 5, LUN 2 gives 0x01020005. A LUN above 255 would spill into the bus bits.
    out.u32(8, (bus << 24) | (lun << 16) | (target & 0xFFFFu));
    out.u32(12, bus);
    out.u32(16, target);
    out.u8(24, static_cast<uint8_t>(lun));
    return bytes;
}

void AacPhyDevSnapshot::put(const std::vector<unsigned char>& record)
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    // Replacing in place keeps the device's position in the list. The identifier is read from
    // bytes 8 to 11, so a record must have at least 12 bytes.
    for (auto& existing : state_->records) {
        if (idOf(existing) == idOf(record)) {
            existing = record;
            return;
        }
    }
    state_->records.push_back(record);
}

void AacPhyDevSnapshot::setIdentify(uint32_t handle, uint32_t status, uint32_t flag, uint32_t value)
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->identify[handle] = {status, flag, value};
}

unsigned AacPhyDevSnapshot::infoReads() const
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->infoReads;
}

} // namespace Sim
