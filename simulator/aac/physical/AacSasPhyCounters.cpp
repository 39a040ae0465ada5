/*
 * Answers PHY information requests from a map of records and applies the counter resets they ask
 * for. The handler shares its state with the object under one mutex, so record() shows what
 * earlier requests left behind.
 */
#include "simulator/aac/physical/AacSasPhyCounters.h"

namespace Sim {

namespace {

constexpr size_t RecordAt = 64;
constexpr uint32_t NoSuchPhy = 2;

void resetCounters(AacSasPhyCounters::Record& record)
{
    for (size_t i = AacSasPhyCounters::CountersAt; i < record.size(); ++i)
        record[i] = 0;
}

} // namespace

AacSasPhyCounters::AacSasPhyCounters(AacAdapter& adapter)
{
    auto state = state_;
    adapter.setFibHandler(SasRequestPhyInfo, [state](Aac::Fib& fib) {
        std::lock_guard<std::mutex> lock(state->mutex);
        const Aac::Bytes payload = fib.payload();
        // Both inputs are read before the clear, because the answer is built in the same payload.
        const uint32_t phy = payload.u32(0);
        const uint32_t options = payload.u32(16);
        payload.clear(0, payload.size());
        const auto found = state->phys.find(phy);
        if (found == state->phys.end()) {
            payload.u32(0, NoSuchPhy);
            return;
        }
        // Clear wins when both option bits are set, and its answer carries no record. A refusal
        // leaves the counters as they were.
        if ((options & Clear) != 0) {
            payload.u32(0, state->clearStatus);
            if (state->clearStatus == 0)
                resetCounters(found->second);
            return;
        }
        // Copied before the reset, so the reader gets the old values.
        payload.copy(RecordAt, found->second.data(), RecordSize);
        if ((options & ResetAfterRead) != 0)
            resetCounters(found->second);
    });
}

void AacSasPhyCounters::set(uint32_t phy, const Record& record)
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->phys[phy] = record;
}

AacSasPhyCounters::Record AacSasPhyCounters::record(uint32_t phy) const
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    const auto found = state_->phys.find(phy);
    // An unknown PHY reads as all zeros.
    return found != state_->phys.end() ? found->second : Record{};
}

void AacSasPhyCounters::setClearStatus(uint32_t status)
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->clearStatus = status;
}

} // namespace Sim
