// The drive logs of a simulated firmware-API adapter (container command
// VM_DrvErrTblLog): the drive error table in its old form (count 2,
// entries 3) and its new form (size 14, table 12), and the dead-drive log
// (count 6, header 7, entries 8), and their clears (the error table, whole
// or one counter of one drive or of all, 1; the dead-drive log, 5), which
// empty what the later reads answer. Answers larger than one page are
// paged.
#pragma once

#include "simulator/aac/AacAdapter.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Sim {

class AacDriveLogs {
public:
    static constexpr uint32_t VmDriveLogs = 21;

    explicit AacDriveLogs(AacAdapter& adapter);
    // The logs made and answered on `adapter`, whose handlers keep them.
    static std::shared_ptr<AacDriveLogs> install(AacAdapter& adapter);

    // Old form: 12-byte entries.
    std::vector<unsigned char> oldEntries;
    uint32_t announcedOldCount = 0; // the count request's answer; 0: the entries held
    // New form: the whole table (12-byte header, then entries); empty: the
    // size request fails.
    std::vector<unsigned char> table;
    uint32_t announcedTableSize = 0; // 0: the table's size
    // Dead-drive log: the 32-byte header (format at 16) and the entries.
    std::vector<unsigned char> deadHeader = std::vector<unsigned char>(32, 0);
    std::vector<unsigned char> deadEntries;
    uint32_t deadCount = 0; // the count request's answer (format 0)

private:
    AacContainerAnswer answer(const AacContainerRequest& request);
    void clearErrors(uint32_t drive, uint32_t counter);
};

} // namespace Sim
