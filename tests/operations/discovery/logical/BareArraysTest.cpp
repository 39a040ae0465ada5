#include "operations/discovery/logical/BareArrays.h"

#include "schema/logical/Array.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using DevicePtr = Common::shared_ptr<Core::Device>;

// An array of the given number on drive `number` (arrays of other drives
// are other arrays); with `formed`, it holds logical drive `number`.
Schema::Array* array(unsigned short number, bool formed)
{
    LogicalDriveMap logicalDrives(uint64_t(4));
    if (formed)
        logicalDrives.set(number);
    PhysicalDriveMap data(uint64_t(16));
    data.set(number);
    PhysicalDriveMap none(uint64_t(16));
    return new Schema::Array(number, logicalDrives, data, none, none, none, none, {}, Schema::Array::ROAMING_SPARES,
                             false);
}

std::vector<unsigned short> numbersOf(const std::vector<const Schema::Array*>& arrays)
{
    std::vector<unsigned short> numbers;
    for (const Schema::Array* found : arrays)
        numbers.push_back(found->arrayNumber());
    return numbers;
}

// The arrays without a logical drive that are not marked deleted, at any
// depth below the start, in the order a downward search meets them: an
// array that no longer has the array type is passed over, and a device
// that is no longer valid hides itself and its subtree unless the stale
// devices of the pass are asked for too.
TEST(BareArrays, AreTheEmptyUndeletedArraysADownwardSearchMeets)
{
    const DevicePtr top(array(0, true));
    top->receive(DevicePtr(array(1, false)));
    const DevicePtr formed(array(2, true));
    top->receive(formed);
    formed->receive(DevicePtr(array(3, false)));
    Schema::Array* deleted = array(4, false);
    deleted->isDeleted(true);
    top->receive(DevicePtr(deleted));
    const DevicePtr retyped(array(5, false));
    retyped->Receive(Core::Attribute("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_OTHER"));
    top->receive(retyped);
    // Marked deleted while it stays attached, as between the stale marking
    // and the removal of a top-down pass; its child is valid.
    const DevicePtr stale(array(6, false));
    const DevicePtr holder(array(9, true));
    holder->receive(stale);
    holder->ClearChildrenFor(holder);
    ASSERT_FALSE(stale->isValid());
    stale->receive(DevicePtr(array(7, false)));
    top->addChildImpl(stale);
    top->receive(DevicePtr(array(8, false)));

    EXPECT_EQ((std::vector<unsigned short>{1, 3, 8}), numbersOf(Operations::bareArraysBelow(top, false)));
    EXPECT_EQ((std::vector<unsigned short>{1, 3, 6, 7, 8}), numbersOf(Operations::bareArraysBelow(top, true)));
    EXPECT_EQ((std::vector<unsigned short>{3}), numbersOf(Operations::bareArraysBelow(formed, false)));
    EXPECT_TRUE(Operations::bareArraysBelow(DevicePtr(), false).empty());
}

} // namespace
