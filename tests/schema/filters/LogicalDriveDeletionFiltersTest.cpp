// The deletion filters over a device tree: the twelve tests of a logical
// drive's deletion as one table of reasons, comments and advice, and the
// no-caching test of the controller.
#include "schema/filters/LogicalDriveDeletionFilters.h"

#include "core/devicemodel/DeviceAssociation.h"
#include "core/memo/DeviceSearchMemo.h"
#include "tests/support/rigs/SchemaTree.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using SchemaTest::attach;
using Values = std::vector<std::pair<const char*, const char*>>;

// Sends the values in order; a value for a name the device already holds replaces the old one. The
// cases rely on this to override the baseline.
void set(const SchemaTest::DevicePtr& device, const Values& values)
{
    for (const auto& value : values)
        device->Receive(Core::Attribute(value.first, value.second));
}

// A controller with one data array holding logical drives 0 (the last
// deletable one) and 1, on a controller that could move logical drives.
struct DeletionTree {
    // The baseline lets both drives be deleted: drive 0 because the array names it as the last
    // deletable one, drive 1 because the controller can move logical drives and nothing stands in
    // the way. A case then spoils one of these conditions. The offsets 100 and 200 put drive 0
    // above drive 1, which the stripe size rows depend on.
    DeletionTree()
        : root(SchemaTest::newRoot()), controller(attach(root, SchemaTest::controller("1"))),
          array(attach(controller->getDevicePtr(), SchemaTest::array(0, SchemaTest::mapOf(16, {0, 1})))),
          last(drive(array, 0)), other(drive(array, 1))
    {
        set(controller->getDevicePtr(), {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
                                         {"ATTR_NAME_MOVE_LUN_SUPPORTED", "ATTR_VALUE_MOVE_LUN_SUPPORTED_TRUE"},
                                         {"ATTR_NAME_CACHE_STATUS", "ATTR_VALUE_CACHE_STATUS_OK"},
                                         {"ATTR_NAME_TRANSFORMATION_CACHE_SIZE", "1024"},
                                         {"ATTR_NAME_SSD_CACHING_ENABLED", "ATTR_VALUE_SSD_CACHING_ENABLED_TRUE"}});
        set(array->getDevicePtr(), {{"ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE", "0"}});
        set(other, {{"ATTR_NAME_DATA_OFFSET", "100"}});
        set(last, {{"ATTR_NAME_DATA_OFFSET", "200"}});
    }
    // Static because the constructor calls it while the members are still being initialised; it
    // uses only the parent it is given. The drive number is published as text, since cases clear
    // it or refer to it through a cache LUN value.
    static SchemaTest::DevicePtr drive(const Common::shared_ptr<Schema::Array>& parent, unsigned short number)
    {
        auto logical = attach(parent->getDevicePtr(), SchemaTest::logicalDrive(number));
        logical->Receive(Core::Attribute("ATTR_NAME_DRIVE_NUMBER", std::to_string(number)));
        return SchemaTest::DevicePtr(logical);
    }

    // The order of these members must stay: each is built from one declared above it, the two
    // drives from the array, the array from the controller and the controller from the root.
    SchemaTest::DevicePtr root;
    Common::shared_ptr<Schema::ArrayController> controller;
    Common::shared_ptr<Schema::Array> array;
    SchemaTest::DevicePtr last;
    // Not the last deletable drive, so its rows are the ones that meet the conditions on moving
    // and transformation, such as controller status or a transforming array. The same failed
    // controller status does not hold back the last deletable drive.
    SchemaTest::DevicePtr other;
};

// The last deletable drive is the storage volume of a drive whose in-use
// value is `inUse`.
void usedBy(DeletionTree& tree, const char* inUse)
{
    // Attached to the root and not to the array, so that the array under test still holds just
    // drives 0 and 1.
    auto volume = attach(tree.root, SchemaTest::logicalDrive(9));
    volume->Receive(Core::Attribute("ATTR_NAME_VOLUME_IN_USE", inUse));
    // The in-use value sits on the volume, not on the drive being judged. The filter can reach it
    // only through an association of this name, which is handed to the drive once the volume is in
    // it.
    Common::shared_ptr<Core::DeviceAssociation> association(
        new Core::DeviceAssociation("ASSOCIATION_STORAGE_VOLUME_DEVICE"));
    association->receive(SchemaTest::DevicePtr(volume));
    tree.last->receive(association);
}

// One row of the deletion table. The number that starts many row names tells which of the twelve
// tests the row is about; rows sharing a number show its different outcomes.
struct Case {
    const char* what;
    bool ofLast; // the drive judged: the last deletable one, else drive 1
    // Runs on the finished baseline tree before the filter is asked.
    std::function<void(DeletionTree&)> arrange;
    const char* reason; // empty: available
    // Empty means that no comment text is expected, and the same goes for the advice. Some
    // refusals give a reason alone.
    const char* comment;
    const char* advice;
};

