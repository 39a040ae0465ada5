// The array: published attributes, its maps and their bounds, taking over
// a rediscovered array, and the drive-type-mixing texts.
#include "core/module/KAVUModVocabulary.h"
#include "schema/logical/ArrayVocabulary.h"
#include "tests/support/rigs/SchemaTree.h"

#include <gtest/gtest.h>

using namespace SchemaTest;
using Schema::Array;
using namespace Interface::StorageMod::Array;
using Interface::KAVUMod::Device::ATTR_NAME_TYPE;

namespace {

TEST(ArrayAttributes, SpareRebuildModeOnlyForKnownSpareTypes)
{
    struct Case {
        // A plain number rather than the enum, so that the table can hold 2, a value without a
        // rebuild mode.
        unsigned spareType;
        const char* mode; // null: not published
    };
    const Case cases[] = {{0, ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED},
                          {1, ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING},
                          {2, nullptr}};
    for (const Case& c : cases) {
        auto a = array(0, mapOf(16, {}), LogicalDriveMap(4), static_cast<Array::ArraySpareType>(c.spareType));
        EXPECT_EQ(ATTR_VALUE_TYPE_ARRAY, a->getValueFor(ATTR_NAME_TYPE));
        EXPECT_EQ("0", a->getValueFor(ATTR_NAME_ARRAY_NUMBER));
        // Type and array number make two attributes, and a rebuild mode makes three. Counting them
        // also catches a mode published with an empty value, which a lookup by name might not
        // show.
        EXPECT_EQ(c.mode != nullptr ? 3 : 2, std::distance(a->beginAttribute(), a->endAttribute())) << c.spareType;
        if (c.mode != nullptr) {
            EXPECT_EQ(c.mode, a->getValueFor(ATTR_NAME_SPARE_REBUILD_MODE));
        }
    }
}

TEST(ArrayMaps, MapsAreCopiedAndLogicalDriveNumbersStayInsideTheMap)
{
    PhysicalDriveMap data = mapOf(16, {4});
    auto a = array(1, data);
    // Set after the array was built from the map. The array must not see drive 5, so it may not
    // hold a reference to the caller's map.
    data.set(5);
    EXPECT_FALSE(a->dataDriveList().isSet(5));

    // The default map has 4 bytes, so 31 is the last number that fits: 31 / 8 is byte 3 and 31 % 8
    // is bit 7, which gives 0x80.
    a->AddLogicalDriveNumber(31);
    EXPECT_EQ(0x80, a->logicalDriveMap().byteAt(3));
    // 32 would need a fifth byte. The number is ignored and the map does not grow: the count stays
    // 1 and the size 4.
    a->AddLogicalDriveNumber(32);
    EXPECT_EQ(1u, a->logicalDriveMap().count());
    EXPECT_EQ(4u, a->logicalDriveMap().byteCount());
    a->RemoveLogicalDriveNumber(31);
    // Removing a number far outside the map is ignored in the same way.
    a->RemoveLogicalDriveNumber(4000);
    EXPECT_EQ(0u, a->logicalDriveMap().count());

    a->SpareTypeIs(Array::ROAMING_SPARES);
    // The new map replaces the old one together with its size: 17 bytes reach up to 135, while 130
    // would not fit in 16 bytes, which end at 127.
    a->SpareDriveListIs(mapOf(17, {130}));
    EXPECT_TRUE(a->spareDriveList().isSet(130));
    EXPECT_EQ(Array::ROAMING_SPARES, a->spareType());
    // The setter changes the spare type of the object but not the attribute, which keeps the text
    // published when the array was built.
    EXPECT_EQ(ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED, a->getValueFor(ATTR_NAME_SPARE_REBUILD_MODE));
}

TEST(ArrayTree, ARediscoveredArrayIsTakenOverAndUndeleted)
{
    DevicePtr root = newRoot();
    auto ac = attach(root, controller("1"));
    auto existing = attach(ac, array(3, mapOf(16, {1, 2}), mapOf<LogicalDriveMap>(4, {0})));
    // Marked as deleted first, so that the takeover has to clear the mark.
    existing->isDeleted(true);
    Common::list<Array::LogicalDriveDetails> details;
    details.push_back(Array::LogicalDriveDetails{"ld-handle", 5});
    const PhysicalDriveMap failed = mapOf(16, {2});
    // Same data drives 1 and 2 as the existing array, but number 0 instead of 3, and different
    // values in the other fields, so that a field left out of the takeover shows.
    auto newer = make<Array>(0, mapOf<LogicalDriveMap>(4, {0, 5}), mapOf(16, {1, 2}), PhysicalDriveMap(16),
                             mapOf(16, {9}), PhysicalDriveMap(16), failed, details, Array::ROAMING_SPARES, true);

    // The result is false although the values are taken over: the existing node lives on with the
    // new content, and pointers to it stay valid.
    EXPECT_FALSE(ac->receive(DevicePtr(newer)));
    EXPECT_FALSE(existing->isDeleted());
    EXPECT_EQ(0, existing->arrayNumber());
    // The identifier follows the new number, ending in 0 and no longer in 3.
    EXPECT_EQ("AC:1,A:0", existing->getValueFor(Interface::KAVUMod::Device::ATTR_NAME_UNIQUE_ID));
    EXPECT_TRUE(existing->logicalDriveMap().isSet(5));
    EXPECT_TRUE(existing->spareDriveList().isSet(9));
    EXPECT_EQ(failed, existing->failedDriveList());
    EXPECT_EQ(Array::ROAMING_SPARES, existing->spareType());
    EXPECT_TRUE(existing->isAcceleratedIOMode());
    ASSERT_EQ(1u, existing->logicalDriveDetails().size());
    EXPECT_EQ(5, existing->logicalDriveDetails().begin()->number);

    // A device that is not an array is ignored, so the number and the details stay.
    existing->UpdateWith(DevicePtr(drive(1)));
    EXPECT_EQ(0, existing->arrayNumber());
    EXPECT_EQ(1u, existing->logicalDriveDetails().size());
}

TEST(ArrayCodeMaps, DriveTypeMixing)
{
    // 4 is the first code past the known ones and 255 the largest an unsigned char holds; both
    // fall back to the text of code 0.
    const std::pair<unsigned char, const char*> cases[] = {
        {0, ATTR_VALUE_DRIVE_TYPE_MIXING_NOT_ALLOWED}, {1, ATTR_VALUE_DRIVE_TYPE_MIXING_NO_RESTRICTION},
        {2, ATTR_VALUE_DRIVE_TYPE_MIXING_SAS_ONLY},    {3, ATTR_VALUE_DRIVE_TYPE_MIXING_SATA_ONLY},
        {4, ATTR_VALUE_DRIVE_TYPE_MIXING_NOT_ALLOWED}, {255, ATTR_VALUE_DRIVE_TYPE_MIXING_NOT_ALLOWED},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.second, Array::driveTypeMixing(c.first)) << unsigned(c.first);
}

} // namespace
