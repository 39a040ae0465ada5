// The state checks of a logical drive against a simulated adapter: the
// number limits, the record tests in their order, the jobs and the host's
// usage, the layout rules of drives on partitions, on other logical drives
// and of snapshot pairs, and what the throwing form makes of a failure.
#include "fsaapi/context/FsaGeneralInfo.h"
#include "fsaapi/checks/PckContainerChecks.h"
#include "fsaapi/context/FsaContext.h"
#include "tests/support/rigs/FsaTestAdapter.h"
#include "simulator/aac/logical/AacContainerInfo.h"
#include "simulator/aac/jobs/AacContainerJobList.h"
#include "simulator/aac/AacDiskNodes.h"
#include "simulator/aac/logical/AacPartitionTable.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Sim::AacPartitionRecord;
constexpr uint32_t Owner = 0xC0FFEE;

constexpr uint64_t bit(unsigned n) { return 1ull << n; }

// Partition record fields the checks read.
enum : size_t {
    LinkA = 54,
    Dead = 64,
    InMultilevel = 76,
    MirrorState = 100,
    MirrorSlave = 104,
};

struct Case {
    uint32_t number;
    uint64_t tests;
    FSA_STATUS status;
    int flag;
};

// Logical drives on two drives (slices 0 and 1):
//   1 volume; 2 mirror whose first half is the breaking slave of drive 2,
//   in a multilevel drive and linked above; 4 mirror with a dead half,
//   linked above;
//   5 stripe over the mirrors 2 and 4; 11 RAID 5; 10 pass-through;
//   12 a drive whose disk partition follows a lower logical drive;
//   13 over drive 14, which has no member partition; 17 a read-only,
//   hidden, locked volume; 6, 9, 15 and 16 snapshot kinds.
class ContainerStateCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        FSA_GENERAL_INFO2& info = adapter->m_generalInfo;
        info.adapterSerial[0] = Owner;
        info.fsaMaxContainerNumber = 31;
        info.fsaMaxAccessibleContainers = 24;
        info.thirdContainerCount = 28;
        info.maxLogicalDriveMembers = 8;
        for (uint32_t handle : {1u, 2u}) {
            Sim::AacPartitionSlice slice;
            slice.handle = handle;
            slice.sizeSectors = 10000;
            table->slices.push_back(slice);
        }
        drive(1, 1, {part(AacPartitionRecord::make(Owner, 0, 1, 1, 128, 100))});
        drive(2, 2, {part(AacPartitionRecord::make(Owner, 0, 2, 2, 228, 100)
                              .u32(MirrorState, 3).u32(MirrorSlave, 2).u32(InMultilevel, 1).u8(LinkA, 5)),
                     part(AacPartitionRecord::make(Owner, 1, 2, 2, 128, 100))});
        drive(4, 2, {part(AacPartitionRecord::make(Owner, 0, 4, 2, 328, 100).u8(LinkA, 6)),
                     part(AacPartitionRecord::make(Owner, 1, 4, 2, 228, 100).u32(Dead, 1))});
        drive(5, 3, {part(AacPartitionRecord::make(Owner, 2, 5, 3, 0, 100)),
                     part(AacPartitionRecord::make(Owner, 4, 5, 3, 0, 100))});
        drive(11, 4, {part(AacPartitionRecord::make(Owner, 0, 11, 4, 428, 100))});
        drive(10, 8, {part(AacPartitionRecord::make(Owner, 1, 10, 8, 0, 0))});
        drive(12, 1, {part(AacPartitionRecord::make(Owner, 1, 12, 1, 0, 100)),
                      part(AacPartitionRecord::make(Owner, 1, 12, 1, 328, 100))});
        drive(13, 1, {part(AacPartitionRecord::make(Owner, 14, 13, 1, 0, 100))});
        drive(14, 1, {0});
        drive(17, 1, {part(AacPartitionRecord::make(Owner, 1, 17, 1, 428, 100))}).flags =
            (1u << 28) | (1u << 7) | (1u << 31);
        snapshot(6, 5, {1, 2, 6});
        snapshot(9, 5, {1, 2, 0});
        snapshot(15, 5, {15, 15, 15});
        snapshot(16, 6, {1, 2, 16}).snapshotBytes[0] = 1;
    }
    uint32_t part(const AacPartitionRecord& record)
    {
        table->table.push_back(record);
        return static_cast<uint32_t>(table->table.size() - 1);
    }
    Sim::AacContainerExtras& drive(uint32_t number, uint32_t type, std::vector<uint32_t> members)
    {
        table->drives[number] = {type, std::move(members)};
        return containers->extras[number];
    }
    // A snapshot kind relating to the drives in words 540 and 544, the
    // first belonging to the drive in word 548.
    Sim::AacContainerExtras& snapshot(uint32_t number, uint32_t type, std::vector<uint32_t> related)
    {
        Sim::AacContainerExtras& extras = drive(number, type, {});
        for (size_t i = 0; i < related.size(); ++i)
            extras.related[i] = related[i];
        return extras;
    }
    FSA_STATUS check(uint32_t number, uint64_t tests)
    {
        flag = -1;
        try {
            return PCK_ContainerIsRet(adapter.context.get(), number, tests, &flag);
        } catch (FSA_STATUS status) {
            return -status;
        }
    }

    // The status and out flag of each case.
    void expectCases(const std::vector<Case>& cases)
    {
        for (const Case& c : cases) {
            EXPECT_EQ(check(c.number, c.tests), c.status) << "drive " << c.number << " tests " << std::hex << c.tests;
            EXPECT_EQ(flag, c.flag) << "drive " << c.number << " tests " << std::hex << c.tests;
        }
    }

    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel()};
    Sim::AacPartitionTable table{*adapter.adapter};
    Sim::AacContainerInfo containers{*adapter.adapter, table};
    Sim::AacContainerJobList jobs{*adapter.adapter};
    Sim::AacDiskDriver disks{*adapter.adapter};
    int flag = -1;
};

