// The creation filters over a device tree: each refusal with its reason
// and comment, first failing test first, and the flags that switch tests.
#include "schema/filters/LogicalDriveCreationFilters.h"

#include "core/memo/DeviceSearchMemo.h"

#include "tests/support/rigs/SchemaTree.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using SchemaTest::attach;
using Values = std::vector<std::pair<const char*, const char*>>;

// The healthy baseline for the creation tests: a root, one controller under it and one array under
// that. The constructor publishes what the filter wants to see (controller status OK, a data
// array, 30000000 free blocks, next offset 0), so an untouched tree is answered as available and a
// case need only change what it is about.
struct FilterTree {
    // The default of 4 logical units is the limit the limit cases count against: four attached
    // drives reach it, three stay one below. Changing the default means changing their loops too.
    explicit FilterTree(std::initializer_list<unsigned> drives = {0, 1, 2}, unsigned short logicalUnits = 4)
        : root(SchemaTest::newRoot()),
          controller(attach(root, SchemaTest::controller("1", "controller-handle", logicalUnits))),
          array(attach(controller->getDevicePtr(), SchemaTest::array(0, SchemaTest::mapOf(16, drives))))
    {
        set(controller->getDevicePtr(), {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}});
        set(array->getDevicePtr(), {{"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_DATA"},
                                    {"ATTR_NAME_FREE_BLOCKS", "30000000"},
                                    {"ATTR_NAME_NEXT_DATA_OFFSET", "0"}});
    }
    // Sends the values in order. A name the device already holds gets the new value, which is how
    // a case overrides the baseline, for example turning the array type from data to cache.
    static void set(const SchemaTest::DevicePtr& device, const Values& values)
    {
        for (const auto& value : values)
            device->Receive(Core::Attribute(value.first, value.second));
    }
    // Attaches a new logical drive to the array on each call and does not look up an earlier one,
    // so callers pass a fresh number each time.
    Common::shared_ptr<Schema::LogicalDrive> logicalDrive(unsigned short number)
    {
        return attach(array->getDevicePtr(), SchemaTest::logicalDrive(number));
    }

    // The declaration order matters: members are initialised in this order, the controller is
    // attached to the root and the array to the controller.
    SchemaTest::DevicePtr root;
    Common::shared_ptr<Schema::ArrayController> controller;
    Common::shared_ptr<Schema::Array> array;
};

// One row of the creation table. The two flags come last and have defaults, so that a row which
// switches no test can leave them out.
struct Case {
    const char* what;
    // Runs on a finished baseline tree, before the filter is asked, so what it sends or clears has
    // the last word.
    std::function<void(FilterTree&)> arrange;
    const char* reason; // empty: available
    // Empty means that the comment attribute must be absent, not merely blank.
    const char* comment;
    // Both flags go to the filter's constructor in this order. This one lifts the logical drive
    // limit; the next asks for a cache array in place of a data array.
    bool ignoreMax = false;
    bool caching = false;
};

// Also used by a refused row: the encryption configuration lockout gives a reason but no comment.
const char* const NoComment = "";

