// The simulated adapter's statistics (subcommand 244) and the preserved
// cache of logical drives that lost their disks: summary (262), entries
// (259) and clearing (258).
#pragma once

#include "simulator/aac/AacAdapter.h"
#include "simulator/aac/AacCtStatus.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Sim {

class AacAdapterStatsAndCache {
public:
    static constexpr uint32_t Statistics = 244;
    static constexpr uint32_t ClearPreserved = 258;
    static constexpr uint32_t PreservedEntries = 259;
    static constexpr uint32_t PreservedSummary = 262;
    // The most statistics bytes one answer carries; larger buffers are paged.
    static constexpr uint32_t StatisticsPage = 432;

    explicit AacAdapterStatsAndCache(AacAdapter& adapter);

    // Statistics data by type; the counter reset (type 2) clears every
    // counter of them all, keeping each buffer's layout and version.
    std::vector<std::vector<unsigned char>> statistics;
    uint32_t resets = 0;

    // The preserved cache: format, extra word and 16-byte entries by drive.
    uint32_t format = 1;
    uint32_t extra = 0;
    std::vector<std::pair<uint32_t, std::array<unsigned char, 16>>> entries;
    // Overrides of the summary's count, and CT statuses by subcommand.
    int32_t announcedCount = -1;
    uint32_t summaryStatus = AacCtStatus::Ok, entriesStatus = AacCtStatus::Ok, clearStatus = AacCtStatus::Ok;

private:
    AacContainerAnswer answer(const AacContainerRequest& request);
};

} // namespace Sim
