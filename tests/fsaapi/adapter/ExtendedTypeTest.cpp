/*
 * Checks how GetExtendedType turns a logical drive's type code into an extended type, using a
 * simulated adapter. The drive under test is passed in as a finished record, while drives it links
 * to or lies on are looked up through two container handlers that answer from the fixture's maps.
 * A second test replaces the partition handlers and checks how a partition read is completed from
 * an older, shorter answer.
 */
#include "fsaapi/adapter/FsaExtendedType.h"
#include "fsaapi/ctrequests/logical/CtContainerRecord.h"
#include "fsaapi/partitions/CtPartitionRead.h"
#include "tests/support/rigs/FsaTestAdapter.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Logical drives by number (type code, members or snapshot link) over
// partitions by table entry (lower drive, start sector).
class ExtendedTypeTest : public ::testing::Test {
protected:
    struct Drive {
        uint32_t type;
        std::vector<uint32_t> members; // partition-table entries
        uint32_t link = 0;             // the related drive of a snapshot kind
    };
    struct Part {
        uint32_t lowerDrive;
        uint64_t start;
    };

    void SetUp() override
    {
        adapter->m_generalInfo.fsaSupportedOptions3 = 1u << FSA_OPT3_64BIT_SLICES;
        adapter.setLargeFibs(true); // the whole description in one answer
        adapter.adapter->setContainerHandler(2, CT_GET_CONTAINER_INFO, [this](const Sim::AacContainerRequest& request) {
            Sim::AacContainerAnswer answer;
            auto found = drives.find(request.parameters[0]);
            if (found == drives.end()) {
                answer.data.assign(CT_CONTAINER_RECORD_SIZE, 0);
                answer.ctStatus = 3; // no members: no such drive
                return answer;
            }
            // The type code travels in the status word, so the 3 given for a missing drive is also
            // the code of a stripe. Only the all-zero record sets the two apart.
            answer.ctStatus = found->second.type;
            answer.data = record(found->second).second;
            return answer;
        });
        adapter.adapter->setContainerHandler(2, CT_GET_PARTITION_INFO_500, [this](const Sim::AacContainerRequest& request) {
            Sim::AacContainerAnswer answer;
            answer.ctStatus = 68;
            answer.data.assign(FSA_PARTITION_RECORD_SIZE, 0);
            // A row may name only entries listed in parts, as at() throws for others. Entry 23
            // exists but points to drive 9, which drives lacks; that is how a row gets an
            // unreadable member.
            const Part& part = parts.at(request.parameters[0]);
            Sim::Aac::Bytes(answer.data).u32(PARTITION_SLICE, part.lowerDrive);
            Sim::Aac::Bytes(answer.data).u64(PARTITION_START_SECTOR, part.start);
            return answer;
        });
    }
    // Gives the same record in two forms: a cttype for the direct call and raw bytes for the
    // handler's answer. The member count is at 0 and the entries follow from 20, so members 20 and
    // 21 put 2 at 0, 20 at 20 and 21 at 24.
    static std::pair<cttype, std::vector<unsigned char>> record(const Drive& drive)
    {
        std::vector<unsigned char> bytes(CT_CONTAINER_RECORD_SIZE, 0);
        Sim::Aac::Bytes out(bytes);
        out.u32(0, static_cast<uint32_t>(drive.members.size()));
        for (size_t i = 0; i < drive.members.size(); ++i)
            out.u32(20 + 4 * i, drive.members[i]);
        out.u32(540, drive.link);
        out.u32(544, drive.link);
        cttype r;
        std::copy(bytes.begin(), bytes.end(), r.bytes);
        return {r, bytes};
    }
    uint32_t extended(const Drive& drive)
    {
        const cttype r = record(drive).first;
        return GetExtendedType(adapter.context.get(), 0, drive.type, &r);
    }

    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel()};
    std::map<uint32_t, Drive> drives{
        {1, {2, {10}}}, {2, {2, {11}}}, {3, {4, {12}}}, {4, {2, {13}}},
        {7, {5, {}, 7}}, // a snapshot that names itself
    };
    // Entry 24 names drive 1 but starts at sector 5000, and the row using it expects the plain
    // volume type 3. A lower drive number alone therefore does not make a member a logical drive.
    std::map<uint32_t, Part> parts{
        {10, {0, 100}}, {11, {0, 200}}, {12, {0, 300}}, {13, {0, 400}},
        {20, {1, 0}},   {21, {2, 0}},   {22, {3, 0}},   {23, {9, 0}}, {24, {1, 5000}},
    };
};

TEST_F(ExtendedTypeTest, TypesByCodeLinksAndLowerDrives)
{
    struct Row {
        const char* what;
        Drive drive;
        uint32_t expected;
    };
    // In the unreadable-member row, entry 20 leads to a mirror, 23 to nothing and 22 to a RAID 5.
    // Reading on past 23 would find mixed drives and give 22, so the expected 15 shows that the
    // walk ended there.
    const Row rows[] = {
        {"mirror", {2, {10}}, 1},
        {"RAID 6", {18, {10}}, 45},
        {"unknown code", {30, {}}, 22},
        {"snapshot of a mirror", {5, {}, 1}, 1},
        {"snapshot of a missing drive", {6, {}, 99}, 6},
        {"snapshot loop", {5, {}, 7}, 22},
        {"volume over mirrors", {1, {20, 21}}, 15},
        {"volume over mixed drives", {1, {20, 22}}, 22},
        {"volume stops at an unreadable member", {1, {20, 23, 22}}, 15},
        {"volume on a disk", {1, {24, 21}}, 3},
        {"stripe over RAID 5", {3, {22}}, 26},
        {"stripe on a disk", {3, {10}}, 2},
    };
    for (const Row& row : rows) {
        adapter.adapter->clearRequests();
        EXPECT_EQ(extended(row.drive), row.expected) << row.what;
    }
    // The loop was followed a bounded number of times.
    adapter.adapter->clearRequests();
    extended({5, {}, 7});
    EXPECT_EQ(adapter.adapter->containerRequests().size(), FSA_EXTENDED_TYPE_MAX_LINKS);
}

TEST_F(ExtendedTypeTest, OlderPartitionAnswersAreCompletedFromTheirShortForms)
{
    adapter->m_generalInfo.fsaSupportedOptions3 = 0;
    adapter.adapter->setContainerHandler(2, CT_GET_PARTITION_INFO_500, [](const Sim::AacContainerRequest&) {
        Sim::AacContainerAnswer answer;
        answer.vmStatus = 22; // not understood
        return answer;
    });
    adapter.adapter->setContainerHandler(2, CT_GET_PARTITION_INFO_2, [](const Sim::AacContainerRequest& request) {
        Sim::AacContainerAnswer answer;
        answer.ctStatus = 68;
        // The 0xAA filling tells copied bytes from cleared ones: byte 195 is the last one
        // answered, and byte 196 must read 0.
        answer.data.assign(196, 0xAA);
        Sim::Aac::Bytes(answer.data).u32(PARTITION_START_SECTOR32, 0x1234);
        EXPECT_EQ(request.data.size() >= 196, true);
        return answer;
    });
    Partition partition;
    CT_GetPartitionInMemory(adapter.context.get(), 5, &partition);
    EXPECT_EQ(partition.reader().u8(195), 0xAA);
    EXPECT_EQ(partition.reader().u8(196), 0);
    EXPECT_EQ(partition.reader().u64(PARTITION_START_SECTOR), 0x1234u);
}

} // namespace
