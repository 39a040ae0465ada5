/*
 * Checks the automatic failover option and the failing of partitions on a drive. The option tests
 * write a value through the public call, look for it in the simulated logical drive model and read
 * it back. The partition tests place two partitions, name one by its byte position or name the
 * whole drive, and count the CtSetDead requests that reach the adapter.
 */
#include "fsaapi/checks/PckDeviceChecks.h"
#include "fsaapi/spares/FsaFailoverOption.h"
#include "tests/fsaapi/CtRequestFixture.h"
#include "tests/fsaapi/DeadPartitionWorld.h"
#include "simulator/aac/logical/AacLogicalDriveCommands.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t CtSetFailoverOption = 168;
constexpr uint32_t CtGetFailoverOption = 169;
constexpr uint32_t CtSetDead = 72;

class HotSpareAutomaticFailover : public CtRequestFixture {
protected:
    void SetUp() override { drives = Sim::AacLogicalDriveModel::install(*adapter.adapter); }
    std::shared_ptr<Sim::AacLogicalDriveModel> drives;
};

TEST_F(HotSpareAutomaticFailover, TheOptionIsSetAsGivenAndReadBack)
{
    // Starts at 77 so that the 5 expected below must come from the read. Using 5 also shows that
    // the value is passed on unchanged and not reduced to 0 or 1.
    uint32_t enabled = 77;
    EXPECT_EQ(FsaSetAutomaticFailover(adapter.handle(), 5), FSA_STS_SUCCESS);
    EXPECT_EQ(drives->autoFailover, 5u);
    EXPECT_EQ(FsaGetAutomaticFailover(adapter.handle(), &enabled), FSA_STS_SUCCESS);
    EXPECT_EQ(enabled, 5u);
    EXPECT_EQ(FsaGetAutomaticFailover(adapter.handle(), nullptr), FSA_STS_BAD_PARAMETER);

    // From here the adapter answers both commands with status 1, and each call turns that into a
    // status of its own, 469 for the set and 470 for the get.
    answer(CtSetFailoverOption, 1);
    answer(CtGetFailoverOption, 1);
    EXPECT_EQ(FsaSetAutomaticFailover(adapter.handle(), 0), 469);
    EXPECT_EQ(FsaGetAutomaticFailover(adapter.handle(), &enabled), 470);

    FsaTestAdapter readOnly{sim.kernel(), FSA_ACC_READ_ONLY};
    EXPECT_EQ(FsaSetAutomaticFailover(readOnly.handle(), 1), FSA_STS_NEEDS_READ_WRITE);
    // No request at all was sent, so the access check comes before the adapter is asked.
    EXPECT_TRUE(readOnly.adapter->containerRequests().empty());
}

// Two drives, handles 1 and 2 (targets 1 and 2 of bus 0).
class HotSpareFailPartition : public ::testing::Test, protected DeadPartitionWorld {
protected:
    HotSpareFailPartition() : DeadPartitionWorld(2)
    {
        // The first partition covers 1000 blocks from block 2048, and the second follows directly
        // at 3048.
        adapter->m_busMode[0] = FSA_CHANNEL_MODE_SCSI;
        set.add(Sim::AacPlacedPartition(0, 1, 2, 2048, 1000).numbered(2));
        set.add(Sim::AacPlacedPartition(0, 2, 2, 3048, 1000).numbered(3));
    }
    // Takes bytes, while the simulated partitions are placed in 512-byte blocks: 1 MiB is block
    // 2048 and 1000 * 512 is 1000 blocks. The bus stays 0 unless the caller changes it.
    static FSA_PARTITION place(uint32_t target, uint64_t startBytes, uint64_t sizeBytes)
    {
        FSA_PARTITION partition{};
        partition.device.target = target;
        partition.device.adapterSerial = Serial;
        partition.memberStart = startBytes;
        partition.memberSize = sizeBytes;
        return partition;
    }
    std::vector<Sim::AacContainerRequest> failed()
    {
        return Sim::containerRequestsOf(*adapter.adapter, CtSetDead);
    }
};

TEST_F(HotSpareFailPartition, OnePartitionByItsPlaceOrTheWholeDrive)
{
    // 1 MiB into the drive: block 2048, the first partition only.
    const FSA_PARTITION one = place(1, 1u << 20, 1000 * 512);
    EXPECT_EQ(FsaFailPartition(adapter.handle(), 1, &one), FSA_STS_SUCCESS);
    ASSERT_EQ(failed().size(), 1u);
    EXPECT_EQ(failed()[0].parameters[1], 2u);

    adapter.adapter->clearRequests();
    // A start and size of zero stand for the whole drive, so both partitions are failed, each with
    // its own request.
    const FSA_PARTITION whole = place(1, 0, 0);
    EXPECT_EQ(FsaFailPartition(adapter.handle(), 1, &whole), FSA_STS_SUCCESS);
    EXPECT_EQ(failed().size(), 2u);
}

TEST_F(HotSpareFailPartition, BadRequestsFailNothing)
{
    struct Case {
        const char* what;
        FSA_PARTITION partition;
        FSA_STATUS expected;
    };
    // The large values are picked to look valid if cut to 32 bits. A start of 2^41 + 2^20 bytes is
    // block 2^32 + 2048, which would become 2048, the first partition. A length of 2^42 bytes is
    // 2^33 blocks, which would become 0.
    const Case cases[] = {
        {"a drive the adapter cannot name", [] {
             FSA_PARTITION p = place(1, 1u << 20, 1000 * 512);
             p.device.bus = 4;
             return p;
         }(), 12},
        {"no partition there", place(2, 1u << 20, 1000 * 512), 14},
        // Block numbers beyond 32 bits would name another partition.
        {"a start beyond 2 TiB", place(1, (1ull << 41) + (1u << 20), 1000 * 512), FSA_STS_BAD_PARAMETER},
        {"a length beyond 2 TiB", place(1, 1u << 20, 1ull << 42), FSA_STS_BAD_PARAMETER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared in each round, so the check for no requests speaks for this case alone.
        adapter.adapter->clearRequests();
        EXPECT_EQ(FsaFailPartition(adapter.handle(), 1, &c.partition), c.expected);
        EXPECT_TRUE(failed().empty());
    }
    EXPECT_EQ(FsaFailPartition(adapter.handle(), 1, nullptr), FSA_STS_BAD_PARAMETER);
}

} // namespace
