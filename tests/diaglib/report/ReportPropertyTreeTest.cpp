// The report tree: attribute order and replacement, children kept in the
// order added, shared counts between a node and its parent's list, and the
// process-wide root replaced (and the old tree freed) by a named request.
#include "diaglib/report/Property.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace KVXSDL_PRIVATE;

// Copies the attributes in the node's own iteration order, so a comparison with the result checks
// order as well as content.
std::vector<std::pair<std::string, std::string>> attributesOf(const PropertyPtr& node)
{
    std::vector<std::pair<std::string, std::string>> found;
    for (const auto& entry : node->attributes())
        found.emplace_back(entry.first, entry.second);
    return found;
}

// Reads the direct children only, in list order; a child without an id gives an empty string.
std::vector<std::string> childIds(const PropertyPtr& node)
{
    std::vector<std::string> ids;
    for (auto it = node->beginChild(); it != node->endChild(); ++it)
        ids.push_back((*it)->getAttribute("id"));
    return ids;
}

// A node that tells when it is destroyed.
class CountedNode : public PropertyComposite {
public:
    // The counter belongs to the test and is held by reference, so it must outlive each node that
    // refers to it.
    CountedNode(const std::string& name, int& destroyed) : PropertyComposite(name), m_destroyed(destroyed) {}
    ~CountedNode() override { ++m_destroyed; }

private:
    int& m_destroyed;
};

// A plain node: takes no children.
class LeafNode : public Property {
public:
    // Overrides nothing, so the tests see how Property itself treats children.
    LeafNode() : Property("Leaf") {}
};

// Keys compare by character code: "ID" precedes "id" because upper case letters have lower codes,
// and "id" precedes "idx" as its prefix. Five calls leave four entries, since the second "id"
// overwrites the value of the first.
TEST(ReportPropertyTree, AttributesKeepKeyOrderAndAreReplacedInPlace)
{
    PropertyPtr entry = makeProperty("MetaProperty");
    entry->AddAttribute("value", "8.4.12.5");
    entry->AddAttribute("id", "Diagnostic Module Version");
    entry->AddAttribute("id", "Time Generated");
    entry->AddAttribute("ID", "upper case first");
    entry->AddAttribute("idx", "a prefix comes first");
    EXPECT_EQ((std::vector<std::pair<std::string, std::string>>{{"ID", "upper case first"},
                                                                  {"id", "Time Generated"},
                                                                  {"idx", "a prefix comes first"},
                                                                  {"value", "8.4.12.5"}}),
              attributesOf(entry));
    EXPECT_EQ("", entry->getAttribute("marketingName"));
}

// SortChildren leaves the children as C, A, B even though IDSorter itself does order by id.
// Readers of the tree may therefore rely on the order of the AddChild calls.
TEST(ReportPropertyTree, ChildrenStayInTheOrderAddedAlsoAfterSorting)
{
    PropertyPtr parent = makeProperty("Device");
    for (const char* id : {"C", "A", "B"}) {
        PropertyPtr child = makeProperty("MetaStructure");
        child->AddAttribute("id", id);
        EXPECT_TRUE(parent->AddChild(child));
    }
    parent->SortChildren(&IDSorter);
    EXPECT_EQ((std::vector<std::string>{"C", "A", "B"}), childIds(parent));
    // The second and third children, A and B, as the order is unchanged.
    PropertyPtr a = *(++parent->beginChild());
    PropertyPtr b = *(++(++parent->beginChild()));
    EXPECT_TRUE(IDSorter(a, b));
    // Equal ids answer true, so the sorter means "not after" rather than "before".
    EXPECT_TRUE(IDSorter(a, a));
    EXPECT_FALSE(IDSorter(b, a));
}

// A refused child gets no parent, and a node without children gives equal begin and end, so loops
// over its children simply do not run.
TEST(ReportPropertyTree, APlainNodeRefusesChildrenAndLeavesBothAsTheyWere)
{
    PropertyPtr leaf(new LeafNode());
    PropertyPtr child = makeProperty("Message");
    EXPECT_FALSE(leaf->AddChild(child));
    EXPECT_FALSE(child->hasParent());
    EXPECT_EQ(leaf->beginChild(), leaf->endChild());
}

TEST(ReportPropertyTree, AChildsOwnPointerSharesTheCountOfItsParentsEntry)
{
    PropertyPtr root = PropertyFactory::pRoot("KWTReport");
    PropertyPtr device = makeProperty("Device");
    root->AddChild(device);
    // Taken after AddChild, so the entry in the parent's list is already included. Only the
    // difference to this value matters.
    const long before = device.use_count();
    {
        PropertyPtr own = device->getPropertyPtr();
        EXPECT_EQ(device.get(), own.get());
        // A handle with a count of its own would leave this number unchanged, and the node would
        // later be deleted twice.
        EXPECT_EQ(before + 1, device.use_count());
    }
    EXPECT_TRUE(device->hasParent());
    EXPECT_EQ(root.get(), device->pParent().get());
    EXPECT_EQ(before, device.use_count());
}

TEST(ReportPropertyTree, TheRootIsFetchedByAnEmptyNameAndReplacedByANamedOne)
{
    PropertyPtr first = PropertyFactory::pRoot("KWTReport");
    first->AddChild(makeProperty("MetaProperty"));
    EXPECT_EQ(first.get(), PropertyFactory::pRoot("").get());
    EXPECT_EQ(first.get(), PropertyFactory::pRoot("").get());
    // A node without a parent is taken to be the root.
    EXPECT_EQ(first.get(), makeProperty("Loose")->getPropertyPtr().get());

    PropertyPtr next = PropertyFactory::pRoot("WendleWearGaugeReport");
    // The handle in first keeps the old root alive here, so the new one cannot be given the same
    // address and the comparison is reliable.
    EXPECT_NE(first.get(), next.get());
    EXPECT_EQ("WendleWearGaugeReport", next->name());
    EXPECT_EQ(next->beginChild(), next->endChild());
}

TEST(ReportPropertyTree, ANewReportFreesTheWholeOldTree)
{
    // The inner block drops the local handles, leaving the process-wide root as the only owner of
    // the tree. The next named request releases it, and the count of 2 stands for "Device" and the
    // "Errors" node below it.
    int destroyed = 0;
    {
        PropertyPtr root = PropertyFactory::pRoot("KWTReport");
        PropertyPtr device(new CountedNode("Device", destroyed));
        device->AddChild(PropertyPtr(new CountedNode("Errors", destroyed)));
        root->AddChild(device);
    }
    EXPECT_EQ(0, destroyed);
    PropertyFactory::pRoot("KWTReport");
    EXPECT_EQ(2, destroyed);
}

} // namespace
