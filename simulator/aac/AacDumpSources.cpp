/*
 * Installs four container handlers that answer from one shared model. The model can be changed
 * after construction, and the next command sees the change, because nothing is copied out of it
 * beforehand. The handlers also write to it, counting drive reads and listing log reads.
 */
#include "simulator/aac/AacDumpSources.h"

#include "simulator/aac/AacCtStatus.h"

#include <algorithm>

namespace Sim {

namespace {

constexpr uint32_t GetContainerInfo = 178;
constexpr uint32_t GetPartitionInfo500 = 213;
constexpr uint32_t GetHistLogSize = 231;
constexpr uint32_t GetHistLogEntry = 232;
constexpr uint32_t EncodingSelector = 398;

} // namespace

AacDumpSources::AacDumpSources(AacAdapter& adapter)
{
    // Each handler captures this pointer by value, so the model stays alive for the adapter even
    // after the AacDumpSources object is gone.
    std::shared_ptr<AacDumpModel> model = model_;
    adapter.setContainerHandler(AacVmContainerConfig, GetContainerInfo, [model](const AacContainerRequest& request) {
        const uint32_t number = request.parameters[0];
        ++model->containerReads[number];
        AacContainerAnswer answer = ctStatusAnswer(0);
        answer.data.assign(1160, 0);
        auto found = model->containers.find(number);
        // An unknown drive gets the zeroed record with status 0 and no paging; its read has
        // already been counted.
        if (found == model->containers.end())
            return answer;
        const AacDumpContainer& drive = found->second;
        Aac::Bytes out(answer.data);
        // Holds the full member count, even when there are more than the 128 entries written
        // below. Those fill bytes 20 to 531, so they end before the snapshot words at 540.
        out.u32(0, static_cast<uint32_t>(drive.members.size()));
        out.u64(4, drive.sizeBlocks);
        out.u32(12, drive.flags);
        for (size_t i = 0; i < drive.members.size() && i < 128; ++i)
            out.u32(20 + 4 * i, drive.members[i]);
        for (size_t i = 0; i < 3; ++i)
            out.u32(540 + 4 * i, drive.snapshot[i]);
        // The record is longer than one answer: it comes in pages, and the
        // type code is the final status.
        answer.paging = AacContainerAnswer::Paging::NoDataIn201;
        answer.finalStatus = drive.type;
        return answer;
    });
    adapter.setContainerHandler(AacVmContainerConfig, GetPartitionInfo500, [model](const AacContainerRequest& request) {
        const uint32_t entry = request.parameters[0];
        auto found = model->partitions.find(entry);
        // An entry marked unreadable is answered just like one that does not exist, even if its
        // record is present.
        if (found == model->partitions.end() || model->unreadablePartitions.count(entry) != 0)
            return ctStatusAnswer(69);
        AacContainerAnswer answer = ctStatusAnswer(68);
        answer.data = found->second.bytes;
        return answer;
    });
    adapter.setContainerHandler(AacVmContainerConfig, GetHistLogSize, [model](const AacContainerRequest&) {
        // The size travels in the CT status itself: a log of 5000 bytes is answered with status
        // 5000. A nonzero announced size takes its place and may differ from the real one.
        return ctStatusAnswer(model->announcedLogSize != 0 ? model->announcedLogSize
                                                       : static_cast<uint32_t>(model->historyLog.size()));
    });
    adapter.setContainerHandler(AacVmContainerConfig, GetHistLogEntry, [model](const AacContainerRequest& request) {
        // The selector in the first parameter asks for the encoding instead of log bytes; such a
        // request is not listed among the entry reads.
        if (request.parameters[0] == EncodingSelector) {
            AacContainerAnswer answer = ctStatusAnswer(AacCtStatus::Ok);
            answer.result1 = model->encoding;
            return answer;
        }
        const uint32_t offset = request.parameters[1];
        // Listed before the refusal check, so refused reads appear too.
        model->entryReads.emplace_back(offset, request.parameters[2]);
        if (offset >= model->refusedFrom)
            return ctStatusAnswer(model->refusal);
        // Clamped so that the copy stays inside the log. With 1000 bytes, offset 900 and 432
        // asked, 100 are delivered. An offset at or past the end delivers none, still with status
        // 150 and the offset as asked.
        const size_t start = std::min<size_t>(offset, model->historyLog.size());
        const size_t length = std::min<size_t>({model->historyLog.size() - start, request.parameters[2], model->chunkLimit});
        AacContainerAnswer answer = ctStatusAnswer(150);
        answer.result1 = offset;
        answer.result2 = static_cast<uint32_t>(length);
        answer.data.assign(model->historyLog.begin() + static_cast<long>(start),
                           model->historyLog.begin() + static_cast<long>(start + length));
        return answer;
    });
}

} // namespace Sim
