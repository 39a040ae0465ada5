// The logical drives of a simulated adapter as the logical-drive
// information requests see them: the segment lists of QorIo logical
// devices, and logical-drive descriptions with their flags, size, chunk
// size and related drives on top of the partition table's drives.
// It answers CT_GET_LOGDEV_SEGMENT64_LIST, CT_CONTAINER_EXISTS, and
// CT_GET_CONTAINER_INFO from the partition-table model's drives and these
// extra fields.
#pragma once

#include "simulator/aac/AacAdapter.h"
#include "simulator/aac/AacCtStatus.h"
#include "simulator/aac/logical/AacPartitionTable.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace Sim {

// One member of a QorIo logical device.
struct AacSegment {
    uint32_t hPhyDev = 0xFFFFFFFF; // a drive's handle; all ones: the member is a logical drive
    uint32_t hLogDev = 0xFFFFFFFF; // the member logical device
    uint16_t childOffset = 0;      // the member's index
    uint64_t startBlock = 0;
    uint64_t numBlocks = 0;
};

// The fields of a logical-drive description beyond its members.
struct AacContainerExtras {
    uint64_t sizeSectors = 0;
    uint32_t flags = 0;          // bit 7 orphan morph, 20-22 layout, 28 read-only, 31 locked
    uint8_t flagByte17 = 0;      // bit 1: copyback running
    uint32_t chunkSectors = 0;
    uint32_t related[5] = {};    // related drives at 540, 544, 548, 552, 556
    uint8_t snapshotBytes[3] = {}; // bytes 557, 558, 559 (overrides the last related word's top bytes)
};

struct AacContainerInfoModel {
    // Segment lists by logical-device handle.
    std::map<uint32_t, std::vector<AacSegment>> segments;
    uint32_t segmentStatus = AacCtStatus::Ok; // QorIo status of the segment-list answer
    int64_t announcedSegments = -1; // the answer's count; -1: as many as listed
    std::map<uint32_t, AacContainerExtras> extras;
    // Drives CT_CONTAINER_EXISTS reports as not usable.
    std::set<uint32_t> conflicting;
};

class AacContainerInfo {
public:
    // Answers on `adapter`, the drives taken from `table`'s model.
    AacContainerInfo(AacAdapter& adapter, AacPartitionTable& table);

    AacContainerInfoModel& model() { return *model_; }
    AacContainerInfoModel* operator->() { return model_.get(); }

private:
    std::shared_ptr<AacContainerInfoModel> model_ = std::make_shared<AacContainerInfoModel>();
};

} // namespace Sim
