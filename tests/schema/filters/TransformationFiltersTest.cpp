// The controller's cache test a transformation chains: a healthy or
// unconfigured cache, or powerless transformation, and no disabled cache;
// shared between the devices below the controller while a search memo
// keeps it. The transformation test of an array or a logical drive, whose
// answer a memo keeps per device.
#include "schema/filters/TransformationFilters.h"

#include "core/memo/DeviceSearchMemo.h"
#include "tests/support/rigs/SchemaTree.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using SchemaTest::attach;
using Values = std::vector<std::pair<const char*, const char*>>;

// A controller with one array holding one logical drive, in a tree of its
// own, and a memo open when asked for.
struct OneArray {
    // With `shared` false the optional stays empty, so the same tests run with and without a memo.
    // The body runs after the member initialisers below, so the tree is complete before a memo
    // opens.
    explicit OneArray(bool shared)
    {
        if (shared)
            memo.emplace();
    }
    // Keep this declaration order: members are initialised from top to bottom, and the controller
    // needs the root, the array the controller, and the logical drive the array.
    const SchemaTest::DevicePtr root = SchemaTest::newRoot();
    const Common::shared_ptr<Schema::ArrayController> controller = attach(root, SchemaTest::controller("1"));
    const Common::shared_ptr<Schema::Array> array =
        attach(controller->getDevicePtr(), SchemaTest::array(0, SchemaTest::mapOf(16, {0})));
    const Common::shared_ptr<Schema::LogicalDrive> logical = attach(array->getDevicePtr(), SchemaTest::logicalDrive(0));
    // Declared last so that it is destroyed first: an open memo ends while the devices of the tree
    // are still held by the members above.
    std::optional<Core::DeviceSearchMemo> memo;
};

// Hands the pairs to the device in list order. An empty list leaves the device as it was built,
// which is how a case says that a device has nothing special about it.
void receiveAll(Core::Device& device, const Values& values)
{
    for (const auto& value : values)
        device.Receive(Core::Attribute(value.first, value.second));
}

