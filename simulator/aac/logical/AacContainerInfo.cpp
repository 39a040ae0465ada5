/*
 * Answers segment-list, existence and container-information requests by joining two sources at
 * request time: the partition table's drives and this object's own model of segments, conflicts
 * and extra fields. Later changes to either therefore show in the next answer. The two requests
 * that return data go through one helper that decides on paging.
 */
#include "simulator/aac/logical/AacContainerInfo.h"

#include "simulator/aac/AacCtStatus.h"
#include "simulator/aac/AacFib.h"

namespace Sim {

namespace {

enum : uint32_t {
    CtContainerExists = 153,
    CtGetContainerInfo = 178,
    CtGetLogDevSegment64List = 249,
};
constexpr uint32_t PageSize = 432;
constexpr uint32_t ContainerRecordSize = 1160;

AacContainerAnswer paged(uint32_t ctStatus, std::vector<unsigned char> data)
{
    AacContainerAnswer answer;
    answer.ctStatus = ctStatus;
    // Data of exactly one page still goes out whole. A segment list of 13 entries takes 8 + 32 *
    // 13 = 424 bytes and fits, one of 14 takes 456 and is paged, as is every 1160-byte container
    // record.
    if (data.size() > PageSize) {
        answer.paging = AacContainerAnswer::Paging::FirstPageIn200;
        answer.pageSize = PageSize;
        answer.finalStatus = ctStatus;
    }
    answer.data = std::move(data);
    return answer;
}

} // namespace

AacContainerInfo::AacContainerInfo(AacAdapter& adapter, AacPartitionTable& table)
{
    std::shared_ptr<AacContainerInfoModel> model = model_;
    // The handlers keep this plain pointer, so the table's model must outlive them.
    AacPartitionTableModel* drives = &table.model();
    adapter.setContainerHandler(AacVmContainerConfig, CtGetLogDevSegment64List, [model](const AacContainerRequest& request) {
        AacContainerAnswer answer;
        auto found = model->segments.find(request.parameters[0]);
        if (found == model->segments.end()) {
            answer.ctStatus = AacCtStatus::NoSuchDevice;
            return answer;
        }
        const std::vector<AacSegment>& list = found->second;
        std::vector<unsigned char> data(8 + 32 * list.size(), 0);
        Aac::Bytes out(data);
        // A non-negative announcedSegments replaces the count alone; the records that follow are
        // still those of the list.
        out.u32(4, model->announcedSegments >= 0 ? static_cast<uint32_t>(model->announcedSegments)
                                                 : static_cast<uint32_t>(list.size()));
        for (size_t i = 0; i < list.size(); ++i) {
            const size_t at = 8 + 32 * i;
            out.u32(at, list[i].hPhyDev);
            out.u32(at + 4, list[i].hLogDev);
            out.u16(at + 10, list[i].childOffset);
            out.u64(at + 16, list[i].startBlock);
            out.u64(at + 24, list[i].numBlocks);
        }
        answer = paged(model->segmentStatus, std::move(data));
        // Set after the helper's call, since its result replaces the whole answer.
        answer.result2 = model->segmentStatus; // the QorIo status, in the third word as well
        return answer;
    });
    adapter.setContainerHandler(AacVmContainerConfig, CtContainerExists, [model, drives](const AacContainerRequest& request) {
        const uint32_t number = request.parameters[0];
        auto found = drives->drives.find(number);
        AacContainerAnswer answer;
        // The condition becomes status 1 or 0; a conflicting number reads as absent even when its
        // drive exists.
        answer.ctStatus = found != drives->drives.end() && found->second.exists && model->conflicting.count(number) == 0;
        return answer;
    });
    adapter.setContainerHandler(AacVmContainerConfig, CtGetContainerInfo, [model, drives](const AacContainerRequest& request) {
        const uint32_t number = request.parameters[0];
        std::vector<unsigned char> data(ContainerRecordSize, 0);
        auto found = drives->drives.find(number);
        // Status 0 with a zeroed record stands for no drive; an existing one returns its type as
        // the status.
        if (found == drives->drives.end() || !found->second.exists)
            return paged(0, std::move(data));
        Aac::Bytes out(data);
        const AacTableDrive& drive = found->second;
        out.u32(0, static_cast<uint32_t>(drive.members.size()));
        // Entry 127 lies at 20 + 508 = 528, so 128 entries end right where the chunk size begins
        // at 532.
        for (size_t i = 0; i < drive.members.size() && i < 128; ++i)
            out.u32(20 + 4 * i, drive.members[i]);
        auto extra = model->extras.find(number);
        if (extra != model->extras.end()) {
            const AacContainerExtras& e = extra->second;
            out.u64(4, e.sizeSectors);
            out.u32(12, e.flags);
            out.u8(17, e.flagByte17);
            out.u32(532, e.chunkSectors);
            for (size_t i = 0; i < 5; ++i)
                out.u32(540 + 4 * i, e.related[i]);
            // Offsets 557 to 559 fall inside the fifth related value, written at 556. These bytes
            // must therefore come after it, and a zero one leaves that value's byte standing.
            for (size_t i = 0; i < 3; ++i)
                if (e.snapshotBytes[i] != 0)
                    out.u8(557 + i, e.snapshotBytes[i]);
        }
        return paged(drive.type, std::move(data));
    });
}

} // namespace Sim
