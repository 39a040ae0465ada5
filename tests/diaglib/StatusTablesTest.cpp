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
    // The counts are literals on purpose: adding or dropping a row must be matched here, even when
    // the row itself is well formed.
    EXPECT_EQ(29u, kLogicalDriveStatusRows.count);
    EXPECT_EQ(35u, kPhysicalDriveStatusRows.count);
    EXPECT_EQ(17u, kArrayEnclosureStatusRows.count);
    EXPECT_EQ(18u, kControllerStateStatusRows.count);
}

TEST(StatusTables, NoTwoRowsOfAGroupTestTheSameAndEveryRowHasItsText)
{
    for (const StatusTable* table : {&kLogicalDriveStatusRows, &kPhysicalDriveStatusRows, &kArrayEnclosureStatusRows,
                                     &kControllerStateStatusRows}) {
        // A fresh set for each table, so two tables may use the same group number and test.
        std::set<std::tuple<int, std::string, int, std::string>> tests;
        for (const StatusRow& row : *table) {
            // Fatal, because the next line dereferences the text.
            ASSERT_NE(nullptr, row.text);
            EXPECT_NE('\0', row.text[0]);
            // Holds both ways: an Is row needs a value, and other rows must have none.
            EXPECT_EQ(row.match == StatusMatch::Is, row.value != nullptr) << row.text;
            if (row.match != StatusMatch::Otherwise)
                EXPECT_NE(nullptr, row.attribute) << row.text;
            // Strings are compared by content, and a null counts as "".
            const auto test = std::make_tuple(row.group, std::string(row.attribute ? row.attribute : ""),
                                              static_cast<int>(row.match), std::string(row.value ? row.value : ""));
            EXPECT_TRUE(tests.insert(test).second) << row.text;
        }
    }
}

} // namespace
