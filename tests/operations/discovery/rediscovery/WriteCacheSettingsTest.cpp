/*
 * Checks the operation that controls command caching, along with the capabilities it offers and
 * the filter that decides where it is available. Performed on the root it sets the process-wide
 * switch and the default for devices; performed on a controller it changes that controller's own
 * cache entry. Tests pass arguments through onRoot and onController and then read the global cache
 * state back. Since that state outlives a test, the fixture turns the switch off after its
 * discovery pass and resets both flags at the end.
 */
#include "core/capabilities/Capability.h"
#include "core/devicemodel/ModRoot.h"
#include "operations/discovery/rediscovery/WriteCacheSettings.h"
#include "tests/operations/discovery/ArrayFixture.h"
#include "transport/cache/CommandCache.h"
#include "transport/handles/DeviceHandle.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace DiscoveryTest;

// The map hands the arguments over sorted by name, one value for each, so the order in which a
// test writes them has no effect on the operation.
Common::shared_ptr<Core::DeviceOperation> withArguments(const std::map<std::string, std::string>& arguments)
{
    Common::shared_ptr<Core::DeviceOperation> operation(new Operations::WriteCacheSettings());
    for (const auto& argument : arguments)
        operation->SetArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_ABSOLUTE,
                                                               Core::Attribute(argument.first, argument.second)));
    return operation;
}

// The values of one class of a capability, each with its marks: "value"
// with "*" when default and "+" when current.
std::vector<std::string> valuesOf(const Common::shared_ptr<Core::Capability>& capability, const std::string& name)
{
    // A value that is both default and current reads "VALUE*+". The result stays empty when the
    // capability has no class of that name, which tests use to check that a class is not offered.
    std::vector<std::string> values;
    for (auto argument = capability->beginChild(); argument != capability->endChild(); ++argument) {
        if ((*argument)->getValueFor("ATTR_NAME_ATTRIBUTE_NAME") != name)
            continue;
        // The capability has two levels: its children are the argument classes, and their children
        // are the values on offer.
        for (auto value = (*argument)->beginChild(); value != (*argument)->endChild(); ++value)
            values.push_back((*value)->getValueFor(name) +
                             ((*value)->hasAttribute("ATTR_NAME_DEFAULT_VALUE") ? "*" : "") +
                             ((*value)->hasAttribute("ATTR_NAME_CURRENT_VALUE") ? "+" : ""));
    }
    return values;
}

class CacheSettings : public ::testing::Test, public ControllerFixture {
protected:
    CacheSettings()
    {
        controllerWith(Sim::BmicControllerProfile());
        machine.reenumerate();
        // Done after the pass, so each test starts with the switch off whatever discovery did to
        // it.
        SetCommandCacheState(false);
    }
    ~CacheSettings() override
    {
        SetCommandCacheState(false);
        SetDefaultCacheFlag(false);
    }
    std::string handle() const { return machine.controllers[0]->handle; }
    Core::OperationReturn onRoot(const std::map<std::string, std::string>& arguments)
    {
        return machine.root()->perform(withArguments(arguments));
    }
    Core::OperationReturn onController(const std::map<std::string, std::string>& arguments)
    {
        return controller()->perform(withArguments(arguments));
    }
    // The controller's entry with one cached BMIC answer.
    void cacheOneAnswer()
    {
        InsertCacheState(handle());
        SetCacheStateForDevice(handle(), true);
        // One default-constructed answer is enough for the entry to count as having contents. The
        // map is indexed by a key derived from the handle, not by the handle itself.
        g_cacheStateMap[Core::SysMod::getDeviceUniqueKey(handle())].bmicReads[1] = _BMIC_READ_CACHE();
    }
};

