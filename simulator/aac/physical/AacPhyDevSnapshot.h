// The physical devices of a simulated adapter that describes itself
// through the configuration snapshot: the device list, each device's
// 440-byte record, and the per-device identify request.
#pragma once

#include "simulator/aac/AacAdapter.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace Sim {

class AacPhyDevSnapshot {
public:
    static constexpr size_t RecordSize = 440;
    static constexpr uint32_t CtGetPhydevList = 247;
    static constexpr uint32_t CtGetPhydevInfo = 248;
    static constexpr uint32_t CtGetDeviceIdentify = 265;

    // Installs the answers on `adapter`, which keeps them.
    explicit AacPhyDevSnapshot(AacAdapter& adapter);

    // A record with its identifier (bus << 24 | LUN << 16 | target) and
    // the bus, target and LUN fields set; the rest is the caller's.
    static std::vector<unsigned char> record(uint32_t bus, uint32_t target, uint32_t lun);
    // Appends a device, or replaces the one with the same identifier.
    void put(const std::vector<unsigned char>& record);
    // The identify answer of the device `handle`: (status, flag, value).
    void setIdentify(uint32_t handle, uint32_t status, uint32_t flag, uint32_t value);
    unsigned infoReads() const;

private:
    struct Identify {
        uint32_t status, flag, value;
    };
    struct State {
        mutable std::mutex mutex;
        std::vector<std::vector<unsigned char>> records;
        std::map<uint32_t, Identify> identify;
        unsigned infoReads = 0;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace Sim
