// Operation results and attribute trees.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/containers/List.h"
#include "core/attributes/AttributeComposite.h"
#include "core/module/KAVUModVocabulary.h"
#include "core/operations/OperationReturn.h"

namespace {

namespace Names = Interface::KAVUMod::OperationReturn;
using Core::Attribute;
using Core::AttributeComposite;
using Core::AttributeValue;
using Core::OperationReturn;
using CompositePtr = Common::shared_ptr<AttributeComposite>;

// Lists the names in stored order and keeps duplicates, so one comparison checks order, count and
// repeated children. The iterator yields pointers to the children, hence the double dereference.
std::vector<std::string> childNames(const AttributeComposite& node)
{
    std::vector<std::string> names;
    for (auto it = node.beginChild(); it != node.endChild(); ++it)
        names.push_back((*it)->first);
    return names;
}

TEST(OperationReturn, TruthFollowsTheStatusTextAlone)
{
    EXPECT_TRUE(OperationReturn());
    EXPECT_EQ(Names::ATTR_VALUE_STATUS_SUCCESS, OperationReturn().getValueFor(Names::ATTR_NAME_STATUS));
    // Truth needs an exact match with the success text: the entry with a trailing blank and the
    // empty one are both false.
    const struct {
        const char* status;
        bool truth;
    } cases[] = {
        {Names::ATTR_VALUE_STATUS_SUCCESS, true},
        {Names::ATTR_VALUE_STATUS_FAILURE, false},
        {Names::ATTR_VALUE_STATUS_DEVICE_DELETED, false},
        {"ATTR_VALUE_STATUS_SUCCESS ", false},
        {"", false},
    };
    for (const auto& c : cases) {
        OperationReturn result(c.status);
        EXPECT_EQ(c.truth, static_cast<bool>(result)) << c.status;
        EXPECT_TRUE(result.hasAttributeAndIs(Names::ATTR_NAME_STATUS, c.status));
        const OperationReturn fromString{std::string(c.status)};
        EXPECT_EQ(c.truth, static_cast<bool>(fromString)) << c.status;
        // A status given as std::string is also held as one, so a typed read with that type works.
        EXPECT_TRUE(fromString.getPublicValueFor(Names::ATTR_NAME_STATUS).holds<std::string>());
    }
    // A null status text is the empty status.
    const OperationReturn none(static_cast<const char*>(nullptr));
    EXPECT_FALSE(none);
    EXPECT_TRUE(none.hasAttributeAndIs(Names::ATTR_NAME_STATUS, ""));

    OperationReturn failed(Names::ATTR_VALUE_STATUS_FAILURE);
    // Details do not touch the truth; only the status decides it.
    failed.Receive(Attribute(Names::ATTR_NAME_ARGUMENT_NAME, "ATTR_NAME_BUFFER_SIZE"));
    EXPECT_FALSE(failed);
    // Receiving a name that is already present replaces its value, so the same object turns from
    // false to true.
    failed.Receive(Attribute(Names::ATTR_NAME_STATUS, Names::ATTR_VALUE_STATUS_SUCCESS));
    EXPECT_TRUE(failed);
    // Without a status attribute the result is false, just as with an empty status.
    failed.Clear(Names::ATTR_NAME_STATUS);
    EXPECT_FALSE(failed);
    // The result's own text is empty although the argument name is still stored in it.
    EXPECT_EQ("", failed.toString());
}

TEST(OperationReturn, CopiesCarryDetailsAndAreIndependent)
{
    OperationReturn failed(Names::ATTR_VALUE_STATUS_ARGUMENT_MISSING);
    failed.Receive(Attribute(Names::ATTR_NAME_ARGUMENT_NAME, "ATTR_NAME_RAID_LEVEL"));
    OperationReturn copy(failed);
    // Overwrites the detail in the copy; the original must keep its own value.
    copy.Receive(Attribute(Names::ATTR_NAME_ARGUMENT_NAME, "changed"));
    EXPECT_EQ("ATTR_NAME_RAID_LEVEL", failed.getValueFor(Names::ATTR_NAME_ARGUMENT_NAME));

    OperationReturn assigned;
    // Present only in the target, to show that assignment replaces the whole attribute set and
    // does not merge the two.
    assigned.Receive(Attribute(Names::ATTR_NAME_OPERATION_NAME, "only in the old one"));
    assigned = failed;
    EXPECT_FALSE(assigned);
    EXPECT_FALSE(assigned.hasAttribute(Names::ATTR_NAME_OPERATION_NAME));
    EXPECT_EQ("ATTR_NAME_RAID_LEVEL", assigned.getValueFor(Names::ATTR_NAME_ARGUMENT_NAME));
}

TEST(OperationReturn, AListOfResultsIsOneValue)
{
    Common::list<OperationReturn> partial;
    partial.push_back(OperationReturn());
    partial.push_back(OperationReturn(Names::ATTR_VALUE_STATUS_FAILURE));
    partial.push_back(OperationReturn());
    OperationReturn summary(Names::ATTR_VALUE_STATUS_OPERATION_RETURN_LIST);
    summary.Receive(Attribute(Names::ATTR_NAME_OPERATION_RETURN_LIST, partial));

    // Read back as a typed value, since the text of a list does not carry the statuses of its
    // results.
    AttributeValue value = summary.getPublicValueFor(Names::ATTR_NAME_OPERATION_RETURN_LIST);
    ASSERT_TRUE(value.holds<Common::list<OperationReturn>>());
    const Common::list<OperationReturn> back = value.get<Common::list<OperationReturn>>();
    ASSERT_EQ(3u, back.size());
    // Steps to the second element, the failure between two successes, so both order and status
    // survived the round trip.
    EXPECT_FALSE(*++back.begin());
    // Results have empty texts, joined by one blank each.
    EXPECT_EQ("  ", value.text());
}

TEST(AttributeComposite, ChildrenAreSharedAndListedInOrderReceived)
{
    CompositePtr root(new AttributeComposite("ROOT", "r"));
    CompositePtr a(new AttributeComposite(Attribute("A", static_cast<unsigned int>(1))));
    CompositePtr b(new AttributeComposite("B", "b"));
    root->Receive(a);
    root->Receive(b);
    // The same object is received twice and listed twice; children are not made unique.
    root->Receive(a);
    EXPECT_EQ((std::vector<std::string>{"A", "B", "A"}), childNames(*root));

    // clear detaches the first entry that is the very object.
    CompositePtr lookalike(new AttributeComposite("A", static_cast<unsigned int>(1)));
    // Equal name and value are not enough, because clear compares object identity. Finding
    // nothing, it returns the end and leaves all three entries.
    EXPECT_TRUE(root->clear(lookalike) == root->endChild());
    EXPECT_EQ(3u, childNames(*root).size());
    // From A, B, A only the first A goes, and the returned iterator stands on the entry that
    // followed it, B. The second A stays although it is the same object.
    auto next = root->clear(a);
    EXPECT_EQ("B", (*next)->first);
    EXPECT_EQ((std::vector<std::string>{"B", "A"}), childNames(*root));

    EXPECT_EQ("", AttributeComposite().first);
    EXPECT_EQ("", AttributeComposite().second.text());
    EXPECT_EQ("", root->toString());
}

TEST(AttributeComposite, CopiesShareChildObjectsNotTheList)
{
    AttributeComposite original("NODE", "v");
    CompositePtr child(new AttributeComposite("CHILD", "old"));
    original.Receive(child);

    // The copy gets its own list of pointers to the same children, so adding to it leaves the
    // original's list alone.
    AttributeComposite copy(original);
    copy.Receive(CompositePtr(new AttributeComposite("ONLY_IN_COPY", "")));
    // Changed after the copy was made, yet visible through it, because both lists point to this
    // one child.
    child->second = AttributeValue("new");

    EXPECT_EQ((std::vector<std::string>{"CHILD"}), childNames(original));
    EXPECT_EQ((std::vector<std::string>{"CHILD", "ONLY_IN_COPY"}), childNames(copy));
    EXPECT_EQ("new", (*copy.beginChild())->second.text());

    AttributeComposite assigned;
    assigned = original;
    const AttributeComposite& itself = assigned;
    // Self-assignment by way of a reference; the name and the child list must survive it.
    assigned = itself;
    EXPECT_EQ("NODE", assigned.first);
    EXPECT_EQ((std::vector<std::string>{"CHILD"}), childNames(assigned));
}

TEST(AttributeComposite, TravelsInsideOneAttributeValue)
{
    // A node's value can itself be a map of attribute values, here an empty one.
    CompositePtr tree(new AttributeComposite("SECTION", Common::map<std::string, AttributeValue>()));
    OperationReturn result;
    Core::AttributePublisher::Publish(result, Attribute("ATTR_NAME_DIAGNOSTIC_DATA", tree), false);
    ASSERT_TRUE(result.hasAttribute("ATTR_NAME_DIAGNOSTIC_DATA"));
    // The text of a shared tree is its address and count, never empty.
    EXPECT_NE("", result.getValueFor("ATTR_NAME_DIAGNOSTIC_DATA"));
    // The value carries the shared pointer and not a copy of the tree, so the object that comes
    // out is the one that went in.
    CompositePtr back = result.getPublicValueFor("ATTR_NAME_DIAGNOSTIC_DATA").get<CompositePtr>();
    EXPECT_EQ(tree.get(), back.get());

    AttributeComposite parent;
    Core::AttributeCompositePublisher::PublishAttributeComposite(parent, tree);
    // Published into another composite, the tree becomes a child node of it under its own name.
    EXPECT_EQ((std::vector<std::string>{"SECTION"}), childNames(parent));
}

} // namespace