// Switching on needs both arguments, while switching off needs the switch argument alone. With a
// missing argument the operation must change nothing and must name the argument it lacks.
TEST_F(CacheSettings, TheRootSetsTheSwitchAndTheDefaultOnlyWithItsArguments)
{
    EXPECT_TRUE(onRoot({{"ATTR_NAME_COMMAND_CACHE", "ATTR_VALUE_COMMAND_CACHE_DISABLED"}}));
    EXPECT_FALSE(GetCommandCacheState());
    EXPECT_FALSE(GetDefaultCacheFlag());

    const Core::OperationReturn missing = onRoot({{"ATTR_NAME_COMMAND_CACHE", "ATTR_VALUE_COMMAND_CACHE_ENABLED"}});
    EXPECT_EQ("ATTR_VALUE_STATUS_ARGUMENT_MISSING", missing.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ("ATTR_NAME_DEVICE_CACHE_DEFAULT", missing.getValueFor("ATTR_NAME_ARGUMENT_NAME"));
    // Still off: the missing default is noticed before the switch is touched.
    EXPECT_FALSE(GetCommandCacheState());
    // With no arguments at all, the switch is the one reported.
    EXPECT_EQ("ATTR_NAME_COMMAND_CACHE", onRoot({}).getValueFor("ATTR_NAME_ARGUMENT_NAME"));

    // The switch is set first: switching off then enabling the default
    // leaves the default on.
    EXPECT_TRUE(onRoot({{"ATTR_NAME_COMMAND_CACHE", "ATTR_VALUE_COMMAND_CACHE_DISABLED"},
                        {"ATTR_NAME_DEVICE_CACHE_DEFAULT", "ATTR_VALUE_DEVICE_CACHE_DEFAULT_ENABLED"}}));
    EXPECT_FALSE(GetCommandCacheState());
    EXPECT_TRUE(GetDefaultCacheFlag());

    // Enabling an enabled cache keeps the entries and their results.
    EXPECT_TRUE(onRoot({{"ATTR_NAME_COMMAND_CACHE", "ATTR_VALUE_COMMAND_CACHE_ENABLED"},
                        {"ATTR_NAME_DEVICE_CACHE_DEFAULT", "ATTR_VALUE_DEVICE_CACHE_DEFAULT_ENABLED"}}));
    // Enabling again must not start from an empty cache, so there has to be a result that could
    // get lost.
    cacheOneAnswer();
    EXPECT_TRUE(onRoot({{"ATTR_NAME_COMMAND_CACHE", "ATTR_VALUE_COMMAND_CACHE_ENABLED"},
                        {"ATTR_NAME_DEVICE_CACHE_DEFAULT", "ATTR_VALUE_DEVICE_CACHE_DEFAULT_ENABLED"}}));
    EXPECT_TRUE(GetCacheHasContentsForDevice(handle()));
    // The switch is on by now, so the enabled value carries both the default and the current mark.
    EXPECT_EQ((std::vector<std::string>{"ATTR_VALUE_COMMAND_CACHE_DISABLED", "ATTR_VALUE_COMMAND_CACHE_ENABLED*+"}),
              valuesOf(Operations::WriteCacheSettings().getCapabilityPtr(machine.root()), "ATTR_NAME_COMMAND_CACHE"));
}

TEST_F(CacheSettings, AControllerSwitchesAndEmptiesItsOwnEntry)
{
    // The filter test below shows that a controller is refused while the switch is off and while
    // it has no entry, so both are set up first.
    SetCommandCacheState(true);
    cacheOneAnswer();
    Operations::WriteCacheSettings operation;
    // The clear class is offered because the entry holds an answer. Its values carry no current
    // mark, just the default.
    EXPECT_EQ((std::vector<std::string>{"ATTR_VALUE_CLEAR_DEVICE_CACHE_FALSE*", "ATTR_VALUE_CLEAR_DEVICE_CACHE_TRUE"}),
              valuesOf(operation.getCapabilityPtr(controller()), "ATTR_NAME_CLEAR_DEVICE_CACHE"));

    // Enabled with the clear argument: the results go, the state stays on.
    EXPECT_TRUE(onController({{"ATTR_NAME_DEVICE_CACHE", "ATTR_VALUE_DEVICE_CACHE_ENABLED"},
                              {"ATTR_NAME_CLEAR_DEVICE_CACHE", "ATTR_VALUE_CLEAR_DEVICE_CACHE_TRUE"}}));
    EXPECT_TRUE(GetCacheStateForDevice(handle()));
    EXPECT_FALSE(GetCacheHasContentsForDevice(handle()));
    // Without results the clear class is not offered.
    EXPECT_TRUE(valuesOf(operation.getCapabilityPtr(controller()), "ATTR_NAME_CLEAR_DEVICE_CACHE").empty());

    // Disabled (or any other text): the state goes off.
    for (const char* value : {"ATTR_VALUE_DEVICE_CACHE_DISABLED", ""}) {
        // Turned on again in each round, since the round before switched it off and the check
        // would then pass without the operation doing anything.
        SetCacheStateForDevice(handle(), true);
        EXPECT_TRUE(onController({{"ATTR_NAME_DEVICE_CACHE", value},
                                  {"ATTR_NAME_CLEAR_DEVICE_CACHE", "ATTR_VALUE_CLEAR_DEVICE_CACHE_TRUE"}}));
        EXPECT_FALSE(GetCacheStateForDevice(handle())) << value;
    }
    EXPECT_EQ("ATTR_NAME_DEVICE_CACHE", onController({}).getValueFor("ATTR_NAME_ARGUMENT_NAME"));
}

// The filter looks at the switch first and at the controller's entry second, so each step below
// removes one reason and uncovers the next. The root is accepted even with the switch off.
TEST_F(CacheSettings, TheFilterFollowsTheSwitchAndTheControllersEntry)
{
    const Operations::WriteCacheSettingsFilter filter;
    EXPECT_TRUE(filter.applyImpl(machine.root()));
    const auto reason = [&](const Common::shared_ptr<Core::Device>& device) {
        return filter.applyImpl(device).getValueFor("ATTR_NAME_UNAVAILABLE_REASON");
    };
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_COMMAND_CACHE_DISABLED", reason(controller()));
    SetCommandCacheState(true);
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_DEVICE_NOT_YET_CACHED", reason(controller()));
    // Having an entry is enough; its caching state need not be turned on.
    InsertCacheState(handle());
    EXPECT_TRUE(filter.applyImpl(controller()));
    // The object is a ModRoot whose type attribute is changed to that of an array. The real root
    // was accepted and this one is not, so the filter goes by the attribute and not by the C++
    // class.
    Common::shared_ptr<Core::Device> other(new Schema::ModRoot());
    other->Receive(Core::Attribute("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY"));
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", reason(other));
}

} // namespace
