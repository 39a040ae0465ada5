/*
 * Checks what faos_TakeContainerSnapshot sends for its different kinds: snapshot kinds become one
 * CT_MAKE_SNAPSHOT request with a data record, split kinds become a mirror split request with two
 * parameters. The simulated adapter's answer is set beforehand, and the captured request or the
 * raised status is compared afterwards. Captured requests accumulate, so they are cleared between
 * calls that are judged separately.
 */
#include "fsaapi/ctrequests/logical/CtMirrorRequests.h"
#include "fsaapi/logical/snapshots/FaosContainerSnapshot.h"
#include "fsaapi/logical/snapshots/CtMakeSnapshot.h"
#include "tests/fsaapi/CtRequestFixture.h"
#include "simulator/aac/logical/AacPartitionTable.h"
#include "simulator/kernel/SimBytes.h"

#include <string>

namespace {

class SnapshotRequestTest : public CtRequestFixture {
protected:
    // The base class is constructed first, so its adapter already exists when the table attaches
    // to it.
    Sim::AacPartitionTable table{*adapter.adapter};
};

TEST_F(SnapshotRequestTest, TheSnapshotRecordCarriesTheCopyOnWriteWords)
{
    answer(CT_MAKE_SNAPSHOT, 232);
    trustCache();
    // The third word, 40, lands at offset 8 of the record and the first word, 1, at offset 12, so
    // the order is not that of the structure.
    const FA_COPY_ON_WRITE cow{1, 0, 40, 0};
    faos_TakeContainerSnapshot(context(), FA_SNAPSHOT_KIND5, &cow, 3, 7);
    const Sim::AacContainerRequest sentRequest = sentOnce(CT_MAKE_SNAPSHOT);
    // The reads below go through a raw pointer up to offset 24 + 4, so a shorter record has to end
    // the test here.
    ASSERT_GE(sentRequest.data.size(), 28u);
    const unsigned char* record = sentRequest.data.data();
    EXPECT_EQ(Sim::le32At(record, 0), 3u);
    EXPECT_EQ(Sim::le32At(record, 4), 7u);
    EXPECT_EQ(Sim::le32At(record, 8), 40u);
    EXPECT_EQ(Sim::le32At(record, 12), 1u);
    EXPECT_EQ(Sim::le32At(record, 16), 0u);
    EXPECT_NE(Sim::le32At(record, 20), 0u); // the default signature
    EXPECT_EQ(Sim::le32At(record, 24), 1u);
    EXPECT_TRUE(cacheDropped());

    adapter.adapter->clearRequests();
    // The direct call passes its last seven arguments into the record in order. An explicit
    // signature replaces the default one, and the final 0 appears at offset 24.
    CT_MakeSnapshot(context(), 3, 7, 40, 0, 0, 0x1234, 0);
    const Sim::AacContainerRequest plain = sentOnce(CT_MAKE_SNAPSHOT);
    EXPECT_EQ(Sim::le32At(plain.data.data(), 20), 0x1234u);
    EXPECT_EQ(Sim::le32At(plain.data.data(), 24), 0u);
}

TEST_F(SnapshotRequestTest, RefusalsAndUnknownKinds)
{
    // The trace is switched on before the run's first trace line.
    sim->addFile("/var/log/fsaapi.txt", "");
    struct Case {
        uint32_t ctStatus;
        FSA_STATUS raisedStatus;
    };
    // Adapter statuses are translated, not passed on: 3 is raised as 42, and 242 as 245.
    const Case cases[] = {{3, 42}, {242, 245}, {250, 190}, {327, 472}, {1, 183}};
    const FA_COPY_ON_WRITE cow{0, 0, 40, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ctStatus);
        answer(CT_MAKE_SNAPSHOT, c.ctStatus);
        EXPECT_EQ(raised([&] { faos_TakeContainerSnapshot(context(), FA_SNAPSHOT, &cow, 3, 7); }), c.raisedStatus);
    }
    adapter.adapter->clearRequests();
    EXPECT_EQ(raised([&] { faos_TakeContainerSnapshot(context(), 6, &cow, 3, 7); }), 31);
    EXPECT_NE(sim->readFile("/var/log/fsaapi.txt").find("[throw] faos_TakeContainerSnapshot :31"), std::string::npos)
        << "a thrown status is traced";
    // A snapshot needs the copy-on-write words, whereas the split kinds below accept null. Neither
    // this refusal nor the unknown kind reaches the adapter.
    EXPECT_EQ(raised([&] { faos_TakeContainerSnapshot(context(), FA_SNAPSHOT, nullptr, 3, 7); }), 7);
    EXPECT_EQ(sentCount(), 0u);
}

TEST_F(SnapshotRequestTest, SplitKindsSplitTheMirror)
{
    struct Case {
        int kind;
        uint32_t subcommand;
    };
    for (const Case& c : {Case{FA_SPLIT_PRIMARY, CT_SPLIT}, Case{FA_SPLIT_SECONDARY, CT_SPLIT2}}) {
        SCOPED_TRACE(c.kind);
        adapter.adapter->clearRequests();
        // A split goes through on answer 134, while the snapshot request above was answered with
        // 232.
        answer(c.subcommand, 134);
        faos_TakeContainerSnapshot(context(), c.kind, nullptr, 3, 9);
        const Sim::AacContainerRequest split = sentOnce(c.subcommand);
        EXPECT_EQ(split.parameters[0], 3u);
        EXPECT_EQ(split.parameters[1], 9u);
        EXPECT_TRUE(sent(CT_MAKE_SNAPSHOT).empty());
    }
}

} // namespace
