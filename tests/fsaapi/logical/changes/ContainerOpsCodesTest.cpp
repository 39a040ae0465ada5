// The logical-drive operations other than deletion, end to end against the
// simulated adapter: their state requests, the argument block, the
// clearing requests' answers and the host-use query.
#include "fsaapi/ctrequests/logical/CtDriveRecordRequests.h"
#include "fsaapi/ctrequests/adapter/CtSoftwareSector.h"
#include "fsaapi/base/fib/FsaBytes.h"
#include "fsaapi/logical/changes/CtClearFileSystem.h"
#include "fsaapi/logical/changes/FsaContainerOps.h"
#include "tests/fsaapi/ContainerOpsWorld.h"
#include "simulator/aac/jobs/AacJobService.h"
#include "simulator/aac/logical/AacLogicalDriveCommands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t CtMirrorDelay = 25;
constexpr uint32_t CtMoveContainer = 21;
constexpr uint32_t CtZeroContainerSpace = 59;
constexpr uint32_t BroadcastEvent = 107;
constexpr uint32_t CtScrub = 61;
constexpr uint32_t CtScrubNoFix = 141;
constexpr size_t PhantomMemberCount = 56;

// Logical drive 2 is a simple drive on drive 1, presented to the host as a
// disk; logical drive 5 is left only as a partition on drive 2.
class ContainerOpsCodes : public ::testing::Test, protected ContainerOpsWorld {
protected:
    ContainerOpsCodes() : ContainerOpsWorld(2)
    {
        PlaceLogicalDrive(table, set, 2, 1, {0}, 128, 1000);
        table->table[set.add(Sim::AacPlacedPartition(1, 5, 1, 128, 1000))].u16(PhantomMemberCount, 1);
        drives->drives[2]; // the state requests find drive 2
        presentDisk(2);
    }
    FSA_STATUS run(uint32_t code, FSA_CONTAINER_OP_ARGS* args = nullptr, uint32_t n = 2)
    {
        const tag_FSA_CONTAINER drive{n, ContainerOpsUid(n), Serial};
        return FsaContainer(adapter.handle(), &drive, code, args);
    }
    static FSA_CONTAINER_OP_ARGS word(uint32_t value)
    {
        FSA_CONTAINER_OP_ARGS args{};
        FsaByteWriter(args.bytes, sizeof args.bytes).u32(0, value);
        return args;
    }
    size_t sent(uint32_t sub) const { return Sim::containerRequestsOf(*adapter.adapter, sub).size(); }
    // The event codes broadcast to the adapter's clients.
    std::vector<uint32_t> events() const
    {
        std::vector<uint32_t> codes;
        for (const auto& request : jobs.requests())
            if (request.code == BroadcastEvent)
                codes.push_back(FsaByteReader(request.payload.data(), request.payload.size()).u32(8));
        return codes;
    }

    std::shared_ptr<Sim::AacLogicalDriveModel> drives = Sim::AacLogicalDriveModel::install(*adapter.adapter);
    Sim::AacJobService jobs{*adapter.adapter};
};

TEST_F(ContainerOpsCodes, TaskDelayUpTo100IsSetAndAnnounced)
{
    FSA_CONTAINER_OP_ARGS most = word(100);
    ASSERT_EQ(run(FSA_CO_SET_DELAY, &most), FSA_STS_SUCCESS);
    EXPECT_EQ(drives->drives[2].mirrorDelay, 100u);
    EXPECT_EQ(events(), std::vector<uint32_t>{0x200000});

    FSA_CONTAINER_OP_ARGS tooMuch = word(101);
    EXPECT_EQ(run(FSA_CO_SET_DELAY, &tooMuch), 226);
    EXPECT_EQ(run(FSA_CO_SET_DELAY, nullptr), FSA_STS_BAD_PARAMETER) << "the delay is read from the block";
    EXPECT_EQ(sent(CtMirrorDelay), 1u);
    EXPECT_EQ(drives->drives[2].mirrorDelay, 100u);
}

