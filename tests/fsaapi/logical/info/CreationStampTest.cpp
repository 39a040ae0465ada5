// A partition's creation stamp copied into both logical-drive records: the
// extended one and the older one, whose head is laid out alike and whose
// other bytes stay as they were.
#include "fsaapi/logical/info/CtMoveCreationInfo.h"
#include "fsaapi/partitions/FsaPartitionRecords.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

namespace {

Partition stampedPartition()
{
    Partition p{};
    FsaByteWriter w = p.writer();
    w.u8(PARTITION_CREATION_ATTR, 0x2A);
    w.u32(PARTITION_CREATOR_ID1, 0x11223344);
    w.u32(PARTITION_CREATOR_ID2, 0x55667788);
    // December 31, 23:59:58 of 2025 (125 years after 1900).
    w.u32(PARTITION_CREATION_TIME, 12u | (31u << 4) | (23u << 10) | (59u << 16) | (58u << 22));
    w.u8(PARTITION_CREATION_YEAR, 125);
    w.u8(PARTITION_CREATION_EXTRA, 3);
    return p;
}

TEST(CreationStampTest, TheOlderRecordGetsTheStampOfTheExtendedOne)
{
    const Partition p = stampedPartition();
    FSA_CONTAINER_INFO_EXTND extended{};
    CT_MoveCreationInfo2(&p, &extended);
    EXPECT_EQ(extended.creationBuildNumber, 0x2Au);
    EXPECT_EQ(extended.creationYear, 2025u);
    EXPECT_EQ(extended.creationSecond, 58u);

    FSA_CONTAINER_INFO older;
    std::memset(&older, 0xA5, sizeof older);
    CT_MoveCreationInfo(&p, &older);
    FSA_CONTAINER_INFO_EXTND seen;
    std::memset(&seen, 0xA5, sizeof seen);
    std::memcpy(&seen, older.head, sizeof older.head);
    EXPECT_EQ(seen.creationBuildNumber, 0x2Au);
    EXPECT_EQ(seen.creationSerialNumber0, 0x11223344u);
    EXPECT_EQ(seen.creationSerialNumber1, 0x55667788u);
    EXPECT_EQ(seen.creationMonth, 12u);
    EXPECT_EQ(seen.creationDay, 31u);
    EXPECT_EQ(seen.creationYear, 2025u);
    EXPECT_EQ(seen.creationHour, 23u);
    EXPECT_EQ(seen.creationMinute, 59u);
    EXPECT_EQ(seen.creationSecond, 58u);
    EXPECT_EQ(seen.creationMethod, 3u);
    // Everything else is left alone: the name and the record's tail.
    EXPECT_EQ(static_cast<unsigned char>(seen.name[0]), 0xA5);
    EXPECT_EQ(older.reserved, 0xA5A5A5A5u);
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(older.members)[0], 0xA5);
}

} // namespace
