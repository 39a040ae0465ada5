#include "fsaapi/ctrequests/logical/CtLogicalDriveState.h"
#include "fsaapi/logical/snapshots/CtMakeSnapshot.h"
#include "fsaapi/logical/snapshots/FsaSnapshot.h"
#include "fsaapi/logical/snapshots/FsaSnapshotCreate.h"
#include "tests/fsaapi/SnapshotFixture.h"
#include "simulator/kernel/SimBytes.h"

namespace {

using SnapshotCreateTest = SnapshotFixture;

TEST_F(SnapshotCreateTest, TheSnapshotDriveIsMovedToAHiddenNumberForTheRequest)
{
    struct Case {
        uint32_t operation;
        uint32_t cowWord0;
        uint32_t kind5;
    };
    const Case cases[] = {{FSA_SO_CREATE, 0, 0}, {FSA_SO_CREATE_PAUSED_FLAGGED, 1, 0}, {FSA_SO_CREATE_KIND5, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        adapter.adapter->clearRequests();
        drives->drives.erase(15);
        drives->drives[2] = {1, 1000, {}};
        EXPECT_EQ(FsaSnapshotCreate(context(), c.operation, at(1), at(2), nullptr), FSA_STS_SUCCESS);
        const auto move = sentOnce(CT_MOVE_CONTAINER);
        EXPECT_EQ(move.parameters[0], 2u);
        EXPECT_EQ(move.parameters[1], 15u);
        const auto made = sentOnce(CT_MAKE_SNAPSHOT);
        ASSERT_GE(made.data.size(), 28u);
        EXPECT_EQ(Sim::le32At(made.data.data(), 0), 1u);
        EXPECT_EQ(Sim::le32At(made.data.data(), 4), 2u);
        EXPECT_EQ(Sim::le32At(made.data.data(), 8), 15u);
        EXPECT_EQ(Sim::le32At(made.data.data(), 12), c.cowWord0);
        EXPECT_EQ(Sim::le32At(made.data.data(), 24), c.kind5);
    }
}

TEST_F(SnapshotCreateTest, ThePairIsNamedFromTheSourcesRecord)
{
    adapter.setLargeFibs(true);
    drives->drives[1].related[0] = 15; // the backing drive, not a drive of the pair
    drives->drives[1].related[2] = 1;
    drives->drives[1].related[3] = 2;
    tag_FSA_CONTAINER pair[2] = {};
    EXPECT_EQ(FsaSnapshotCreate(context(), FSA_SO_CREATE, at(1), at(2), pair), FSA_STS_SUCCESS);
    EXPECT_EQ(pair[0].containerNumber, 1u);
    EXPECT_EQ(pair[1].containerNumber, 2u);
    EXPECT_EQ(pair[1].adapterSerial, Serial);
}

TEST_F(SnapshotCreateTest, BadRequestsChangeNothing)
{
    struct Case {
        const char* what;
        tag_FSA_CONTAINER source, snapshot;
        bool supported;
        bool hiddenTaken;
        FSA_STATUS expected;
    };
    const Case cases[] = {
        {"no snapshot support", at(1), at(2), false, false, 472},
        {"two adapters", at(1), at(2, Serial + 1), true, false, 509},
        {"no hidden number free", at(1), at(2), true, true, 388},
        {"no such snapshot drive", at(1), at(6), true, false, FSA_STS_CONTAINER_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FSA_GENERAL_INFO2& info = context()->m_generalInfo;
        info.fsaSupportedOptions = c.supported ? 1u : 0u;
        for (uint32_t hidden = 8; hidden <= 15; ++hidden) {
            if (c.hiddenTaken)
                drives->drives[hidden] = {1, 10, {}};
            else
                drives->drives.erase(hidden);
        }
        adapter.adapter->clearRequests();
        EXPECT_EQ(raised([&] {
                      const FSA_STATUS status = FsaSnapshotCreate(context(), FSA_SO_CREATE, c.source, c.snapshot, nullptr);
                      if (status != FSA_STS_SUCCESS)
                          throw status;
                  }),
                  c.expected);
        EXPECT_TRUE(sent(CT_MOVE_CONTAINER).empty());
        EXPECT_TRUE(sent(CT_MAKE_SNAPSHOT).empty());
    }
}

TEST_F(SnapshotCreateTest, ARefusedSnapshotMovesTheDriveBack)
{
    answer(CT_MAKE_SNAPSHOT, 327);
    EXPECT_EQ(FsaSnapshotCreate(context(), FSA_SO_CREATE, at(1), at(2), nullptr), 472);
    const auto moves = sent(CT_MOVE_CONTAINER);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[1].parameters[0], 15u);
    EXPECT_EQ(moves[1].parameters[1], 2u);
    EXPECT_EQ(drives->drives.count(2), 1u);
    EXPECT_EQ(drives->drives.count(15), 0u);
}

} // namespace