TEST(LogicalDriveDeletionFilters, EachTestsRefusal)
{
    // The values are copied into the returned lambda, which is kept in the table and called after
    // this helper has returned. The three helpers below do the same for the array and for each of
    // the two drives.
    const auto onController = [](Values values) {
        return [values](DeletionTree& tree) { set(tree.controller->getDevicePtr(), values); };
    };
    const auto onArray = [](Values values) {
        return [values](DeletionTree& tree) { set(tree.array->getDevicePtr(), values); };
    };
    const auto onOther = [](Values values) { return [values](DeletionTree& tree) { set(tree.other, values); }; };
    const auto onLast = [](Values values) { return [values](DeletionTree& tree) { set(tree.last, values); }; };
    // Marks a drive as the cached one of a caching pair; the set below marks the cache itself.
    // Lambdas in the table take copies of them.
    const Values Primary = {{"ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN"}};
    const Values Cache = {{"ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN"}};
    // Some rows depend on how the drives refer to each other. In 4b the last drive names cache LUN
    // 1, which is the other drive; the array's last deletable number is 0, so that cache cannot go
    // and the primary is refused with it. Two primaries naming each other must also end in that
    // refusal, and one naming itself passes. In 11 the oversized stripe is on drive 0 at offset
    // 200: it blocks drive 1 at offset 100, but not once drive 1 is moved to 300.
    const Case cases[] = {
        {"last deletable", true, [](DeletionTree&) {}, "", "", ""},
        {"last deletable, nothing of the transformation asked", true,
         onController({{"ATTR_NAME_MOVE_LUN_SUPPORTED", "no"}, {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}), "", "", ""},
        {"another one that can move", false, [](DeletionTree&) {}, "", "", ""},
        {"1 caching without controller support", true,
         [Primary](DeletionTree& tree) {
             // Taking away caching support is not enough for a refusal, as the plain drive two
             // rows on shows. The drive must also take part in caching, hence the association sent
             // next.
             tree.controller->Clear("ATTR_NAME_SSD_CACHING_ENABLED");
             set(tree.last, Primary);
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_HAS_UNSUPPORTED_SSD_CACHING",
         "This volume is using SSD Caching, but the controller reports it does not support SSD Caching",
         "Use Clear Configuration"},
        {"1 plain drive on a controller without caching", true,
         [](DeletionTree& tree) { tree.controller->Clear("ATTR_NAME_SSD_CACHING_ENABLED"); }, "", "", ""},
        {"2 no drive number", true, [](DeletionTree& tree) { tree.last->Clear("ATTR_NAME_DRIVE_NUMBER"); },
         "ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN", "", ""},
        {"2 no last deletable", true,
         [](DeletionTree& tree) { tree.array->Clear("ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE"); },
         "ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN", "", ""},
        {"3 not in the last cache array", true,
         [](DeletionTree& tree) {
             set(tree.controller->getDevicePtr(), {{"ATTR_NAME_CACHE_ARRAY_COUNT_ERROR", "1"}});
             set(tree.array->getDevicePtr(), {{"ATTR_NAME_ARRAY_LABEL", "A"}});
             // Both labels come after the A given to the drive's own array, so the drive is not in
             // the last cache array.
             for (const char* label : {"B", "C"}) {
                 // Both cache arrays are built with number 1 and the same drive map; the label is
                 // what sets them apart here.
                 auto cache = attach(tree.controller->getDevicePtr(), SchemaTest::array(1, SchemaTest::mapOf(16, {5})));
                 set(SchemaTest::DevicePtr(cache), {{"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_CACHE"},
                                             {"ATTR_NAME_ARRAY_LABEL", label}});
             }
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_NOT_LAST_CACHE_ARRAY",
         "There is more than one cache array, and this logical volume is not in the last one",
         "Find the last cache array and delete it"},
        {"3 in the last cache array", true,
         [](DeletionTree& tree) {
             set(tree.controller->getDevicePtr(), {{"ATTR_NAME_CACHE_ARRAY_COUNT_ERROR", "1"}});
             set(tree.array->getDevicePtr(), {{"ATTR_NAME_ARRAY_LABEL", "C"}});
             // There is one cache array, and its label C equals that of the drive's own array. The
             // count error is published as in the refused row before, so the labels make the
             // difference.
             auto cache = attach(tree.controller->getDevicePtr(), SchemaTest::array(1, SchemaTest::mapOf(16, {5})));
             set(SchemaTest::DevicePtr(cache), {{"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_CACHE"},
                                         {"ATTR_NAME_ARRAY_LABEL", "C"}});
         },
         "", "", ""},
        {"4a primary not last", false, onOther(Primary),
         "ATTR_VALUE_UNAVAILABLE_REASON_NOT_LAST_PRIMARY_LOGICAL_DRIVE_IN_ARRAY", "", ""},
        {"4b primary whose cache cannot go", true,
         [Cache](DeletionTree& tree) {
             set(tree.last, {{"ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN"},
                             {"ATTR_NAME_CACHE_LUN", "1"}});
             set(tree.other, Cache);
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_NOT_LAST_CACHE_LOGICAL_DRIVE_IN_CACHE_ARRAY", "", ""},
        {"4b primary naming itself", true,
         onLast({{"ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN"},
                 {"ATTR_NAME_CACHE_LUN", "0"}}),
         "", "", ""},
        {"4b two primaries naming each other", true,
         [](DeletionTree& tree) {
             set(tree.last, {{"ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN"},
                             {"ATTR_NAME_CACHE_LUN", "1"}});
             set(tree.other, {{"ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN"},
                              {"ATTR_NAME_CACHE_LUN", "0"}});
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_NOT_LAST_CACHE_LOGICAL_DRIVE_IN_CACHE_ARRAY", "", ""},
        {"5a cache not last", false, onOther(Cache),
         "ATTR_VALUE_UNAVAILABLE_REASON_NOT_LAST_CACHE_LOGICAL_DRIVE_IN_CACHE_ARRAY", "", ""},
        {"5b write-back cache", true,
         onLast({{"ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN"},
                 {"ATTR_NAME_CACHE_WRITE_POLICY", "ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK"}}),
         "ATTR_VALUE_UNAVAILABLE_REASON_CACHE_IS_WRITEBACK", "", ""},
        {"5b write-back cache whose pair failed at power-up", true,
         onLast({{"ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN"},
                 {"ATTR_NAME_CACHE_WRITE_POLICY", "ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK"},
                 {"ATTR_NAME_LU_CACHE_STATE", "ATTR_VALUE_LU_CACHE_STATE_PAIR_FAIL_AT_POWERUP"}}),
         "", "", ""},
        {"5c flushing cache", true,
         onLast({{"ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN"},
                 {"ATTR_NAME_LU_CACHE_STATE", "ATTR_VALUE_LU_CACHE_STATE_FLUSHING"}}),
         "ATTR_VALUE_UNAVAILABLE_REASON_CACHE_IS_FLUSHING", "", ""},
        {"6 controller not OK", false, onController({{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}),
         "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK", "Controller attr ATTR_NAME_STATUS is not OK", ""},
        {"6 array transforming", false, onArray({{"ATTR_NAME_IS_ARRAY_TRANSFORMING", "ATTR_VALUE_IS_ARRAY_TRANSFORMING_TRUE"}}),
         "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING",
         "The array is transforming - ATTR_NAME_IS_ARRAY_TRANSFORMING is TRUE", "Wait for the transformation to complete"},
        {"6 cache disabled", false, onController({{"ATTR_NAME_CACHE_DISABLED", "ATTR_VALUE_CACHE_DISABLED_TRUE"}}),
         "ATTR_VALUE_UNAVAILABLE_REASON_CACHE_STATUS_NOT_OK", "The cache is disabled - ATTR_NAME_CACHE_DISABLED is TRUE", ""},
        {"6 a cache array on the controller", false, onController({{"ATTR_NAME_CACHE_ARRAY_COUNT", "1"}}),
         "ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_CONTROLLER_HAS_CACHE_DRIVE",
         "The array controller currently has a Orvane array", "Delete the Orvane on this controller"},
        {"7 not configured", true, onLast({{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_CONFIGURED"}}),
         "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_CONFIGURED", "", ""},
        {"8a array initializing", false, onArray({{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE"}}),
         "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE", "", ""},
        {"8b array failed", false, onArray({{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}),
         "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK", "The array status is not OK - ATTR_NAME_STATUS != OK", ""},
        {"9 no moving", false, onController({{"ATTR_NAME_MOVE_LUN_SUPPORTED", "ATTR_VALUE_MOVE_LUN_SUPPORTED_FALSE"}}),
         "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED", "", ""},
        {"10 itself failed", false, onOther({{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}), "", "", ""},
        {"10 another failed", false, onLast({{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}),
         "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_FAILED_LOGICAL_DRIVE", "", ""},
        {"11 higher offset stripe too large", false,
         onLast({{"ATTR_NAME_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM", "ATTR_VALUE_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM_TRUE"}}),
         "ATTR_VALUE_UNAVAILABLE_REASON_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM",
         "A logical drive with a higher offset has a full stripe size which is larger than the controller "
         "transformation memory",
         ""},
        {"11 lower offset stripe too large", false,
         [](DeletionTree& tree) {
             set(tree.other, {{"ATTR_NAME_DATA_OFFSET", "300"}});
             set(tree.last, {{"ATTR_NAME_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM",
                              "ATTR_VALUE_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM_TRUE"}});
         },
         "", "", ""},
        {"12 in use by the system", true,
         [](DeletionTree& tree) { usedBy(tree, "ATTR_VALUE_VOLUME_IN_USE_TRUE"); },
         "ATTR_VALUE_UNAVAILABLE_REASON_IN_USE_BY_OS", "", ""},
        // No mount table to read: it may be mounted, and the refusal says
        // its mounts cannot be known.
        {"12 of use unknown", true,
         [](DeletionTree& tree) { usedBy(tree, "ATTR_VALUE_VOLUME_IN_USE_UNKNOWN"); },
         "ATTR_VALUE_UNAVAILABLE_REASON_MOUNTS_UNKNOWN", "", ""},
        {"12 not in use", true,
         [](DeletionTree& tree) { usedBy(tree, "ATTR_VALUE_VOLUME_IN_USE_FALSE"); },
         "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new tree for each row, because statuses, associations and added arrays would otherwise
        // carry over.
        DeletionTree tree;
        c.arrange(tree);
        // The logical drive itself is handed in. The filter finds the array and the controller,
        // whose attributes many rows change, from there.
        const Core::FilterReturn result = FilterDeleteableLogicalDrive().applyImpl(c.ofLast ? tree.last : tree.other);
        EXPECT_EQ(static_cast<bool>(result), std::string(c.reason).empty());
        // For an available row the expected reason is empty, so this also checks that no reason is
        // given along with a positive answer.
        EXPECT_EQ(result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"), c.reason);
        EXPECT_EQ(result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"), c.comment);
        // Compared for every row, so a row with empty advice also fails if advice turns up
        // unasked.
        EXPECT_EQ(result.getValueFor("ATTR_NAME_FIX_ADVICE"), c.advice);
    }
}

// The counts are published by the controller, but the question is put to its logical drives.
TEST(LogicalDriveDeletionFilters, NotCachingByTheControllersCounts)
{
    struct Case {
        // A row may leave a count out, which is not the same as sending zero.
        Values counts;
        bool available;
    };
    // The logical drive count of 1 refuses beside an array count of 0, but passes when no array
    // count is published. An array count of 1 refuses by itself.
    const Case cases[] = {
        {{{"ATTR_NAME_CACHE_ARRAY_COUNT", "0"}, {"ATTR_NAME_CACHE_LOGICAL_DRIVE_COUNT", "0"}}, true},
        {{{"ATTR_NAME_CACHE_ARRAY_COUNT", "0"}, {"ATTR_NAME_CACHE_LOGICAL_DRIVE_COUNT", "1"}}, false},
        {{{"ATTR_NAME_CACHE_ARRAY_COUNT", "1"}}, false},
        {{{"ATTR_NAME_CACHE_LOGICAL_DRIVE_COUNT", "1"}}, true},
    };
    for (const auto& c : cases) {
        // A new tree, so that a count omitted by this row is really absent and not left over from
        // the row before.
        DeletionTree tree;
        set(tree.controller->getDevicePtr(), c.counts);
        // Asked before the memo exists, so this is the plain answer that the shared ones must
        // agree with.
        EXPECT_EQ(static_cast<bool>(FilterIsNotCaching().applyImpl(tree.other)), c.available);
        // With a search memo open the devices below share the answer, and
        // a change of the controller's counts is seen.
        Core::DeviceSearchMemo memo;
        EXPECT_EQ(static_cast<bool>(FilterIsNotCaching().applyImpl(tree.other)), c.available);
        // A different drive under the same controller, so the answer shared through the memo must
        // hold for it as well.
        EXPECT_EQ(static_cast<bool>(FilterIsNotCaching().applyImpl(tree.last)), c.available);
        set(tree.controller->getDevicePtr(),
            {{"ATTR_NAME_CACHE_ARRAY_COUNT", c.available ? "1" : "0"}, {"ATTR_NAME_CACHE_LOGICAL_DRIVE_COUNT", "0"}});
        // The counts just sent turn the row's answer round: an array count of 1 where it was
        // available, zero for both where it was refused. The drive count has to be reset too, or
        // the second row's 1 would go on refusing. An answer kept from before the change would
        // fail here.
        EXPECT_EQ(static_cast<bool>(FilterIsNotCaching().applyImpl(tree.last)), !c.available);
    }
}

} // namespace