TEST(LogicalDriveCreationFilters, CreationRefusalsWithReasonAndComment)
{
    // The returned lambda holds its own copy of the values, because it is stored in the table and
    // runs long after this call has ended. A capture by reference would dangle.
    const auto controllerSays = [](Values values) {
        return [values](FilterTree& tree) { FilterTree::set(tree.controller->getDevicePtr(), values); };
    };
    const auto arraySays = [](Values values) {
        return [values](FilterTree& tree) { FilterTree::set(tree.array->getDevicePtr(), values); };
    };
    // Several rows are neighbours on either side of a boundary or a flag. Offset 4294967295 is the
    // largest 32-bit value and passes, while 4294967296 is one more and is refused unless the
    // controller supports the large drives.
    const Case cases[] = {
        {"healthy", [](FilterTree&) {}, "", NoComment},
        {"cache array", arraySays({{"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_CACHE"}}),
         "ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE",
         "This array is not a data array - ATTR_NAME_ARRAY_TYPE != ATTR_VALUE_ARRAY_TYPE_DATA"},
        {"caching volume on a data array", [](FilterTree&) {},
         "ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE",
         "This array is not a cache array - ATTR_NAME_ARRAY_TYPE != ATTR_VALUE_ARRAY_TYPE_CACHE", false, true},
        {"controller not OK", controllerSays({{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}),
         "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK", "Controller attr ATTR_NAME_STATUS is not OK"},
        {"HBA mode without a controller mode", controllerSays({{"ATTR_NAME_HBA_MODE_ENABLED", "ATTR_VALUE_HBA_MODE_ENABLED_TRUE"}}),
         "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_IN_HBA_MODE",
         "Controller is in HBA mode, or scheduled to be in HBA mode after the next reboot"},
        {"initializing without enhanced RPI",
         arraySays({{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE"}}),
         "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE",
         "The array status is initializing but the controller does not support enhanced RPI"},
        {"initializing with enhanced RPI",
         [](FilterTree& tree) {
             // The same array status as in the row before, which is refused. Only the controller's
             // support for enhanced RPI, sent next, makes the difference.
             FilterTree::set(tree.array->getDevicePtr(),
                             {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE"}});
             FilterTree::set(tree.controller->getDevicePtr(),
                             {{"ATTR_NAME_ENHANCED_RPI_SUPPORTED", "ATTR_VALUE_ENHANCED_RPI_SUPPORTED_TRUE"}});
         },
         "", NoComment},
        {"array failed", arraySays({{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}),
         "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK", "The array status is not OK - ATTR_NAME_STATUS != OK"},
        {"encrypted drive without key",
         [](FilterTree& tree) {
             // The status goes to a logical drive inside the array, yet the array is what gets
             // judged: the filter has to look at the drives below it.
             tree.logicalDrive(0)->Receive(
                 Core::Attribute("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_WITHOUT_KEY"));
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_ENCRYPTION_STATUS_NOT_OK",
         "One or more encrypted logical drives is missing its encryption key"},
        {"encrypted volume creation disabled",
         controllerSays({{"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"},
                         {"ATTR_NAME_ENCRYPTION_VOLUME_CREATION_ENABLED",
                          "ATTR_VALUE_ENCRYPTION_VOLUME_CREATION_ENABLED_FALSE"}}),
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONFIG_LOCKOUT",
         "Encryption is enabled but encrypted volume creation is disabled - (dwEncryptionStatus & BIT24)"},
        {"no free-space attribute", [](FilterTree& tree) { tree.array->Clear("ATTR_NAME_FREE_BLOCKS"); },
         "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK",
         "There is no space in the array - attributes ATTR_NAME_NEXT_DATA_OFFSET and ATTR_NAME_FREE_BLOCKS are not "
         "published"},
        {"logical-drive limit reached",
         [](FilterTree& tree) {
             // Numbers 0 to 3 make four drives, equal to the tree's limit of 4, so there is no
             // room for a fifth.
             for (unsigned short n = 0; n < 4; ++n)
                 tree.logicalDrive(n);
         },
         "ATTR_VALUE_UNAVAILABLE_REASON_MAX_LOGICAL_DRIVE_COUNT_REACHED",
         "The maximum number of logical drives has been reached on this controller"},
        {"limit reached but ignored",
         [](FilterTree& tree) {
             // The same full controller as in the row before, but with the limit ignored.
             for (unsigned short n = 0; n < 4; ++n)
                 tree.logicalDrive(n);
         },
         "", NoComment, true},
        {"one below the limit",
         [](FilterTree& tree) {
             // Three drives against a limit of 4 leave room for exactly one more.
             for (unsigned short n = 0; n < 3; ++n)
                 tree.logicalDrive(n);
         },
         "", NoComment},
        {"offset past 2 TiB", arraySays({{"ATTR_NAME_NEXT_DATA_OFFSET", "4294967296"}}),
         "ATTR_VALUE_UNAVAILABLE_REASON_MAX_CREATEABLE_OFFSET_REACHED",
         "The maximum data offset in the array has been reached (>2TB not supported)"},
        {"last 32-bit offset", arraySays({{"ATTR_NAME_NEXT_DATA_OFFSET", "4294967295"}}), "", NoComment},
        {"offset past 2 TiB with large drives",
         [](FilterTree& tree) {
             // The offset refused two rows earlier now passes because of the controller attribute
             // sent after it.
             FilterTree::set(tree.array->getDevicePtr(), {{"ATTR_NAME_NEXT_DATA_OFFSET", "4294967296"}});
             FilterTree::set(tree.controller->getDevicePtr(),
                             {{"ATTR_NAME_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED",
                               "ATTR_VALUE_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED_TRUE"}});
         },
         "", NoComment},
        {"too little space", arraySays({{"ATTR_NAME_FREE_BLOCKS", "30000"}}),
         "ATTR_VALUE_UNAVAILABLE_REASON_SPACE_FOR_CREATION_NOT_AVAILABLE",
         "The size available is smaller than the minimum allowable data volume size"},
        {"encryption configuration locked out",
         controllerSays({{"ATTR_NAME_ENCRYPTION_CONFIG_LOCKOUT", "ATTR_VALUE_ENCRYPTION_CONFIG_LOCKOUT_TRUE"}}),
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONFIG_LOCKOUT", NoComment},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new tree for each row, since attributes and drives left by one row would change the
        // answer of the next.
        FilterTree tree;
        c.arrange(tree);
        const Core::FilterReturn result =
            FilterCreateLogicalDrive(c.ignoreMax, c.caching).applyImpl(tree.array->getDevicePtr());
        // An available row expects an empty string here as well, so asking the result for an
        // attribute it does not hold must give an empty value.
        const std::string reason = c.reason;
        EXPECT_EQ(static_cast<bool>(result), reason.empty());
        EXPECT_EQ(result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"), reason);
        EXPECT_EQ(result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"), c.comment);
        // The comparison above cannot tell a missing comment from an empty one; this check can.
        EXPECT_EQ(result.hasAttribute("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"), std::string(c.comment).size() > 0);
        if (reason.empty()) {
            // An available answer carries no attributes at all, not just no reason.
            EXPECT_EQ(result.beginAttribute(), result.endAttribute());
        }
    }
}

// An array without data drives has no creatable size: refused, where the
// size routine would divide by a count of zero.
TEST(LogicalDriveCreationFilters, AnArrayWithoutDataDrivesIsRefused)
{
    // The array's drive map is empty, but the baseline still publishes 30000000 free blocks and an
    // offset, so the refusal does not come from missing space attributes.
    FilterTree tree({});
    const Core::FilterReturn result = FilterCreateLogicalDrive().applyImpl(tree.array->getDevicePtr());
    EXPECT_FALSE(result);
    EXPECT_EQ(result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"),
              "ATTR_VALUE_UNAVAILABLE_REASON_SPACE_FOR_CREATION_NOT_AVAILABLE");
}

TEST(LogicalDriveCreationFilters, DataLogicalDeviceByType)
{
    // With a memo open the answer is kept per device and kind of array
    // asked for, and every change of the device's types is seen.
    for (const bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "memo open" : "no memo");
        // Being optional, the memo lets one body run both ways. It is declared before the tree and
        // so outlives it: locals are destroyed in reverse order.
        std::optional<Core::DeviceSearchMemo> memo;
        if (shared)
            memo.emplace();
        FilterTree tree;
        // No type has been sent to this drive yet, and a drive without the data type is refused.
        auto drive = tree.logicalDrive(0);
        const Core::FilterReturn notData = FilterIsDataLogicalDevice().applyImpl(drive->getDevicePtr());
        EXPECT_FALSE(notData);
        EXPECT_EQ(notData.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"),
                  "This logical volume is not a data volume - (ATTR_NAME_LOGICAL_DRIVE_TYPE) != "
                  "ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA");
        drive->Receive(Core::Attribute("ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA"));
        // A data drive passes with the flag either way. For the array further down the flag
        // decides which type is wanted.
        EXPECT_TRUE(FilterIsDataLogicalDevice(true).applyImpl(drive->getDevicePtr()));
        EXPECT_TRUE(FilterIsDataLogicalDevice().applyImpl(drive->getDevicePtr()));
        EXPECT_TRUE(FilterIsDataLogicalDevice().applyImpl(tree.controller->getDevicePtr()));
        EXPECT_TRUE(FilterIsDataLogicalDevice().applyImpl(tree.array->getDevicePtr()));
        EXPECT_FALSE(FilterIsDataLogicalDevice(true).applyImpl(tree.array->getDevicePtr()));
        // Both kinds of question have already been asked about this array. In the round with a
        // memo, an answer kept past this change would fail the two checks that follow, which
        // expect the opposite of the earlier ones.
        tree.array->Receive(Core::Attribute("ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_CACHE"));
        EXPECT_TRUE(FilterIsDataLogicalDevice(true).applyImpl(tree.array->getDevicePtr()));
        EXPECT_FALSE(FilterIsDataLogicalDevice().applyImpl(tree.array->getDevicePtr()));
    }
}

} // namespace
