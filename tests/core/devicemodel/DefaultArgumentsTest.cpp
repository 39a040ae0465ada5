// Filling an operation's arguments from its capability tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/capabilities/Capability.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/module/KAVUModVocabulary.h"
#include "tests/core/OperationArguments.h"

namespace {

namespace Names = Interface::KAVUMod::Capability;
using Core::Attribute;
using Core::Capability;
using Core::DeviceOperation;
using CapabilityPtr = Common::shared_ptr<Capability>;

// A write operation whose capability is the tree a test builds.
class ConfigureOperation : public DeviceOperation {
public:
    // The base class receives the pass mask here, while the tests vary only the capability tree. A
    // test fills that tree first, may give some arguments, and then calls fill, which compares the
    // two.
    ConfigureOperation() : DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}
    std::string nameImpl() const override { return "OPERATION_WRITE_CONFIGURE"; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    // Ignores the device, which is why fill can pass an empty one. The same tree is returned on
    // each call, so a second fill works against the same nodes as the first.
    CapabilityPtr getCapabilityPtr(Common::shared_ptr<Core::Device>) override { return capability; }
    CapabilityPtr capability{new Capability()};
};

// The action is the one property the tests vary, as it decides whether and how the class turns
// into arguments.
CapabilityPtr addClass(const CapabilityPtr& parent, const char* argument, const char* action)
{
    CapabilityPtr node(new CapabilityClass(argument, Names::ATTR_VALUE_INSTANCE_TYPE_STRING,
                                           Names::ATTR_VALUE_CARDINALITY_SINGLE, action,
                                           Names::ATTR_VALUE_INSTANCE_RANGE_CLOSED));
    parent->Subscribe(node);
    return node;
}

// The parent must be a class for the value to be stored under the argument's name; a given
// argument is matched against that name and value.
CapabilityPtr addInstance(const CapabilityPtr& parent, const char* value, bool isDefault = false)
{
    CapabilityPtr node(new CapabilityInstance(value, isDefault, false));
    parent->Subscribe(node);
    return node;
}

// Adds the argument with the absolute action, which appears as the prefix "8:" in the expected
// lists.
void give(DeviceOperation& operation, const char* name, const char* value)
{
    operation.SetArgument(DeviceOperation::Argument(DeviceOperation::ACTION_ABSOLUTE, Attribute(name, value)));
}

DeviceOperation::EnSetDefaultArguments fill(DeviceOperation& operation)
{
    return operation.setDefaultArguments(Common::shared_ptr<Core::Device>());
}

// RAID (absolute): "1" (default), "5"
//   under "1": STRIPE (absolute): "64" (default), "128"
//   under "5": PARITY (absolute): "left" (default)
// NAME (absolute): no default
struct RaidOperation : ConfigureOperation {
    RaidOperation()
    {
        // Classes for STRIPE and PARITY are placed under single RAID values, so which of them
        // applies depends on the RAID value that was given or filled in.
        CapabilityPtr raid = addClass(capability, "RAID", Names::ATTR_VALUE_ACTION_ABSOLUTE);
        CapabilityPtr raid1 = addInstance(raid, "1", true);
        CapabilityPtr stripe = addClass(raid1, "STRIPE", Names::ATTR_VALUE_ACTION_ABSOLUTE);
        addInstance(stripe, "64", true);
        addInstance(stripe, "128");
        CapabilityPtr raid5 = addInstance(raid, "5");
        CapabilityPtr parity = addClass(raid5, "PARITY", Names::ATTR_VALUE_ACTION_ABSOLUTE);
        addInstance(parity, "left", true);
        CapabilityPtr name = addClass(capability, "NAME", Names::ATTR_VALUE_ACTION_ABSOLUTE);
        addInstance(name, "a");
    }
};

TEST(DefaultArguments, DefaultsAreFilledAlongTheChosenValues)
{
    RaidOperation defaults;
    give(defaults, "NAME", "a");
    EXPECT_EQ(DeviceOperation::DEFAULT_ARGUMENTS_COMPLETE, fill(defaults));
    // The given argument stays first and the filled ones follow. RAID has no given value, so its
    // default "1" is added, and that choice brings in STRIPE with its default "64".
    EXPECT_EQ((std::vector<std::string>{"8:NAME=a", "8:RAID=1", "8:STRIPE=64"}), argumentsOf(defaults));

    // A given value leads to the classes under its own instance.
    RaidOperation given;
    give(given, "RAID", "5");
    give(given, "NAME", "a");
    EXPECT_EQ(DeviceOperation::DEFAULT_ARGUMENTS_COMPLETE, fill(given));
    // With RAID=5 given, the default "1" plays no part: PARITY is filled from under "5", and
    // STRIPE does not appear.
    EXPECT_EQ((std::vector<std::string>{"8:RAID=5", "8:NAME=a", "8:PARITY=left"}), argumentsOf(given));

    // Filling again adds nothing: what was filled is now validated.
    EXPECT_EQ(DeviceOperation::DEFAULT_ARGUMENTS_COMPLETE, fill(given));
    EXPECT_EQ(3u, argumentsOf(given).size());
}

TEST(DefaultArguments, MissingAndInvalidResults)
{
    // NAME has no default and was not given.
    RaidOperation missing;
    EXPECT_EQ(DeviceOperation::DEFAULT_ARGUMENTS_MISSING, fill(missing));
    // A missing argument does not stop the filling: RAID and STRIPE get their defaults although
    // the result reports NAME as missing.
    EXPECT_EQ((std::vector<std::string>{"8:RAID=1", "8:STRIPE=64"}), argumentsOf(missing));

    // A value no instance has: nothing below it is filled.
    RaidOperation invalid;
    give(invalid, "RAID", "6");
    EXPECT_EQ(DeviceOperation::DEFAULT_ARGUMENTS_INVALID, fill(invalid));
    // The unmatched value stays in the list and is not replaced by the default. NAME is missing
    // here as well, but the result is still invalid.
    EXPECT_EQ((std::vector<std::string>{"8:RAID=6"}), argumentsOf(invalid));

    // Invalid outranks missing in either order.
    ConfigureOperation both;
    // FIRST and THIRD have no instances and therefore no default, so each counts as missing. They
    // stand before and after SECOND, whose given value "bad" matches no instance, which tests both
    // orders in one pass.
    addClass(both.capability, "FIRST", Names::ATTR_VALUE_ACTION_ABSOLUTE);
    CapabilityPtr second = addClass(both.capability, "SECOND", Names::ATTR_VALUE_ACTION_ABSOLUTE);
    addInstance(second, "ok", true);
    addClass(both.capability, "THIRD", Names::ATTR_VALUE_ACTION_BOTH);
    give(both, "SECOND", "bad");
    EXPECT_EQ(DeviceOperation::DEFAULT_ARGUMENTS_INVALID, fill(both));

    // Each of several given values is checked.
    RaidOperation several;
    give(several, "NAME", "a");
    give(several, "RAID", "1");
    give(several, "RAID", "7");
    EXPECT_EQ(DeviceOperation::DEFAULT_ARGUMENTS_INVALID, fill(several));
    // The valid RAID=1 still leads to STRIPE=64, even though RAID=7 beside it makes the whole
    // result invalid.
    EXPECT_EQ((std::vector<std::string>{"8:NAME=a", "8:RAID=1", "8:RAID=7", "8:STRIPE=64"}), argumentsOf(several));
}

TEST(DefaultArguments, ActionsDecideWhatIsSet)
{
    ConfigureOperation operation;
    // Relative: every instance, the default as action 1, the others as 4.
    CapabilityPtr spares = addClass(operation.capability, "SPARE", Names::ATTR_VALUE_ACTION_RELATIVE);
    // No SPARE value is given, and still all three instances become arguments; an absolute class
    // would add only its default.
    addInstance(spares, "d1");
    addInstance(spares, "d2", true);
    addInstance(spares, "d3");
    // Both: like absolute; two defaults give two arguments of one name.
    CapabilityPtr modes = addClass(operation.capability, "MODE", Names::ATTR_VALUE_ACTION_BOTH);
    addInstance(modes, "m1", true);
    addInstance(modes, "m2", true);
    // No action: no argument of its own, but its default's classes count.
    CapabilityPtr plain = addClass(operation.capability, "PLAIN", Names::ATTR_VALUE_ACTION_NONE);
    // PLAIN is absent from the expected list, yet its default "p" is followed, and NESTED=n is
    // found beneath it.
    CapabilityPtr chosen = addInstance(plain, "p", true);
    CapabilityPtr nested = addClass(chosen, "NESTED", Names::ATTR_VALUE_ACTION_ABSOLUTE);
    addInstance(nested, "n", true);

    EXPECT_EQ(DeviceOperation::DEFAULT_ARGUMENTS_COMPLETE, fill(operation));
    EXPECT_EQ((std::vector<std::string>{"4:SPARE=d1", "1:SPARE=d2", "4:SPARE=d3", "8:MODE=m1", "8:MODE=m2",
                                        "8:NESTED=n"}),
              argumentsOf(operation));
    // A lookup by name returns the first entry, so it gives "d1" here although "d2" is the default
    // instance.
    EXPECT_EQ("d1", operation.getArgValue("SPARE"));
    EXPECT_EQ("m1", operation.getArgValue("MODE"));

    EXPECT_EQ(DeviceOperation::DEFAULT_ARGUMENTS_COMPLETE, fill(operation));
    // The six arguments from the first fill now count as given values. Each matches an instance,
    // including both MODE entries, so none is added twice.
    EXPECT_EQ(6u, argumentsOf(operation).size());
}

TEST(DefaultArguments, AnOperationWithoutArgumentsIsLeftAlone)
{
    ConfigureOperation empty;
    give(empty, "GIVEN", "x");
    // The tree has a root but no classes. GIVEN belongs to no class, and that alone does not make
    // the result invalid.
    EXPECT_EQ(DeviceOperation::DEFAULT_ARGUMENTS_COMPLETE, fill(empty));
    EXPECT_EQ((std::vector<std::string>{"8:GIVEN=x"}), argumentsOf(empty));

    ConfigureOperation none;
    // An operation whose capability pointer is empty is treated like one with nothing to fill.
    none.capability = CapabilityPtr();
    EXPECT_EQ(DeviceOperation::DEFAULT_ARGUMENTS_COMPLETE, fill(none));
}

} // namespace
