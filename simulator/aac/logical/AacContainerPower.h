// The power-management settings of a simulated firmware-API adapter's
// logical drives (CT_PM_CONFIGURATION, 246): a set request (parameter 0 = 2,
// parameter 1 the logical drive) carries the 448-byte settings record,
// which the adapter keeps per logical drive and, given the partition table,
// writes into the power words of the drive's partition records (the mode
// word and the three times in seconds), where its description reads them.
// A logical drive the adapter does not have is refused with CT status 12;
// every request is kept.
#pragma once

#include "simulator/aac/AacAdapter.h"
#include "simulator/aac/logical/AacPartitionTable.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Sim {

class AacContainerPower {
public:
    static constexpr uint32_t PmConfiguration = 246;
    static constexpr uint32_t Set = 2;

    explicit AacContainerPower(AacAdapter& adapter, AacPartitionTableModel* table = nullptr);
    // The settings made and answered on `adapter`, whose handler keeps
    // them (and `table`, which must outlive the adapter's handlers).
    static std::shared_ptr<AacContainerPower> install(AacAdapter& adapter, AacPartitionTableModel* table);

    struct Settings {
        uint32_t version = 0;
        uint32_t enabled = 0;
        uint32_t timers[3] = {0, 0, 0};
    };
    std::map<uint32_t, Settings> settings; // by logical drive number
    struct Request {
        uint32_t operation = 0;
        uint32_t container = 0;
        Settings record;
    };
    std::vector<Request> requests;

private:
    AacContainerAnswer answer(AacAdapter& adapter, AacPartitionTableModel* table, const AacContainerRequest& in);
};

} // namespace Sim