TEST_F(ContainerOpsCodes, StateRequestsReachTheDrive)
{
    ASSERT_EQ(run(0), FSA_STS_SUCCESS);
    EXPECT_TRUE(drives->drives[2].locked);
    ASSERT_EQ(run(1), FSA_STS_SUCCESS);
    EXPECT_FALSE(drives->drives[2].locked);

    drives->drives[2].userFlags = 0x0F;
    FSA_CONTAINER_OP_ARGS set = word(0xFFFF0030);
    ASSERT_EQ(run(19, &set), FSA_STS_SUCCESS);
    EXPECT_EQ(drives->drives[2].userFlags, 0x3F) << "only the low 16 bits are flags";
    FSA_CONTAINER_OP_ARGS clear = word(0x11);
    ASSERT_EQ(run(20, &clear), FSA_STS_SUCCESS);
    EXPECT_EQ(drives->drives[2].userFlags, 0x2E);

    FSA_CONTAINER_OP_ARGS label{};
    std::memcpy(label.bytes, "data volume 1234", 16);
    ASSERT_EQ(run(FSA_CO_SET_LABEL, &label), FSA_STS_SUCCESS);
    EXPECT_EQ(std::memcmp(drives->drives[2].label.data(), "data volume 1234", 16), 0);
}

TEST_F(ContainerOpsCodes, RenumberingOntoAPhantomIsRefused)
{
    FSA_CONTAINER_OP_ARGS phantom = word(5);
    EXPECT_EQ(run(14, &phantom), 23);
    FSA_CONTAINER_OP_ARGS taken = word(2);
    EXPECT_EQ(run(14, &taken), 23);
    EXPECT_EQ(sent(CtMoveContainer), 0u);
    EXPECT_TRUE(driver.deleted().empty());
}

TEST_F(ContainerOpsCodes, SnapshotSlotsInUseBecomeAMask)
{
    adapter.adapter->setContainerHandler(Sim::AacVmContainerConfig, CT_GET_SS_MAP_INFO,
                                         [](const Sim::AacContainerRequest& request) {
        Sim::AacContainerAnswer answer;
        answer.ctStatus = request.parameters[0] == 2 ? 0 : 379;
        answer.data.assign(SNAPSHOT_MAP_SIZE, 0);
        for (size_t slot : {0u, 5u})
            answer.data[slot * 16 + 4] = 1;
        answer.data[7 * 16] = 1; // a slot whose word at byte 4 is 0 is free
        return answer;
    });
    FSA_CONTAINER_OP_ARGS args = word(2);
    std::memset(args.bytes + 16, 0xAA, 8);
    ASSERT_EQ(run(30, &args), FSA_STS_SUCCESS);
    EXPECT_EQ(FsaByteReader(args.bytes, sizeof args.bytes).u64(16), 0x21u);

    FSA_CONTAINER_OP_ARGS other = word(9);
    EXPECT_EQ(run(30, &other), FSA_STS_BAD_PARAMETER);
    EXPECT_EQ(FsaByteReader(other.bytes, sizeof other.bytes).u64(16), 0u) << "cleared before the read";
}

TEST_F(ContainerOpsCodes, CheckingAndScrubbingNeedARedundantDrive)
{
    PlaceLogicalDrive(table, set, 3, 2, {1}, 4000, 1000); // a mirror
    drives->drives[3].mirror = true;
    EXPECT_EQ(run(23, nullptr, 2), 180) << "a simple drive has nothing to check";
    EXPECT_EQ(sent(CtScrubNoFix), 0u);

    ASSERT_EQ(run(23, nullptr, 3), FSA_STS_SUCCESS);
    ASSERT_EQ(sent(CtScrubNoFix), 1u);
    EXPECT_EQ(Sim::containerRequestsOf(*adapter.adapter, CtScrubNoFix)[0].parameters[0], 3u);
    drives->drives[3].checking = false; // the check has finished
    ASSERT_EQ(run(21, nullptr, 3), FSA_STS_SUCCESS);
    EXPECT_EQ(sent(CtScrub), 1u);
}

TEST_F(ContainerOpsCodes, ClearingAnswersAndItsEvent)
{
    struct Case {
        bool whole;
        uint32_t ctStatus;
        FSA_STATUS expected;
    } const cases[] = {
        {false, 153, FSA_STS_SUCCESS}, {false, 154, 41}, {false, 7, 45},
        {true, 159, FSA_STS_SUCCESS},  {true, 161, 609}, {true, 7, 106},
    };
    for (const Case& c : cases) {
        (c.whole ? ops->clearWholeStatus : ops->clearStartStatus) = c.ctStatus;
        const FSA_STATUS status = DeadPartitionStatusOf([&] {
            if (c.whole)
                CT_Zero(context(), 2);
            else
                CT_ClearFileSystem(context(), 2, 1);
            return FSA_STS_SUCCESS;
        });
        EXPECT_EQ(status, c.expected) << c.whole << " " << c.ctStatus;
    }
    // Only what succeeded is announced.
    EXPECT_EQ(events(), (std::vector<uint32_t>{128, 128}));
    ops->clearStartStatus = 153;
    CT_ClearFileSystem(context(), 2, 0);
    EXPECT_EQ(events().size(), 2u) << "no event without notify";
}

