#include "simulator/aac/physical/AacDriveLogs.h"

#include "simulator/aac/AacCtStatus.h"

#include <algorithm>

namespace Sim {
namespace {

constexpr uint32_t Page = 432;

AacContainerAnswer dataAnswer(std::vector<unsigned char> data)
{
    AacContainerAnswer answer;
    answer.data = std::move(data);
    if (answer.data.size() > Page) {
        answer.paging = AacContainerAnswer::Paging::FirstPageIn200;
        answer.pageSize = Page;
    }
    return answer;
}

constexpr uint32_t AnsweredSubcommands[] = {2u, 3u, 6u, 7u, 8u, 12u, 14u};

} // namespace

AacDriveLogs::AacDriveLogs(AacAdapter& adapter)
{
    for (uint32_t subcommand : AnsweredSubcommands)
        adapter.setContainerHandler(VmDriveLogs, subcommand,
                                    [this](const AacContainerRequest& request) { return answer(request); });
}

std::shared_ptr<AacDriveLogs> AacDriveLogs::install(AacAdapter& adapter)
{
    auto logs = std::make_shared<AacDriveLogs>(adapter);
    for (uint32_t subcommand : AnsweredSubcommands)
        adapter.setContainerHandler(VmDriveLogs, subcommand,
                                    [logs](const AacContainerRequest& request) { return logs->answer(request); });
    return logs;
}

AacContainerAnswer AacDriveLogs::answer(const AacContainerRequest& request)
{
    AacContainerAnswer answer;
    switch (request.subcommand) {
    case 2:
        answer.result1 = announcedOldCount != 0 ? announcedOldCount : static_cast<uint32_t>(oldEntries.size() / 12);
        return answer;
    case 3: {
        const size_t count = std::min<size_t>(request.parameters[1], oldEntries.size() / 12);
        return dataAnswer(std::vector<unsigned char>(oldEntries.begin(), oldEntries.begin() + count * 12));
    }
    case 6:
        answer.result1 = deadCount;
        return answer;
    case 7:
        return dataAnswer(deadHeader);
    case 8:
        return dataAnswer(deadEntries);
    case 12:
        return dataAnswer(table);
    case 14:
        if (table.empty()) {
            answer.ctStatus = AacCtStatus::NoData;
            return answer;
        }
        answer.result1 = announcedTableSize != 0 ? announcedTableSize : static_cast<uint32_t>(table.size());
        return answer;
    default:
        answer.ctStatus = AacCtStatus::NoData;
        return answer;
    }
}

} // namespace Sim
