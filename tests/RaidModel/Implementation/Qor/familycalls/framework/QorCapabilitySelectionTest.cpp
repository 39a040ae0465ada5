// Arguments taken from an operation's capability tree: class nodes among
// the direct children only, values by exact text, limits as numbers and
// drives offered by unique id.
#include "RaidModel/Implementation/Qor/familycalls/framework/QorCapabilitySelection.h"
#include "core/attributes/Attribute.h"
#include "core/capabilities/Capability.h"
#include "core/module/KAVUModVocabulary.h"
#include "tests/RaidModel/Implementation/Qor/FrameworkTree.h"

#include <gtest/gtest.h>

namespace {

namespace Names = Interface::KAVUMod::Capability;
using namespace QorCapabilitySelection;

CapabilityPtr makeClass(const char* argument)
{
    return CapabilityPtr(new CapabilityClass(argument, Names::ATTR_VALUE_INSTANCE_TYPE_STRING,
                                             Names::ATTR_VALUE_CARDINALITY_MULTIPLE, Names::ATTR_VALUE_ACTION_ABSOLUTE,
                                             Names::ATTR_VALUE_INSTANCE_RANGE_CLOSED));
}

CapabilityPtr addValue(const CapabilityPtr& parent, const char* value)
{
    CapabilityPtr node(new CapabilityInstance(value, false, false));
    parent->Subscribe(node);
    return node;
}

// ROOT
//   EXPAND_TYPE: ORIGINAL, ADD_PARITY_GROUPS
//     under ORIGINAL: UNIQUE_ID (min 2, max 8, step 2): D1, D2
struct ExpandTree {
    CapabilityPtr root{new Core::Capability()};
    CapabilityPtr type = makeClass("ATTR_NAME_EXPAND_TYPE");
    CapabilityPtr drives = makeClass("ATTR_NAME_UNIQUE_ID");
    CapabilityPtr original, parity;

    ExpandTree()
    {
        root->Subscribe(type);
        original = addValue(type, "ATTR_VALUE_EXPAND_TYPE_ORIGINAL");
        parity = addValue(type, "ATTR_VALUE_EXPAND_TYPE_ADD_PARITY_GROUPS");
        original->Subscribe(drives);
        drives->Receive(Core::Attribute("ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM", "2"));
        drives->Receive(Core::Attribute("ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM", "8"));
        drives->Receive(Core::Attribute("ATTR_NAME_CARDINALITY_MULTIPLE_INCREMENT", "2"));
        addValue(drives, "D1");
        addValue(drives, "D2");
    }
};

TEST(QorCapabilitySelection, ClassValueAndLimitsStepByStep)
{
    ExpandTree tree;
    CapabilityPtr type = classNode(tree.root, "ATTR_NAME_EXPAND_TYPE");
    ASSERT_EQ(tree.type, type);
    EXPECT_FALSE(classNode(tree.root, "ATTR_NAME_UNIQUE_ID")) << "a class below a value is not found from the root";
    EXPECT_EQ(tree.parity, chooseValue(type, "ATTR_NAME_EXPAND_TYPE", "ATTR_VALUE_EXPAND_TYPE_ADD_PARITY_GROUPS"));
    EXPECT_FALSE(chooseValue(type, "ATTR_NAME_EXPAND_TYPE", "attr_value_expand_type_original"));
    EXPECT_FALSE(chooseValue(type, "ATTR_NAME_EXPAND_TYPE", "ATTR_VALUE_EXPAND_TYPE_ORIGINA"));

    CapabilityPtr drives = classNode(chooseValue(type, "ATTR_NAME_EXPAND_TYPE", "ATTR_VALUE_EXPAND_TYPE_ORIGINAL"),
                                     "ATTR_NAME_UNIQUE_ID");
    ASSERT_EQ(tree.drives, drives);
    EXPECT_EQ(2u, limit(drives, "ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM"));
    EXPECT_EQ(8u, limit(drives, "ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM"));
    EXPECT_EQ(2u, limit(drives, "ATTR_NAME_CARDINALITY_MULTIPLE_INCREMENT"));
    EXPECT_EQ(0u, limit(type, "ATTR_NAME_CARDINALITY_MULTIPLE_INCREMENT")) << "an absent limit reads as 0";
    EXPECT_FALSE(classNode(tree.parity, "ATTR_NAME_UNIQUE_ID")) << "the other type has no drive class";
}

TEST(QorCapabilitySelection, EmptyInputsGiveEmptyResults)
{
    EXPECT_FALSE(capabilityTree(Common::shared_ptr<Core::DeviceOperation>(), FrameworkTree::controller()));
    EXPECT_FALSE(classNode(CapabilityPtr(), "ATTR_NAME_RAID"));
    EXPECT_FALSE(classNode(CapabilityPtr(new Core::Capability()), "ATTR_NAME_RAID"));
    EXPECT_FALSE(chooseValue(CapabilityPtr(), "ATTR_NAME_RAID", "ATTR_VALUE_RAID_0"));
    EXPECT_EQ(0u, limit(CapabilityPtr(), "ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM"));
    EXPECT_FALSE(offersDevice(CapabilityPtr(), FrameworkTree::controller()));
}

TEST(QorCapabilitySelection, DriveOfferedByItsUniqueId)
{
    ExpandTree tree;
    EXPECT_TRUE(offersDevice(tree.drives, FrameworkTree::drive(1, {{"ATTR_NAME_UNIQUE_ID", "D2"}})));
    EXPECT_FALSE(offersDevice(tree.drives, FrameworkTree::drive(2, {{"ATTR_NAME_UNIQUE_ID", "D3"}})));
    EXPECT_FALSE(offersDevice(tree.drives, FrameworkTree::drive(3, {{"ATTR_NAME_UNIQUE_ID", "D"}})));
}

} // namespace
