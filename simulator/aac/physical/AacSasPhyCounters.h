// The SAS PHYs of a simulated adapter behind the SasRequestPhyInfo FIB
// (612): each PHY's 80-byte record lies at answer bytes 64 to 143. A read
// with option bit 0 resets the PHY's counters (record bytes 8 on) after the
// answer; option bit 1 clears them unless the adapter refuses (answer word
// 0 non-zero).
#pragma once

#include "simulator/aac/AacAdapter.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace Sim {

class AacSasPhyCounters {
public:
    static constexpr uint16_t SasRequestPhyInfo = 612;
    // The request's options (its word at 16): the counters cleared after
    // they are read, or cleared alone.
    static constexpr uint32_t ResetAfterRead = 1u << 0;
    static constexpr uint32_t Clear = 1u << 1;
    static constexpr size_t RecordSize = 80;
    static constexpr size_t CountersAt = 8;
    // The record's byte that holds the PHY's own number.
    static constexpr size_t PhyIdentifierAt = 20;
    using Record = std::array<unsigned char, RecordSize>;

    // Installs the answer on `adapter`, which keeps it.
    explicit AacSasPhyCounters(AacAdapter& adapter);

    void set(uint32_t phy, const Record& record);
    Record record(uint32_t phy) const;
    // Answer word 0 of every clear request (0: cleared).
    void setClearStatus(uint32_t status);

private:
    struct State {
        mutable std::mutex mutex;
        std::map<uint32_t, Record> phys;
        uint32_t clearStatus = 0;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace Sim