TEST_F(ContainerStateCheck, NumberAndRecordTests)
{
    expectCases({
                    {32, 0, 41, 1},
                    {31, 0, 11, 0},
                    {24, bit(10), 173, 0},
                    {23, bit(10), 11, 0},
                    {1, bit(8), 153, 1},
                    {2, bit(11), 1, 1},
                    {1, bit(4) | bit(5), 144, 1},
                    {17, bit(5), 1, 1},
                    {17, bit(4), 143, 1},
                    {16, bit(4), 143, 1},
                    {17, bit(28), 406, 1},
                    {17, bit(30), 42, 1},
                    {2, bit(7), 151, 1},
                    {1, bit(7) | bit(14), 1, 1},
                    {1, bit(15), 185, 1},
                    {6, bit(14), 186, 1},
                    {11, bit(20), 223, 1},
                    {10, bit(24), 356, 1},
                    // Order: the hidden test comes before the type tests,
                    // the lock test after them.
                    {17, bit(28) | bit(15), 406, 1},
                    {17, bit(30) | bit(15), 185, 1},
                });
    adapter->m_generalInfo.maxLogicalDriveMembers = 2;
    EXPECT_EQ(check(2, bit(11)), 175);
}

TEST_F(ContainerStateCheck, AccessibleCountFollowsTheThirdCountInItsModes)
{
    FSA_GENERAL_INFO2& info = adapter->m_generalInfo;
    info.fsaSupportedOptions3 = 1u << 28;
    for (uint32_t mode : {1u, 4u}) {
        info.controllerModeCode = mode;
        EXPECT_EQ(check(27, bit(10)), 11) << mode;
        EXPECT_EQ(check(28, bit(10)), 173) << mode;
    }
    info.controllerModeCode = 2;
    EXPECT_EQ(check(24, bit(10)), 173);
}

