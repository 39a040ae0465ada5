#include "simulator/aac/services/AacAdapterSettingsCache.h"

#include "simulator/aac/AacCtStatus.h"

#include <algorithm>

namespace Sim {

AacAdapterStatsAndCache::AacAdapterStatsAndCache(AacAdapter& adapter)
{
    for (uint32_t subcommand : {Statistics, ClearPreserved, PreservedEntries, PreservedSummary})
        adapter.setContainerHandler(AacVmContainerConfig, subcommand,
                                    [this](const AacContainerRequest& request) { return answer(request); });
}

AacContainerAnswer AacAdapterStatsAndCache::answer(const AacContainerRequest& request)
{
    AacContainerAnswer answer;
    const uint32_t first = request.parameters[0];
    switch (request.subcommand) {
    case Statistics:
        if (first == 2) {
            // The counters start again; the buffer's layout (its section
            // offsets, words 0 and 1) and its version (word 3) stay.
            ++resets;
            for (auto& data : statistics)
                for (size_t at = 0; at < data.size(); ++at)
                    if (at >= 16 || (at >= 8 && at < 12))
                        data[at] = 0;
        } else if (first < statistics.size()) {
            answer.data = statistics[first];
            // A buffer larger than one answer goes out in pages.
            if (answer.data.size() > StatisticsPage) {
                answer.paging = AacContainerAnswer::Paging::FirstPageIn200;
                answer.pageSize = StatisticsPage;
            }
        } else {
            answer.ctStatus = AacCtStatus::NoData;
        }
        return answer;
    case PreservedSummary:
        answer.ctStatus = summaryStatus;
        answer.result1 = format;
        answer.result2 = announcedCount >= 0 ? static_cast<uint32_t>(announcedCount) : static_cast<uint32_t>(entries.size());
        answer.result3 = extra;
        return answer;
    case PreservedEntries:
        answer.ctStatus = entriesStatus;
        for (const auto& entry : entries)
            answer.data.insert(answer.data.end(), entry.second.begin(), entry.second.end());
        return answer;
    default: {
        answer.ctStatus = clearStatus;
        const auto found = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == first; });
        if (clearStatus == AacCtStatus::Ok && found != entries.end())
            entries.erase(found);
        return answer;
    }
    }
}

} // namespace Sim
