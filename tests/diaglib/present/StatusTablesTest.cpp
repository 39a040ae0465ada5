// The status message tables: their sizes, and rows that can be told apart
// by their tests.
#include "diaglib/present/StatusTables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

namespace {

using namespace KVXSDL_PRIVATE;

TEST(StatusTables, EachTableHoldsItsRows)
{
    EXPECT_EQ(29u, kLogicalDriveStatusRows.count);
    EXPECT_EQ(35u, kPhysicalDriveStatusRows.count);
    EXPECT_EQ(17u, kArrayEnclosureStatusRows.count);
    EXPECT_EQ(18u, kControllerStateStatusRows.count);
    EXPECT_EQ(35u, kCacheStatusRows.count);
    EXPECT_EQ(27u, kControllerNoticeStatusRows.count);
    EXPECT_EQ(11u, kEncryptionStatusRows.count);
}

std::size_t rowsOf(const StatusTable& table, int group)
{
    std::size_t count = 0;
    for (const StatusRow& row : table)
        count += row.group == group ? 1 : 0;
    return count;
}

TEST(StatusTables, ControllerGroupsHoldTheirRows)
{
    EXPECT_EQ(32u, rowsOf(kCacheStatusRows, CacheGroup::State));
    EXPECT_EQ(1u, rowsOf(kCacheStatusRows, CacheGroup::NotConfigured));
    EXPECT_EQ(2u, rowsOf(kCacheStatusRows, CacheGroup::Disabled));
    EXPECT_EQ(11u, rowsOf(kControllerNoticeStatusRows, ControllerNoticeGroup::DisabledConfig));
    EXPECT_EQ(4u, rowsOf(kControllerNoticeStatusRows, ControllerNoticeGroup::WriteCacheMissing) +
                      rowsOf(kControllerNoticeStatusRows, ControllerNoticeGroup::CacheNotice));
}

TEST(StatusTables, NoTwoRowsOfAGroupTestTheSameAndEveryRowHasItsText)
{
    for (const StatusTable* table : {&kLogicalDriveStatusRows, &kPhysicalDriveStatusRows, &kArrayEnclosureStatusRows,
                                     &kControllerStateStatusRows, &kCacheStatusRows,
                                     &kControllerNoticeStatusRows, &kEncryptionStatusRows}) {
        std::set<std::tuple<int, std::string, int, std::string>> tests;
        for (const StatusRow& row : *table) {
            ASSERT_NE(nullptr, row.text);
            EXPECT_NE('\0', row.text[0]);
            EXPECT_EQ(row.match == StatusMatch::Is, row.value != nullptr) << row.text;
            if (row.match != StatusMatch::Otherwise) {
                EXPECT_NE(nullptr, row.attribute) << row.text;
            }
            const auto test = std::make_tuple(row.group, std::string(row.attribute ? row.attribute : ""),
                                              static_cast<int>(row.match), std::string(row.value ? row.value : ""));
            EXPECT_TRUE(tests.insert(test).second) << row.text;
        }
    }
}

} // namespace
