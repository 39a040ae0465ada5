// The host disk-layer queries of a logical drive: on this host no
// fault-tolerant set or dynamic disk uses a drive and the host's partition
// list cannot be read; the calls still run the reading frame.
#include "fsaapi/handles/FsaHandleTable.h"
#include "fsaapi/windows/FsaNtContainerChecks.h"
#include "tests/support/rigs/FsaTestAdapter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace {

class HostDiskLayerQuery : public ::testing::Test {
protected:
    // Declared before the adapter, which is built on its kernel. Members are destroyed in reverse
    // order, so the kernel also outlives the adapter.
    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel()};
    const tag_FSA_CONTAINER drive{1, 0x1234, 0xC0FFEE};
};

TEST_F(HostDiskLayerQuery, AnswersNoneAndClearsTheAnswers)
{
    // Starts at 5 so that the 0 read back must have been written by the call; the four counters
    // below start at 5 for the same reason.
    int32_t ft = 5;
    EXPECT_EQ(FsaNTCheckFTDiskOnContainer(adapter.handle(), &drive, &ft), 1);
    EXPECT_EQ(ft, 0);

    int32_t count = 5, dynamic = 5, spans = 5, fileSystem = 5;
    EXPECT_EQ(FsaNTCheckDynamicDiskOnContainer(adapter.handle(), &drive, &count, &dynamic, &spans, &fileSystem), 1);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(dynamic, 0);
    EXPECT_EQ(spans, 0);
    EXPECT_EQ(fileSystem, 0);

    unsigned char list[64];
    // Unlike the counters above, the list is not cleared: with status 514 its first byte still
    // holds the 0xEE fill.
    std::fill(std::begin(list), std::end(list), 0xEE);
    EXPECT_EQ(FsaNTGetByContainer(adapter.handle(), &drive, sizeof list, reinterpret_cast<FSA_NT_PARTITION_INFO*>(list)),
              514);
    EXPECT_EQ(list[0], 0xEE);
}

TEST_F(HostDiskLayerQuery, MissingPointersAndTheFrameAreRefused)
{
    int32_t a = 0, b = 0, c = 0;
    EXPECT_EQ(FsaNTCheckFTDiskOnContainer(adapter.handle(), &drive, nullptr), 7);
    EXPECT_EQ(FsaNTCheckFTDiskOnContainer(adapter.handle(), nullptr, &a), 7);
    EXPECT_EQ(FsaNTCheckDynamicDiskOnContainer(adapter.handle(), &drive, &a, &b, &c, nullptr), 7);
    // The variable a serves as two outputs at once, since only the status is checked.
    EXPECT_EQ(FsaNTCheckDynamicDiskOnContainer(adapter.handle(), nullptr, &a, &b, &c, &a), 7);

    const FSA_HANDLE unknown = FsaHandleFromNumber(0x7777);
    EXPECT_EQ(FsaNTCheckFTDiskOnContainer(unknown, &drive, &a), 9);
    EXPECT_EQ(FsaNTCheckDynamicDiskOnContainer(unknown, &drive, &a, &b, &c, &a), 9);
    // A size of 0 with a null list still answers 9, the status of the unknown handle.
    EXPECT_EQ(FsaNTGetByContainer(unknown, &drive, 0, nullptr), 9);

    // Kept last because the changed access stays on the adapter: the handle that got as far as the
    // pointer checks above now answers 123, even with both pointers given.
    adapter->m_access = FSA_ACC_UNKNOWN;
    EXPECT_EQ(FsaNTCheckFTDiskOnContainer(adapter.handle(), &drive, &a), 123);
    EXPECT_EQ(FsaNTGetByContainer(adapter.handle(), &drive, 0, nullptr), 123);
}

} // namespace
