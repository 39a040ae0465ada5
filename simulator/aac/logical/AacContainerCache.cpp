/*
 * Three container handlers share one model through a shared pointer, so it stays alive as long as
 * a handler holds it. Settings stored by a cache-set request appear in the next statistics answer,
 * and a toss empties the buffer count those statistics report.
 */
#include "simulator/aac/logical/AacContainerCache.h"

#include "simulator/aac/AacCtStatus.h"
#include "simulator/aac/AacFib.h"
#include "simulator/kernel/SimBytes.h"

namespace Sim {

namespace {

enum : uint32_t {
    CtCacheSet = 111,
    CtCacheStat = 112,
    CtTossCache = 132,
};
constexpr uint32_t StatsHead = 88;
constexpr uint32_t StatsRecord = 92;
constexpr uint32_t StatsTail = 84;
constexpr uint32_t SettingsSize = 28;
constexpr uint32_t PageSize = 432;

} // namespace

AacContainerCache::AacContainerCache(AacAdapter& adapter)
{
    std::shared_ptr<AacContainerCacheModel> model = model_;
    adapter.setContainerHandler(AacVmContainerConfig, CtCacheSet, [model](const AacContainerRequest& request) {
        AacContainerAnswer answer;
        answer.ctStatus = model->setStatus;
        // A shorter request is answered with status 0 and leaves no trace in the model, which also
        // keeps the copy below within the data.
        if (request.data.size() < SettingsSize) {
            answer.ctStatus = 0;
            return answer;
        }
        model->settingsSent.emplace_back(request.data.begin(), request.data.begin() + SettingsSize);
        // Only status 264 stores the settings; under another status the record is still kept in
        // settingsSent. A number not seen before gets a new entry here.
        if (model->setStatus == 264) {
            AacDriveCache& drive = model->drives[le32At(request.data.data(), 0)];
            drive.readSetting = le32At(request.data.data(), 4);
            drive.writeSetting = le32At(request.data.data(), 8);
            if (model->onSettingsTaken)
                model->onSettingsTaken(le32At(request.data.data(), 0), drive);
        }
        return answer;
    });
    adapter.setContainerHandler(AacVmContainerConfig, CtCacheStat, [model](const AacContainerRequest&) {
        AacContainerAnswer answer;
        answer.ctStatus = model->statsStatus;
        std::vector<unsigned char> data(StatsHead + StatsRecord * static_cast<size_t>(model->records) + StatsTail, 0);
        Aac::Bytes out(data);
        for (const auto& [number, drive] : model->drives) {
            // The buffer has slots only for numbers below the record count. With 256 records it is
            // 88 + 92 * 256 + 84 = 23724 bytes; drive 3 starts at 88 + 276 = 364, its read setting
            // at 372.
            if (number >= model->records)
                continue;
            const size_t at = StatsHead + StatsRecord * static_cast<size_t>(number);
            out.u32(at, drive.buffers);
            out.u32(at + 8, drive.readSetting);
            out.u32(at + 12, drive.writeSetting);
        }
        // The statistics are larger than one answer: they go out in pages.
        answer.paging = AacContainerAnswer::Paging::FirstPageIn200;
        answer.pageSize = PageSize;
        answer.finalStatus = model->statsStatus;
        answer.data = std::move(data);
        return answer;
    });
    adapter.setContainerHandler(AacVmContainerConfig, CtTossCache, [model](const AacContainerRequest& request) {
        AacContainerAnswer answer;
        answer.ctStatus = model->tossStatus;
        const uint32_t number = request.parameters[0];
        model->tossed.push_back(number);
        auto found = model->drives.find(number);
        // The number is logged even when nothing is freed: an unknown number or another status
        // leaves result1 and the buffers untouched.
        if (found != model->drives.end() && model->tossStatus == AacCtStatus::Ok) {
            answer.result1 = found->second.buffers;
            found->second.buffers = 0;
        }
        return answer;
    });
}

} // namespace Sim
