// Finding nodes of a capability tree by attributes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/capabilities/Capability.h"
#include "core/capabilities/CapabilityFinder.h"
#include "core/module/KAVUModVocabulary.h"

namespace {

namespace Names = Interface::KAVUMod::Capability;
using Core::Attribute;
using Core::Capability;
using Core::CapabilityFinder;
using CapabilityPtr = Common::shared_ptr<Capability>;

// Builds small capability trees and checks which nodes a finder returns for the attributes it was
// given. A finder is rooted at one node, gathers criteria through Add, and then answers with the
// first match, a list of direct children, or a recursive list with a path for each hit. The start
// node is not a candidate itself. Each test makes its own Tree, and because the tree shares its
// nodes with the test, results are compared by address. Paths are joined from the node labels that
// the last test pins down.
CapabilityPtr makeClass(const char* argument)
{
    return CapabilityPtr(new CapabilityClass(argument, Names::ATTR_VALUE_INSTANCE_TYPE_STRING,
                                             Names::ATTR_VALUE_CARDINALITY_SINGLE, Names::ATTR_VALUE_ACTION_ABSOLUTE,
                                             Names::ATTR_VALUE_INSTANCE_RANGE_CLOSED));
}

// Joining a class moves the value under the class's argument name, so the instance "5" under RAID
// is later found by the criterion RAID=5.
CapabilityPtr addInstance(const CapabilityPtr& parent, const char* value, bool isDefault = false)
{
    CapabilityPtr node(new CapabilityInstance(value, isDefault, false));
    parent->Subscribe(node);
    return node;
}

// ROOT
//   RAID: "0" (default), "5"
//     under "5": STRIPE: "64" (default), "128"
//   NAME: "a"
struct Tree {
    CapabilityPtr root{new Capability()};
    CapabilityPtr raid = makeClass("RAID");
    CapabilityPtr name = makeClass("NAME");
    CapabilityPtr stripe = makeClass("STRIPE");
    CapabilityPtr raid0, raid5, stripe64, stripe128, nameA;

    Tree()
    {
        // RAID joins before NAME, and the searches report hits in this order; swapping the two
        // would break the expected path lists.
        root->Subscribe(raid);
        root->Subscribe(name);
        raid0 = addInstance(raid, "0", true);
        raid5 = addInstance(raid, "5");
        // STRIPE hangs under the instance "5", not under the class RAID, which gives the four-step
        // path ROOT|RAID|5|STRIPE below.
        raid5->Subscribe(stripe);
        stripe64 = addInstance(stripe, "64", true);
        stripe128 = addInstance(stripe, "128");
        nameA = addInstance(name, "a");
    }
};

TEST(CapabilityFinder, DirectChildrenOnlyAndEveryCriterionMustHold)
{
    Tree tree;
    CapabilityFinder all(tree.raid);
    CapabilityFinder::CapabilityList found;
    found.push_back(tree.root); // not emptied first
    all.find(found);
    // One node put in beforehand plus the two children of RAID: without criteria each child
    // matches.
    ASSERT_EQ(3u, found.size());
    EXPECT_EQ(tree.raid5.get(), found.back().get());
    EXPECT_EQ(tree.raid0.get(), all.find().get());

    CapabilityFinder defaults(tree.raid);
    defaults.Add(Attribute(Names::ATTR_NAME_DEFAULT_VALUE, Names::ATTR_VALUE_DEFAULT_VALUE_TRUE));
    defaults.Add(Attribute("RAID", "5"));
    // "0" is the default but has the wrong value, and "5" has the right value but no default
    // marker, so no child meets both and the pointer is empty.
    EXPECT_FALSE(defaults.find());
    // A second criterion of one name replaces the first.
    defaults.Add(Attribute("RAID", "0"));
    EXPECT_EQ(tree.raid0.get(), defaults.find().get());

    // Grandchildren are not searched.
    CapabilityFinder below(tree.root);
    below.Add(Attribute("STRIPE", "64"));
    EXPECT_FALSE(below.find());

    // A missing attribute never matches, not even an empty criterion.
    CapabilityFinder missing(tree.raid);
    missing.Add(Attribute("ATTR_NAME_ABSENT", ""));
    EXPECT_FALSE(missing.isMatchFound(tree.raid0));
    // A node without children gives an empty pointer.
    EXPECT_FALSE(CapabilityFinder(tree.stripe64).find());
}

TEST(CapabilityFinder, RecursiveSearchReportsPathsAndStopsAtMatches)
{
    Tree tree;
    CapabilityFinder finder(tree.root);
    finder.Add(Attribute(Names::ATTR_NAME_DEFAULT_VALUE, Names::ATTR_VALUE_DEFAULT_VALUE_TRUE));
    CapabilityFinder::CapabilityList found;
    CapabilityFinder::PathList paths;
    finder.findRecursive(found, paths);
    // "5" is no default, yet the search goes through it and reaches "64" underneath.
    ASSERT_EQ(2u, found.size());
    EXPECT_EQ(tree.raid0.get(), found.front().get());
    EXPECT_EQ(tree.stripe64.get(), found.back().get());
    EXPECT_EQ((std::vector<std::string>{"ROOT|RAID|0", "ROOT|RAID|5|STRIPE|64"}),
              std::vector<std::string>(paths.begin(), paths.end()));

    // A match is not descended into.
    CapabilityFinder classes(tree.root);
    classes.Add(Attribute(Names::ATTR_NAME_INSTANCE_TYPE, Names::ATTR_VALUE_INSTANCE_TYPE_STRING));
    CapabilityFinder::CapabilityList classHits;
    CapabilityFinder::PathList classPaths;
    // The third argument stands in for the start node's own label. STRIPE is a string class too,
    // but it lies below the matched RAID and so is not reported.
    classes.findRecursive(classHits, classPaths, "START");
    EXPECT_EQ((std::vector<std::string>{"START|RAID", "START|NAME"}),
              std::vector<std::string>(classPaths.begin(), classPaths.end()));
}

TEST(CapabilityFinder, Labels)
{
    Tree tree;
    EXPECT_EQ("ROOT", CapabilityFinder::label(*tree.root));
    EXPECT_EQ("STRIPE", CapabilityFinder::label(*tree.stripe));
    // The instance's value, skipping its default and current markers.
    EXPECT_EQ("64", CapabilityFinder::label(*tree.stripe64));
    // This instance never joined a class, so its value still lies under the instance attribute,
    // beside both markers.
    CapabilityInstance loose("zz", true, true);
    EXPECT_EQ("zz", CapabilityFinder::label(loose));
}

} // namespace