TEST_F(ContainerOpsCodes, ZeroingTakesTheDiskFromTheHostAndGivesItBack)
{
    ASSERT_EQ(run(FSA_CO_ZERO_ALWAYS), FSA_STS_SUCCESS);
    ASSERT_EQ(ops->cleared.size(), 1u);
    EXPECT_EQ(ops->cleared[0], std::make_pair(2u, 0xFFFFFFFFu));
    EXPECT_EQ(driver.deleted(), std::vector<uint32_t>{2});

    ops->clearWholeStatus = 161;
    EXPECT_EQ(run(29), 609);
    EXPECT_EQ(driver.deleted().size(), 1u) << "a refused clear leaves the disk";
}

TEST_F(ContainerOpsCodes, UnbuiltOperationsSendNothing)
{
    adapter.adapter->clearRequests();
    for (uint32_t code : {16u, 17u, 27u, 28u})
        EXPECT_EQ(run(code), 66) << code;
    EXPECT_TRUE(jobs.requests().empty());
    EXPECT_EQ(sent(CtZeroContainerSpace), 0u);
}

TEST_F(ContainerOpsCodes, DroppingTheCandidateSpareMarkKeepsOrRebuildsTheSector)
{
    adapter->m_generalInfo.fsaSupportedOptions2 |= 1u << FSA_OPT2_SW_METADATA;
    const uint32_t tagged = 1, untagged = 2;
    std::vector<unsigned char> sector(FSAAPI_SW_METADATA_SIZE, 0x5A);
    std::memcpy(sector.data(), FSA_SW_METADATA_TAG, sizeof FSA_SW_METADATA_TAG);
    FsaByteWriter(sector.data(), sector.size()).u32(20, 1);
    table->swSectors[tagged] = sector;
    table->swSectors[untagged] = std::vector<unsigned char>(FSAAPI_SW_METADATA_SIZE, 0x5A);

    CT_ClrCandidateSpare(context(), tagged);
    std::vector<unsigned char> expected = sector;
    FsaByteWriter(expected.data(), expected.size()).u32(20, 0);
    EXPECT_EQ(table->swSectors[tagged], expected) << "only the mark changes";

    CT_ClrCandidateSpare(context(), untagged);
    const std::vector<unsigned char>& rebuilt = table->swSectors[untagged];
    ASSERT_EQ(rebuilt.size(), FSAAPI_SW_METADATA_SIZE);
    EXPECT_EQ(std::memcmp(rebuilt.data(), FSA_SW_METADATA_TAG, sizeof FSA_SW_METADATA_TAG), 0);
    const FsaByteReader fields(rebuilt.data(), rebuilt.size());
    EXPECT_EQ(fields.u32(12), 1u);
    EXPECT_EQ(fields.u32(16), 4u);
    EXPECT_EQ(fields.u32(20), 0u);
    EXPECT_EQ(fields.u8(100), 0u) << "the rest of a rebuilt sector is zero";
}

TEST_F(ContainerOpsCodes, HostUseOfADrive)
{
    const tag_FSA_CONTAINER drive{2, ContainerOpsUid(2), Serial};
    int usage = -1;
    ASSERT_EQ(FsaGetContainerUsage(adapter.handle(), &drive, &usage), FSA_STS_SUCCESS);
    EXPECT_EQ(usage, FSA_CU_UX_VALID);

    adapter->m_paused = 1;
    usage = -1;
    EXPECT_EQ(FsaGetContainerUsage(adapter.handle(), &drive, &usage), FSA_STS_CONTROLLER_PAUSED);
    EXPECT_EQ(usage, -1);
    adapter->m_paused = 0;

    adapter.adapter->failIoctl(Sim::AacQueryDisk, 5);
    EXPECT_NE(FsaGetContainerUsage(adapter.handle(), &drive, &usage), FSA_STS_SUCCESS);
    EXPECT_EQ(usage, FSA_CU_NOT_AVAILABLE);
}

} // namespace
