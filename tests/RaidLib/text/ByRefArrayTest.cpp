#include "RaidLib/text/ByRefArray.h"

#include <gtest/gtest.h>

#include <vector>

namespace RaidLibTest {
namespace {

struct Record176 {
    char bytes[176];
};

struct Pair {
    int a, b;
};

std::vector<int> firsts(const ByRefArray_TC<Pair>& array)
{
    std::vector<int> out;
    for (uint64_t i = 0; i < array.count; ++i)
        out.push_back(array.storage[i].a);
    return out;
}

TEST(ByRefArray, GrowthStepsAreWholeElements)
{
    ByRefArray_TC<Record176> array(0, 0);
    EXPECT_EQ(array.growBy, 176u);
    EXPECT_EQ(array.capacity, 0u);
    EXPECT_EQ(array.storage, nullptr);
    array.SetGrowBy(1);
    EXPECT_EQ(array.growBy, 176u);
    array.SetGrowBy(177);
    EXPECT_EQ(array.growBy, 352u);
    array.SetGrowBy(176);
    EXPECT_EQ(array.growBy, 176u);
    EXPECT_TRUE(array.Insert(0, Record176{}));
    EXPECT_EQ(array.capacity, 176u) << "the first insertion allocates one step";
}

TEST(ByRefArray, InsertsInPlaceOrAppendsAndGrowsByWholeSteps)
{
    ByRefArray_TC<Pair> array(0, 2 * sizeof(Pair));
    EXPECT_TRUE(array.Insert(-1, {1, 0}));
    EXPECT_TRUE(array.Insert(5, {2, 0}));
    EXPECT_TRUE(array.Insert(0, {3, 0}));
    EXPECT_EQ(firsts(array), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(array.capacity, 4 * sizeof(Pair));
    EXPECT_TRUE(array.Insert(1, {4, 0}));
    EXPECT_TRUE(array.Insert(array.count, {5, 0}));
    EXPECT_EQ(firsts(array), (std::vector<int>{3, 4, 1, 2, 5}));

    EXPECT_EQ(array.AllocTo(0), 6 * sizeof(Pair)) << "never below the elements held";
    EXPECT_EQ(firsts(array), (std::vector<int>{3, 4, 1, 2, 5}));
    array.count = 0;
    EXPECT_EQ(array.AllocTo(0), 0u);
    EXPECT_EQ(array.storage, nullptr);
}

} // namespace
} // namespace RaidLibTest