// An accepted device shows as an empty reason and an empty comment, because the expected texts of
// the good cases are empty strings. The refused cases must match both texts exactly.
TEST(TransformationFilters, CacheStatusOfTheController)
{
    // A bad status and a disabled cache give this same reason; only the comment text tells the two
    // refusals apart.
    const std::string bad = "ATTR_VALUE_UNAVAILABLE_REASON_CACHE_STATUS_NOT_OK";
    const struct {
        const char* what;
        Values controller;
        std::string reason, comment;
    } cases[] = {
        {"cache OK", {{"ATTR_NAME_CACHE_STATUS", "ATTR_VALUE_CACHE_STATUS_OK"}}, "", ""},
        {"not configured", {{"ATTR_NAME_CACHE_STATUS", "ATTR_VALUE_CACHE_STATUS_NOT_CONFIGURED"}}, "", ""},
        {"bad cache, powerless transformation",
         {{"ATTR_NAME_CACHE_STATUS", "ATTR_VALUE_CACHE_STATUS_FAILED"},
          {"ATTR_NAME_POWERLESS_TRANSFORMATION_SUPPORT", "ATTR_VALUE_POWERLESS_TRANSFORMATION_SUPPORT_TRUE"}},
         "", ""},
        {"bad cache", {{"ATTR_NAME_CACHE_STATUS", "ATTR_VALUE_CACHE_STATUS_FAILED"}}, bad,
         "The cache status is bad - ATTR_NAME_CACHE_STATUS is not (OK | NOT_CONFIGURED)"},
        {"disabled",
         {{"ATTR_NAME_CACHE_STATUS", "ATTR_VALUE_CACHE_STATUS_OK"},
          {"ATTR_NAME_CACHE_DISABLED", "ATTR_VALUE_CACHE_DISABLED_TRUE"}},
         bad, "The cache is disabled - ATTR_NAME_CACHE_DISABLED is TRUE"},
    };
    // The whole table runs once without and once with a memo against the same expectations, so a
    // memo may save work but must not change an answer.
    for (const bool shared : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (shared ? ", memo open" : ""));
            // A new tree for each case keeps attributes, and answers kept by a memo, from reaching
            // the next case.
            OneArray tree(shared);
            const auto& controller = tree.controller;
            const auto& logical = tree.logical;
            receiveAll(*controller, c.controller);
            // Two devices below one controller are asked in turn. With the memo open the second
            // question can be met by what the first one left behind, and it must still give the
            // same reason and comment.
            for (const SchemaTest::DevicePtr& device : {tree.array->getDevicePtr(), logical->getDevicePtr()}) {
                const Core::FilterReturn result = FilterCacheStatus().applyImpl(device);
                EXPECT_EQ(result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"), c.reason);
                EXPECT_EQ(result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"), c.comment);
            }
            // The controller changes after answers were given. In the case "cache OK" the reason
            // must go from empty to the bad-cache one, so an answer kept from before the change
            // would fail here.
            controller->Receive(Core::Attribute("ATTR_NAME_CACHE_DISABLED", "ATTR_VALUE_CACHE_DISABLED_TRUE"));
            // This holds for the powerless transformation case too: that support excuses a failed
            // cache status but not a disabled cache.
            EXPECT_EQ(FilterCacheStatus().applyImpl(logical->getDevicePtr()).getValueFor("ATTR_NAME_UNAVAILABLE_REASON"),
                      bad)
                << "the controller's cache disabled";
        }
    EXPECT_TRUE(FilterCacheStatus().applyImpl(SchemaTest::newRoot())) << "no controller: nothing to refuse";
}

TEST(TransformationFilters, TransformationCapableAskedAgainSeesEveryChangeAroundTheDevice)
{
    // Each case: what is set on the array, the controller, the logical
    // drive, and the reason the logical drive then gets. With a memo open
    // the answer is kept per device: every later change around the device
    // (its array, its controller, the logical drives of the array) is seen
    // by the next question all the same.
    const char* transforming = "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING";
    const char* sizeZero = "ATTR_VALUE_UNAVAILABLE_REASON_TRANSFORMATION_SIZE_ZERO";
    const char* notConfigured = "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_CONFIGURED";
    const char* encryption = "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_ENCRYPTION_STATUS_NOT_OK";
    const Values cacheSize = {{"ATTR_NAME_TRANSFORMATION_CACHE_SIZE", "512"}};
    const struct {
        const char* what;
        Values array, controller, logical;
        std::string reason;
    } cases[] = {
        {"capable", {}, cacheSize, {}, ""},
        {"no transformation memory", {}, {}, {}, sizeZero},
        {"array transforming",
         {{"ATTR_NAME_IS_ARRAY_TRANSFORMING", "ATTR_VALUE_IS_ARRAY_TRANSFORMING_TRUE"}},
         cacheSize,
         {},
         transforming},
        {"not configured", {}, cacheSize, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_CONFIGURED"}}, notConfigured},
        {"encrypted drive rekeying",
         {},
         {{"ATTR_NAME_TRANSFORMATION_CACHE_SIZE", "512"},
          {"ATTR_NAME_ENCRYPTION_SUPPORTED", "ATTR_VALUE_ENCRYPTION_SUPPORTED_TRUE"}},
         {{"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON"},
          {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_REKEYING"}},
         encryption},
    };
    // A new filter is built for each question, so nothing can be carried over inside the filter
    // object; what lasts between two questions is the devices and the open memo.
    const auto reasonOf = [](const SchemaTest::DevicePtr& device) {
        return FilterTransformationCapable().applyImpl(device).getValueFor("ATTR_NAME_UNAVAILABLE_REASON");
    };
    for (const bool shared : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (shared ? ", memo open" : ""));
            OneArray tree(shared);
            const auto& controller = tree.controller;
            const auto& array = tree.array;
            const auto& logical = tree.logical;
            // The second logical drive joins the array before the first question and stays as
            // built until its attributes change further down, so it has no part in the first
            // reasons.
            const auto other = attach(array->getDevicePtr(), SchemaTest::logicalDrive(1));
            receiveAll(*array, c.array);
            receiveAll(*controller, c.controller);
            receiveAll(*logical, c.logical);
            EXPECT_EQ(c.reason, reasonOf(logical->getDevicePtr()));
            // The second question follows with nothing changed in between, so with a memo open it
            // covers the path of a kept answer.
            EXPECT_EQ(c.reason, reasonOf(logical->getDevicePtr())) << "asked again";

            // Changes on the devices around it, one after another.
            controller->Receive(Core::Attribute("ATTR_NAME_TRANSFORMATION_CACHE_SIZE", "0"));
            // Prepares the third step: encryption support is on from here, but with the drive's
            // status set to OK next it gives no refusal yet.
            controller->Receive(Core::Attribute("ATTR_NAME_ENCRYPTION_SUPPORTED", "ATTR_VALUE_ENCRYPTION_SUPPORTED_TRUE"));
            // Takes away the drive's own reasons, not configured and rekeying, so that the lost
            // transformation memory is what remains to be reported.
            logical->Receive(Core::Attribute("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"));
            // A transforming array is reported ahead of the missing memory, so that case keeps its
            // reason. The case "capable" goes from an empty reason to the size one.
            EXPECT_EQ(c.reason == transforming ? c.reason : sizeZero, reasonOf(logical->getDevicePtr()))
                << "the controller lost its transformation memory";
            other->Receive(Core::Attribute("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON"));
            other->Receive(Core::Attribute("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_WITHOUT_KEY"));
            // The cache size is still 0 here, yet the encryption reason is expected: it ranks
            // above the size. The drive being asked has not changed; the reason comes from its
            // neighbour in the array.
            EXPECT_EQ(c.reason == transforming ? c.reason : encryption, reasonOf(logical->getDevicePtr()))
                << "another logical drive of the array waits for its key";
            array->Receive(Core::Attribute("ATTR_NAME_IS_ARRAY_TRANSFORMING", "ATTR_VALUE_IS_ARRAY_TRANSFORMING_TRUE"));
            // Size 0 and the missing key both still apply, so this fixes the full ranking:
            // transforming first, then encryption, then size.
            EXPECT_EQ(transforming, reasonOf(logical->getDevicePtr())) << "the array transforms";
        }
}

} // namespace
