// The controller cache of a simulated adapter as the per-drive cache
// requests see it: each logical-drive number's read and write settings and
// the cache buffers held for it. It answers the cache-set, cache-statistics
// and cache-toss container commands from this model.
#pragma once

#include "simulator/aac/AacAdapter.h"
#include "simulator/aac/AacCtStatus.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace Sim {

struct AacDriveCache {
    uint32_t buffers = 0;      // cache buffers held for the number
    uint32_t readSetting = 0;
    uint32_t writeSetting = 0;
};

struct AacContainerCacheModel {
    std::map<uint32_t, AacDriveCache> drives;
    uint32_t records = 256;    // per-number records in the statistics
    uint32_t statsStatus = AacCtStatus::Ok;
    uint32_t setStatus = 264;  // the firmware's "settings taken"
    uint32_t tossStatus = AacCtStatus::Ok;
    // The 28-byte settings records received, and the numbers tossed.
    std::vector<std::vector<unsigned char>> settingsSent;
    std::vector<uint32_t> tossed;
    // Called with each logical-drive number whose settings were taken, so
    // that the drive's configuration records can carry them too.
    std::function<void(uint32_t number, const AacDriveCache& settings)> onSettingsTaken;
};

class AacContainerCache {
public:
    explicit AacContainerCache(AacAdapter& adapter);

    AacContainerCacheModel& model() { return *model_; }
    AacContainerCacheModel* operator->() { return model_.get(); }

private:
    std::shared_ptr<AacContainerCacheModel> model_ = std::make_shared<AacContainerCacheModel>();
};

} // namespace Sim
