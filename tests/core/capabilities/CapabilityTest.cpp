// Capability trees: classes, instances and how an instance joins a class.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/capabilities/Capability.h"
#include "core/capabilities/CapabilityPublisher.h"
#include "core/module/KAVUModVocabulary.h"

namespace {

namespace Names = Interface::KAVUMod::Capability;
using Core::Attribute;
using Core::Capability;
using CapabilityPtr = Common::shared_ptr<Capability>;

// Checks the nodes capability trees are built from: the attributes their constructors store, what
// changes when an instance is subscribed to a class, and how copies differ from clones. A class
// names an argument, and an instance subscribed to it gives up its generic value attribute for one
// carrying that name. The class then uses this attribute to keep one child per value. The tests
// read nodes back through the child and attribute iterators, and the last one covers a publisher
// that has no tree of its own.
CapabilityPtr bufferSizeClass()
{
    return CapabilityPtr(new CapabilityClass("ATTR_NAME_BUFFER_SIZE", Names::ATTR_VALUE_INSTANCE_TYPE_NUMERIC,
                                             Names::ATTR_VALUE_CARDINALITY_SINGLE, Names::ATTR_VALUE_ACTION_ABSOLUTE,
                                             Names::ATTR_VALUE_INSTANCE_RANGE_CLOSED));
}

// The instance starts outside any class, with its value under the generic instance attribute;
// subscribing it to a class is what renames that attribute.
CapabilityPtr instance(const Core::AttributeValue& value, bool isDefault = false, bool isCurrent = false)
{
    return CapabilityPtr(new CapabilityInstance(value, isDefault, isCurrent));
}

// The pointers are borrowed: they identify nodes by address and are good only while the tree holds
// those nodes. The order is that of the child list, which the tests rely on.
std::vector<const Capability*> childrenOf(const Capability& node)
{
    std::vector<const Capability*> children;
    for (auto it = node.beginChild(); it != node.endChild(); ++it)
        children.push_back(it->get());
    return children;
}

// Returns names in the bag's own iteration order, which is not the order of the constructor's
// arguments: the current marker comes out before the default one.
std::vector<std::string> attributeNamesOf(const Capability& node)
{
    std::vector<std::string> names;
    for (auto it = node.beginAttribute(); it != node.endAttribute(); ++it)
        names.push_back(it->first);
    return names;
}

TEST(Capability, NodesCarryTheirTypeAndConstructorAttributes)
{
    Capability root;
    EXPECT_EQ(Names::ATTR_NAME_CAPABILITY, root.type());
    EXPECT_TRUE(attributeNamesOf(root).empty());
    EXPECT_TRUE(root.beginChild() == root.endChild());

    CapabilityPtr argument = bufferSizeClass();
    EXPECT_EQ(Names::ATTR_NAME_CAPABILITY_CLASS, argument->type());
    EXPECT_EQ("ATTR_NAME_BUFFER_SIZE", argument->getValueFor(Names::ATTR_NAME_ATTRIBUTE_NAME));
    EXPECT_EQ(Names::ATTR_VALUE_INSTANCE_TYPE_NUMERIC, argument->getValueFor(Names::ATTR_NAME_INSTANCE_TYPE));
    EXPECT_EQ(Names::ATTR_VALUE_CARDINALITY_SINGLE, argument->getValueFor(Names::ATTR_NAME_CARDINALITY));
    EXPECT_EQ(Names::ATTR_VALUE_ACTION_ABSOLUTE, argument->getValueFor(Names::ATTR_NAME_ACTION));
    EXPECT_EQ(Names::ATTR_VALUE_INSTANCE_RANGE_CLOSED, argument->getValueFor(Names::ATTR_NAME_INSTANCE_RANGE));
    // Constructor arguments are stored even when empty.
    CapabilityClass blank("", "", "", "", "");
    // Five arguments give five attributes, so an empty text remains distinguishable from an
    // attribute that was not set.
    EXPECT_EQ(5u, attributeNamesOf(blank).size());

    const struct {
        bool isDefault;
        bool isCurrent;
        std::vector<std::string> names;
    } cases[] = {
        {false, false, {Names::ATTR_NAME_CAPABILITY_INSTANCE}},
        {true, false, {Names::ATTR_NAME_CAPABILITY_INSTANCE, Names::ATTR_NAME_DEFAULT_VALUE}},
        {false, true, {Names::ATTR_NAME_CAPABILITY_INSTANCE, Names::ATTR_NAME_CURRENT_VALUE}},
        {true, true,
         {Names::ATTR_NAME_CAPABILITY_INSTANCE, Names::ATTR_NAME_CURRENT_VALUE, Names::ATTR_NAME_DEFAULT_VALUE}},
    };
    for (const auto& c : cases) {
        // The value goes in as a number and is read back as the text "512".
        CapabilityPtr value = instance(static_cast<unsigned int>(512), c.isDefault, c.isCurrent);
        EXPECT_EQ(Names::ATTR_NAME_CAPABILITY_INSTANCE, value->type());
        EXPECT_EQ(c.names, attributeNamesOf(*value));
        EXPECT_EQ("512", value->getValueFor(Names::ATTR_NAME_CAPABILITY_INSTANCE));
        // A false flag leaves its marker out altogether; it is not stored as a "false" value, as
        // the name lists above show.
        EXPECT_EQ(c.isDefault, value->hasAttributeAndIs(Names::ATTR_NAME_DEFAULT_VALUE, Names::ATTR_VALUE_DEFAULT_VALUE_TRUE));
        EXPECT_EQ(c.isCurrent, value->hasAttributeAndIs(Names::ATTR_NAME_CURRENT_VALUE, Names::ATTR_VALUE_CURRENT_VALUE_TRUE));
    }
}

TEST(Capability, AnInstanceJoiningAClassStatesItsValueUnderTheArgumentName)
{
    CapabilityPtr argument = bufferSizeClass();
    CapabilityPtr value = instance(static_cast<unsigned int>(512), true);
    argument->Subscribe(value);
    EXPECT_EQ("512", value->getValueFor("ATTR_NAME_BUFFER_SIZE"));
    // The value is moved, not copied: the generic attribute is gone, while the default marker
    // stays where it was.
    EXPECT_FALSE(value->hasAttribute(Names::ATTR_NAME_CAPABILITY_INSTANCE));
    EXPECT_TRUE(value->hasAttribute(Names::ATTR_NAME_DEFAULT_VALUE));

    // Under a plain node nothing moves.
    Capability root;
    CapabilityPtr loose = instance("x");
    root.Subscribe(loose);
    EXPECT_EQ("x", loose->getValueFor(Names::ATTR_NAME_CAPABILITY_INSTANCE));
    // A class under the root is only appended.
    root.Subscribe(argument);
    // Both children are kept in the order they were subscribed, since a plain node compares no
    // values.
    EXPECT_EQ((std::vector<const Capability*>{loose.get(), argument.get()}), childrenOf(root));
}

TEST(Capability, AClassHoldsOneInstancePerValueTheNewestLast)
{
    CapabilityPtr argument = bufferSizeClass();
    CapabilityPtr one = instance("1");
    CapabilityPtr two = instance("2");
    CapabilityPtr oneAgain = instance("1", true);
    argument->Subscribe(one);
    argument->Subscribe(two);
    argument->Subscribe(oneAgain);
    // The values arrive as 1, 2, 1. The second "1" pushes out the first and goes to the end,
    // leaving 2, 1. Only the value counts: the newcomer carries a default marker that the old one
    // lacked.
    EXPECT_EQ((std::vector<const Capability*>{two.get(), oneAgain.get()}), childrenOf(*argument));

    // An instance of empty text replaces every child lacking the argument.
    argument->Subscribe(CapabilityPtr(new Capability()));
    // The plain node has no buffer size attribute, which reads as empty text and so equals this
    // instance's value. It is replaced, and three children remain.
    CapabilityPtr empty = instance("");
    argument->Subscribe(empty);
    EXPECT_EQ((std::vector<const Capability*>{two.get(), oneAgain.get(), empty.get()}), childrenOf(*argument));

    argument->Unsubscribe(instance("2"));
    // A separate instance made with the value "2" removes nothing; the next call takes out the
    // child by passing the very node that was subscribed.
    EXPECT_EQ(3u, childrenOf(*argument).size());
    argument->Unsubscribe(two);
    EXPECT_EQ((std::vector<const Capability*>{oneAgain.get(), empty.get()}), childrenOf(*argument));
    // An empty pointer is ignored, so the child list has no null entries for iteration to trip
    // over.
    argument->Subscribe(CapabilityPtr());
    EXPECT_EQ(2u, childrenOf(*argument).size());
}

TEST(Capability, CopiesShareChildrenClonesShareNothing)
{
    CapabilityPtr root(new Capability());
    CapabilityPtr argument = bufferSizeClass();
    root->Subscribe(argument);
    argument->Subscribe(instance("512", true));

    // The copy constructor takes over pointers to the same children, whereas clone makes new nodes
    // all the way down.
    Capability shallow(*root);
    CapabilityPtr deep = root->clone();
    // The class is changed after both copies exist, so the attribute would show up in the clone if
    // the clone still shared this node.
    argument->Receive(Attribute(Names::ATTR_NAME_MAXIMUM_VALUE, "4096"));

    EXPECT_EQ(argument.get(), childrenOf(shallow).at(0));
    const Capability* clonedClass = childrenOf(*deep).at(0);
    EXPECT_NE(argument.get(), clonedClass);
    EXPECT_FALSE(clonedClass->hasAttribute(Names::ATTR_NAME_MAXIMUM_VALUE));
    // The cloned instance keeps its value under the argument name it received when the original
    // joined its class.
    EXPECT_EQ("512", childrenOf(*clonedClass).at(0)->getValueFor("ATTR_NAME_BUFFER_SIZE"));

    // The clone of a class is a class by its type text and renames instances.
    CapabilityPtr classClone = argument->clone();
    EXPECT_EQ(Names::ATTR_NAME_CAPABILITY_CLASS, classClone->type());
    CapabilityPtr value = instance("1024");
    classClone->Subscribe(value);
    EXPECT_EQ("1024", value->getValueFor("ATTR_NAME_BUFFER_SIZE"));
    // The instance "1024" went into the clone only; the original class still has just its "512".
    EXPECT_EQ(1u, childrenOf(*argument).size());
}

TEST(CapabilityPublisher, DefaultsToAnEmptyRoot)
{
    Core::CapabilityPublisher publisher;
    // The device pointer is empty, and the default publisher still answers with a root node
    // instead of a null pointer.
    CapabilityPtr capability = publisher.getCapabilityPtr(Common::shared_ptr<Core::Device>());
    ASSERT_TRUE(capability);
    EXPECT_EQ(Names::ATTR_NAME_CAPABILITY, capability->type());
    EXPECT_TRUE(capability->beginChild() == capability->endChild());
}

} // namespace
