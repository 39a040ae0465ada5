// No two logical drives of a simulated firmware-API adapter lie on the same
// sectors of a drive: a partition table in which two live partitions share
// sectors is a state the adapter fails loudly on (its firmware refuses a
// creation that would make it: FirmwareRaid6SizeTest.cpp).
#include "simulator/aac/logical/AacPartitionTable.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A table holding one live partition of drive 0 on slice 3, sectors 128 to
// 1127, and a second partition as each case gives it.
TEST(FirmwareSectorsApart, TwoLivePartitionsOnTheSameSectorsAreAStateNoFirmwareReaches)
{
    const struct {
        const char* what;
        uint32_t slice;
        uint64_t start, count;
        bool live;
        bool shares;
    } cases[] = {
        {"the same sectors", 3, 128, 1000, true, true},
        {"its last sector", 3, 1127, 10, true, true},
        {"sectors inside it", 3, 500, 10, true, true},
        {"the sectors right after it", 3, 1128, 10, true, false},
        {"the sectors before it", 3, 64, 64, true, false},
        {"another slice", 4, 128, 1000, true, false},
        {"a partition no longer live", 3, 128, 1000, false, false},
        // A partition that starts at 0 lies on a logical drive (a leg),
        // which the slice field names.
        {"a leg's partition", 3, 0, 1000, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Sim::AacPartitionTableModel table;
        table.place(Sim::AacPartitionRecord::make(1, 3, 0, 3, 128, 1000));
        const uint32_t second = table.place(Sim::AacPartitionRecord::make(1, c.slice, 1, 3, c.start, c.count, c.live));
        if (c.shares)
            EXPECT_THROW(table.holdApart(), std::logic_error);
        else
            EXPECT_NO_THROW(table.holdApart());
        // Given back, the second partition leaves the table whole.
        table.giveBack(second);
        EXPECT_NO_THROW(table.holdApart());
    }
}

} // namespace
