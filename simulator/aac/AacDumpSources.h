// What the text dumps read from a simulated firmware-API adapter: the
// logical drives' description records (CT_GET_CONTAINER_INFO), the
// in-memory partition records (CT_GET_PARTITION_INFO_500) and the monitor's
// history log with its encoding (CT_GET_HIST_LOG_SIZE, CT_GET_HIST_LOG_ENTRY).
#pragma once

#include "simulator/aac/AacAdapter.h"
#include "simulator/aac/logical/AacPartitionTable.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace Sim {

struct AacDumpContainer {
    uint32_t type = 1; // firmware type code
    std::vector<uint32_t> members; // partition-table entries, 0 = none
    uint64_t sizeBlocks = 0;
    uint32_t flags = 0;            // bit 31: locked
    uint32_t snapshot[3] = {0, 0, 0}; // rw, ro and original drive of a snapshot
};

struct AacDumpModel {
    std::map<uint32_t, AacDumpContainer> containers;
    std::map<uint32_t, AacPartitionRecord> partitions; // by table entry
    std::set<uint32_t> unreadablePartitions;           // answered with a failing CT status
    std::map<uint32_t, unsigned> containerReads;       // reads per drive

    std::vector<unsigned char> historyLog;
    uint32_t announcedLogSize = 0; // 0: the log's size
    uint32_t encoding = 0xFFFFFFFF; // -1: plain text
    uint32_t chunkLimit = 432;      // the most bytes one entry read delivers
    // Entry reads from this offset on are answered with `refusal` and no
    // bytes: 151 says the log has no more, any other refuses the read (152:
    // the adapter could not read its history there).
    uint32_t refusedFrom = UINT32_MAX;
    uint32_t refusal = 152;
    std::vector<std::pair<uint32_t, uint32_t>> entryReads; // {offset, length asked}
};

class AacDumpSources {
public:
    explicit AacDumpSources(AacAdapter& adapter);
    AacDumpModel* operator->() { return model_.get(); }

private:
    std::shared_ptr<AacDumpModel> model_ = std::make_shared<AacDumpModel>();
};

} // namespace Sim