TEST_F(ContainerStateCheck, LayoutOfDrivesOnPartitionsAndOnLogicalDrives)
{
    expectCases({
                    {1, bit(1), 141, 1},
                    {5, bit(1), 1, 1},
                    {5, bit(2), 107, 1},
                    {1, bit(2), 1, 1},
                    {2, bit(27), 405, 1},
                    {4, bit(27), 1, 1},
                    {2, bit(3), 142, 1},
                    {4, bit(3), 1, 1},
                    {2, bit(9), 172, 1},
                    {4, bit(9), 1, 1},
                    {1, bit(12), 103, 1},
                    {2, bit(12), 1, 1},
                    {5, bit(12), 1, 1},
                    {1, bit(13), 180, 1},
                    {11, bit(13), 1, 1},
                    {2, bit(19), 212, 1},
                    {1, bit(19), 1, 1},
                    // A stripe over mirrors takes the first partition of its
                    // last lower mirror, drive 4: linked, not a slave.
                    {5, bit(9), 1, 1},
                    {5, bit(19), 212, 1},
                    {12, 0, 11, 1},
                    {13, 0, 128, 0},
                });
}

TEST_F(ContainerStateCheck, SnapshotPairsCheckTheirRelatedDrives)
{
    expectCases({
                    {6, bit(2), 107, 1},
                    // Drive 6 belongs to its first related drive (the volume),
                    // which is not a mirror.
                    {6, bit(12), 103, 1},
                    // Drive 9 takes them the other way round: the mirror first,
                    // then the volume without the mirror test.
                    {9, bit(12), 1, 1},
                    // A completed pair is not looked into.
                    {16, bit(12), 1, 1},
                    // A record that relates a drive to itself without end.
                    {15, 0, 88, 1},
                });
    // A missing related drive counts as passing.
    table->drives.erase(1);
    EXPECT_EQ(check(6, bit(12)), 1);
    EXPECT_EQ(check(9, bit(12)), 1);
}

TEST_F(ContainerStateCheck, JobsAndHostUsage)
{
    jobs.add(1, 7);
    jobs.add(2, 3);
    jobs.add(4, 0);
    Sim::AacPresentedDisk open;
    open.locked = 1;
    disks.present(1, open);
    expectCases({
                    {1, bit(6), 145, 1},
                    {1, bit(18), 1, 1},
                    {2, bit(18), 205, 1},
                    {11, bit(6) | bit(18), 1, 1},
                    // A job on a lower drive.
                    {5, bit(6), 145, 1},
                    {1, bit(17), 93, 1},
                    {1, bit(36), 547, 1},
                    {1, bit(29), 1, 1},
                    {11, bit(17) | bit(36), 1, 1},
                    // The usage tests come before the drive is looked up.
                    {20, bit(17), 11, 0},
                });
    EXPECT_EQ(check(1, bit(36) | bit(15)), 185) << "the open test comes after the type tests";
}

TEST_F(ContainerStateCheck, HostDiskLayerReportsNothingOnTheDrive)
{
    const uint64_t hostTests = bit(23) | bit(25) | bit(32) | bit(33) | bit(34) | bit(35);
    EXPECT_EQ(check(1, hostTests), 1);
    adapter->m_generalInfo.osType = 1;
    EXPECT_EQ(check(1, hostTests), 1) << "a partition list the host cannot give lists none";
}

TEST_F(ContainerStateCheck, ThrowModeDecidesWhatAFailureBecomes)
{
    FSAAPI_CONTEXT* context = adapter.context.get();
    EXPECT_EQ(PCK_ContainerIs(context, 1, bit(7), FSA_RETURN_ON_FAILURE), 0);
    EXPECT_EQ(PCK_ContainerIs(context, 40, 0, FSA_RETURN_ON_FAILURE), 1);
    EXPECT_EQ(PCK_ContainerIs(context, 25, bit(10), FSA_RETURN_ON_FAILURE), 0);
    EXPECT_EQ(PCK_ContainerIs(context, 20, 0, FSA_RETURN_ON_FAILURE), 0);
    EXPECT_EQ(PCK_ContainerIs(context, 2, bit(7), FSA_RETURN_ON_FAILURE), 1);
    EXPECT_EQ(FsaRaisedStatus([&] { PCK_ContainerIs(context, 2, bit(7), FSA_THROW_ON_FAILURE); }), 151);
    EXPECT_EQ(FsaRaisedStatus([&] { PCK_ContainerIs(context, 1, bit(7), FSA_THROW_ON_FAILURE); }), 1);
}

} // namespace
