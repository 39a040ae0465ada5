// The public snapshot call end to end against the simulated adapter: its
// frame and refusals, creating a pair (the old number's disk leaves the
// host), and taking a pair apart again from either of its drives.
#include "fsaapi/ctrequests/logical/CtLogicalDriveState.h"
#include "fsaapi/context/FauxCommContext.h"
#include "fsaapi/logical/snapshots/FsaSnapshot.h"
#include "fsaapi/logical/changes/FsaContainerOps.h"
#include "tests/fsaapi/SnapshotFixture.h"

namespace {

constexpr uint32_t CtRemoveSnapshot = 105;
constexpr uint32_t CtZeroContainerSpace = 59;
constexpr uint32_t CtDestroyContainer = 17;
constexpr uint32_t Backing = 15;
constexpr uint32_t Hidden = 14;

class SnapshotCallTest : public SnapshotFixture {
protected:
    void SetUp() override
    {
        SnapshotFixture::SetUp();
        FSA_GENERAL_INFO2& info = context()->m_generalInfo;
        info.minStripeSize = 16384;
        info.maxStripeSize = 1u << 20;
        context()->m_osComm->scsiHostNumber = 2;
        Sim::AacPresentedDisk disk;
        disk.instance = 2;
        disk.target = 2;
        driver.present(2, disk);
    }
    // Drive 1 the source, 2 its snapshot, backed by hidden drive 15.
    void makePair()
    {
        adapter.setLargeFibs(true);
        drives->drives[1] = {5, 1000, {}, {Backing, Hidden, 1, 2}};
        drives->drives[2] = {6, 1000, {}, {Backing, Hidden, 1, 2}};
        drives->drives[Backing] = {1, 1000, {}};
        drives->drives[Hidden] = {1, 10, {}};
    }
    FSA_STATUS call(uint32_t operation, uint32_t drive, void* out = nullptr, uint32_t chunk = 0)
    {
        const tag_FSA_CONTAINER first = at(drive), second = at(2);
        return FsaSnapshot(adapter.handle(), operation, &first, &second, out, chunk);
    }
};

TEST_F(SnapshotCallTest, TheFrameRefusesBeforeAnythingIsSent)
{
    struct Case {
        const char* what;
        FSA_ACCESS access;
        bool paused;
        uint32_t operation;
        FSA_STATUS expected;
    } const cases[] = {
        {"read-only open", FSA_ACC_READ_ONLY, false, FSA_SO_STATISTICS, 123},
        {"read-only open while paused", FSA_ACC_READ_ONLY, true, FSA_SO_CREATE, 123},
        {"paused", FSA_ACC_READ_WRITE, true, FSA_SO_STATISTICS, 129},
        {"operation 9", FSA_ACC_READ_WRITE, false, 9, 92},
        {"create on a busy-only open", FSA_ACC_LL_READ_ONLY, false, FSA_SO_CREATE, 122},
        {"remove on a busy-only open", FSA_ACC_LL_READ_ONLY, false, FSA_SO_REMOVE, 122},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        context()->m_access = c.access;
        context()->m_paused = c.paused ? 1 : 0;
        adapter.adapter->clearRequests();
        EXPECT_EQ(call(c.operation, 1), c.expected);
        EXPECT_EQ(sentCount(), 0u);
    }
}

TEST_F(SnapshotCallTest, ReadingOperationsRunOnABusyOnlyOpen)
{
    context()->m_access = FSA_ACC_LL_READ_ONLY;
    FSA_SNAPSHOT_SIZE size{};
    EXPECT_EQ(call(FSA_SO_SIZE_ESTIMATE, 1, &size, 65536), FSA_STS_SUCCESS);
    EXPECT_EQ(size.minimumBytes, 0xA00000u);
    EXPECT_EQ(call(FSA_SO_SIZE_ESTIMATE, 1, &size, 0), 26) << "a chunk of 0";
}

TEST_F(SnapshotCallTest, CreatingAPairTakesTheOldNumbersDiskFromTheHost)
{
    adapter.setLargeFibs(true);
    drives->drives[1].related[2] = 1;
    drives->drives[1].related[3] = 2;
    tag_FSA_CONTAINER pair[2] = {};
    ASSERT_EQ(call(FSA_SO_CREATE, 1, pair), FSA_STS_SUCCESS);
    EXPECT_EQ(pair[0].containerNumber, 1u);
    EXPECT_EQ(pair[1].containerNumber, 2u);
    EXPECT_EQ(driver.deleted(), std::vector<uint32_t>{2});
}

TEST_F(SnapshotCallTest, AFailedCreateLeavesTheDiskWithTheHost)
{
    answer(CT_MAKE_SNAPSHOT, 327);
    EXPECT_EQ(call(FSA_SO_CREATE, 1), 472);
    EXPECT_TRUE(driver.deleted().empty());
    EXPECT_EQ(drives->drives.count(2), 1u);
}

TEST_F(SnapshotCallTest, RemovingFromEitherDriveReturnsTheBackingDriveToTheSnapshotsNumber)
{
    answer(CtZeroContainerSpace, 153);
    for (uint32_t given : {1u, 2u}) {
        SCOPED_TRACE(given);
        makePair();
        drives->removedSnapshots.clear();
        adapter.adapter->clearRequests();
        ASSERT_EQ(call(FSA_SO_REMOVE, given), FSA_STS_SUCCESS);
        EXPECT_EQ(drives->removedSnapshots, std::vector<uint32_t>{2});
        const auto moves = sent(CT_MOVE_CONTAINER);
        ASSERT_EQ(moves.size(), 1u);
        EXPECT_EQ(moves[0].parameters[0], Backing);
        EXPECT_EQ(moves[0].parameters[1], 2u);
        EXPECT_EQ(drives->drives.count(Backing), 0u);
        EXPECT_EQ(drives->drives.at(1).type, 1u) << "the source is an ordinary drive again";
        EXPECT_EQ(drives->drives.at(2).type, 1u);
        // Only the drive back at the snapshot's number has its start
        // cleared, and only when the pair was named by its source; the
        // source keeps its data.
        const auto clears = sent(CtZeroContainerSpace);
        ASSERT_EQ(clears.size(), given == 1 ? 1u : 0u);
        if (!clears.empty()) {
            EXPECT_EQ(clears[0].parameters[0], 2u);
        }
    }
}

TEST_F(SnapshotCallTest, RemovalRefusalsChangeNothing)
{
    struct Case {
        const char* what;
        uint32_t operation;
        uint32_t drive;
        bool jobRunning;
        FSA_STATUS expected;
    } const cases[] = {
        {"not a snapshot drive", FSA_SO_REMOVE, 3, false, 185},
        {"a job runs on it", FSA_SO_REMOVE, 2, true, 145},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makePair();
        drives->drives[3] = {1, 1000, {}};
        if (c.jobRunning)
            jobs.add({7, 104, 2});
        adapter.adapter->clearRequests();
        EXPECT_EQ(call(c.operation, c.drive), c.expected);
        EXPECT_TRUE(sent(CtRemoveSnapshot).empty());
        EXPECT_TRUE(sent(CT_MOVE_CONTAINER).empty());
    }
}

TEST_F(SnapshotCallTest, ARefusedRemovalKeepsThePairAndTheDisk)
{
    makePair();
    answer(CtRemoveSnapshot, 3);
    EXPECT_EQ(call(FSA_SO_REMOVE, 2), 42);
    EXPECT_TRUE(sent(CT_MOVE_CONTAINER).empty());
    EXPECT_TRUE(driver.deleted().empty());
}

TEST_F(SnapshotCallTest, AHalfGonePairHasItsHiddenLeftoversCleared)
{
    makePair();
    drives->removalDropsBacking = true;
    ASSERT_EQ(call(FSA_SO_REMOVE_ALWAYS, 2), FSA_STS_SUCCESS);
    EXPECT_EQ(drives->removedSnapshots, std::vector<uint32_t>{2});
    EXPECT_TRUE(sent(CT_MOVE_CONTAINER).empty());
    EXPECT_EQ(sent(34).size(), 1u) << "the configuration is re-read";
}

} // namespace

namespace {

TEST_F(SnapshotCallTest, DeletingASnapshotDriveTakesThePairApartFirst)
{
    makePair();
    answer(CtZeroContainerSpace, 153);
    answer(CtDestroyContainer, 59);
    const tag_FSA_CONTAINER snapshot = at(2);
    ASSERT_EQ(FsaContainer(adapter.handle(), &snapshot, 12, nullptr), FSA_STS_SUCCESS);
    // The pair goes first, then the drive back at the snapshot's number.
    EXPECT_EQ(drives->removedSnapshots, std::vector<uint32_t>{2});
    const auto moves = sent(CT_MOVE_CONTAINER);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].parameters[0], Backing);
    const auto destroyed = sent(CtDestroyContainer);
    ASSERT_EQ(destroyed.size(), 1u);
    EXPECT_EQ(drives->drives.at(1).type, 1u) << "the source stays, an ordinary drive";
}

} // namespace
