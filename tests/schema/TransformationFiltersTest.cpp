// The controller's cache test a transformation chains: a healthy or
// unconfigured cache, or powerless transformation, and no disabled cache;
// shared between the devices below the controller while a search memo
// keeps it.
#include "schema/TransformationFilters.h"

#include "core/DeviceSearchMemo.h"
#include "tests/schema/SchemaTree.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using SchemaTest::attach;
using Values = std::vector<std::pair<const char*, const char*>>;

TEST(TransformationFilters, CacheStatusOfTheController)
{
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
    for (const bool shared : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (shared ? ", memo open" : ""));
            const SchemaTest::DevicePtr root = SchemaTest::newRoot();
            const auto controller = attach(root, SchemaTest::controller("1"));
            const auto array = attach(controller->getDevicePtr(), SchemaTest::array(0, SchemaTest::mapOf(16, {0})));
            const auto logical = attach(array->getDevicePtr(), SchemaTest::logicalDrive(0));
            for (const auto& value : c.controller)
                controller->Receive(Core::Attribute(value.first, value.second));
            std::optional<Core::DeviceSearchMemo> memo;
            if (shared)
                memo.emplace();
            for (const SchemaTest::DevicePtr& device : {array->getDevicePtr(), logical->getDevicePtr()}) {
                const Core::FilterReturn result = FilterCacheStatus().applyImpl(device);
                EXPECT_EQ(result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"), c.reason);
                EXPECT_EQ(result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"), c.comment);
            }
            controller->Receive(Core::Attribute("ATTR_NAME_CACHE_DISABLED", "ATTR_VALUE_CACHE_DISABLED_TRUE"));
            EXPECT_EQ(FilterCacheStatus().applyImpl(logical->getDevicePtr()).getValueFor("ATTR_NAME_UNAVAILABLE_REASON"),
                      bad)
                << "the controller's cache disabled";
        }
    EXPECT_TRUE(FilterCacheStatus().applyImpl(SchemaTest::newRoot())) << "no controller: nothing to refuse";
}

} // namespace
