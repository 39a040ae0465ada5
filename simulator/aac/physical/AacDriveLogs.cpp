/*
 * Serves the drive error table and the dead-drive log from public byte vectors, read as they stand
 * when a request arrives. A switch on the subcommand picks the count, size or data, and data
 * answers go through a helper that turns on paging for larger ones. Clears edit the same vectors,
 * so a read that follows a clear sees its effect.
 */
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
    // Exactly 432 bytes still fit one answer; from 433 on it is marked as paged.
    if (answer.data.size() > Page) {
        answer.paging = AacContainerAnswer::Paging::FirstPageIn200;
        answer.pageSize = Page;
    }
    return answer;
}

// A new case in answer() is reached only once its subcommand is listed here, as both registration
// loops walk this list.
constexpr uint32_t AnsweredSubcommands[] = {1u, 2u, 3u, 5u, 6u, 7u, 8u, 12u, 14u};

// An old-form entry: the drive's address (its bus in the top byte, its
// target below), then its parity, link-failure and hardware error counts.
constexpr size_t OldEntrySize = 12;
constexpr size_t OldCounterAt[] = {4, 5, 6};
// The counters a clear names: 0 every entry; 1 to 6 one counter of the
// drive the first parameter names (its bus in bits 16 to 23, its target
// below); 7 to 12 the same counter of every drive. The old form counts
// the first three.
constexpr uint32_t WholeLog = 0, CountersPerDrive = 6;
// The new form's header holds its entry count at 4.
constexpr size_t TableHeader = 12, TableCountAt = 4;

bool sameDrive(const unsigned char* entry, uint32_t asked)
{
    const uint32_t address = static_cast<uint32_t>(entry[0]) | static_cast<uint32_t>(entry[1]) << 8 |
                             static_cast<uint32_t>(entry[2]) << 16 | static_cast<uint32_t>(entry[3]) << 24;
    // Entry and request pack the address differently: entry bytes 05 00 00 01 mean bus 1, target
    // 5, and match an asked word of 0x00010005.
    return (address >> 24) == ((asked >> 16) & 0xFF) && (address & 0xFFFFFF) == (asked & 0xFFFF);
}

} // namespace

AacDriveLogs::AacDriveLogs(AacAdapter& adapter)
{
    // These handlers hold a plain pointer, so a directly built object must outlive their use.
    for (uint32_t subcommand : AnsweredSubcommands)
        adapter.setContainerHandler(VmDriveLogs, subcommand,
                                    [this](const AacContainerRequest& request) { return answer(request); });
}

std::shared_ptr<AacDriveLogs> AacDriveLogs::install(AacAdapter& adapter)
{
    auto logs = std::make_shared<AacDriveLogs>(adapter);
    // The same subcommands are registered again with handlers that share ownership, so the caller
    // may drop the returned pointer.
    for (uint32_t subcommand : AnsweredSubcommands)
        adapter.setContainerHandler(VmDriveLogs, subcommand,
                                    [logs](const AacContainerRequest& request) { return logs->answer(request); });
    return logs;
}

AacContainerAnswer AacDriveLogs::answer(const AacContainerRequest& request)
{
    AacContainerAnswer answer;
    switch (request.subcommand) {
    case 1:
        clearErrors(request.parameters[1], request.parameters[2]);
        return answer;
    case 5:
        deadEntries.clear();
        deadCount = 0;
        return answer;
    case 2:
        answer.result1 = announcedOldCount != 0 ? announcedOldCount : static_cast<uint32_t>(oldEntries.size() / 12);
        return answer;
    case 3: {
        // Only whole entries held are returned: asking for 5 with 30 bytes stored yields 2
        // entries, 24 bytes.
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

void AacDriveLogs::clearErrors(uint32_t drive, uint32_t counter)
{
    if (counter == WholeLog) {
        oldEntries.clear();
        announcedOldCount = 0;
        // A filled table keeps its header with the count zeroed, so the size request still
        // succeeds instead of answering NoData.
        if (table.size() > TableHeader)
            table.resize(TableHeader);
        if (table.size() >= TableCountAt + 2)
            table[TableCountAt] = table[TableCountAt + 1] = 0;
        announcedTableSize = 0;
        return;
    }
    const bool everyDrive = counter > CountersPerDrive;
    // Counter 8 gives kind 2, the byte at offset 5 of every entry; kinds 4 to 6 have no byte in
    // the old form and change nothing.
    const uint32_t kind = everyDrive ? counter - CountersPerDrive : counter;
    if (kind == 0 || kind > sizeof OldCounterAt / sizeof OldCounterAt[0])
        return;
    for (size_t at = 0; at + OldEntrySize <= oldEntries.size(); at += OldEntrySize)
        if (everyDrive || sameDrive(&oldEntries[at], drive))
            oldEntries[at + OldCounterAt[kind - 1]] = 0;
}

} // namespace Sim
