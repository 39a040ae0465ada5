// A device's kept key text: made once, and made again after every change of
// what it rests on (its own key attribute, the types, marks of deletion,
// parent links and key texts above it), never served stale.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/containers/CloneableInherit.h"
#include "core/devicemodel/DeviceComposite.h"
#include "core/module/KAVUModVocabulary.h"
#include "core/devicemodel/ModRoot.h"
#include "tests/core/TreeStubs.h"

namespace {

using Common::shared_ptr;
using Core::Attribute;
using Core::Device;
using Interface::KAVUMod::Device::ATTR_NAME_TYPE;
using Interface::KAVUMod::Device::ATTR_NAME_UNIQUE_ID;

const char* const NameAttribute = "ATTR_NAME_KEY_NAME";

// The text of a device below `parent`: the parent's key text when the
// parent has a name ("!" when it is marked deleted), the parent's type, then
// the device's own name.
std::string textBelow(const Device& device)
{
    std::string text;
    if (const shared_ptr<Device> parent = device.pParent()) {
        if (parent->hasAttribute(NameAttribute))
            text = parent->isValid() ? parent->toString() : "!";
        text += "(" + parent->getValueFor(ATTR_NAME_TYPE) + ")/";
    }
    return text + device.getValueFor(NameAttribute);
}

// Keeps its key text; counts how often it is made. Devices of one name
// given at construction are equal.
class Keyed : public Common::CloneableInherit<Core::DeviceComposite, shared_ptr<Device>, Keyed> {
public:
    explicit Keyed(const char* name) : m_name(name)
    {
        keepKeyText(true, NameAttribute);
        Receive(Attribute(ATTR_NAME_TYPE, "KEYED"));
        Receive(Attribute(NameAttribute, name));
    }
    std::string toStringImpl() const override
    {
        ++made;
        return textBelow(*this);
    }
    bool operator==(const Device& other) const override
    {
        const Keyed* keyed = dynamic_cast<const Keyed*>(&other);
        return keyed != nullptr && keyed->m_name == m_name;
    }
    Core::OperationReturn performImpl(Core::VisitorDevice&) override { return Core::OperationReturn(); }
    mutable int made = 0;

private:
    std::string m_name;
};

// Keeps none: its text is a field that changes without telling anyone.
class Unkept : public Common::CloneableInherit<Core::DeviceComposite, shared_ptr<Device>, Unkept> {
public:
    Unkept()
    {
        Receive(Attribute(ATTR_NAME_TYPE, "UNKEPT"));
        Receive(Attribute(NameAttribute, "u"));
    }
    std::string toStringImpl() const override { return label; }
    bool operator==(const Device& other) const override { return dynamic_cast<const Unkept*>(&other) != nullptr; }
    Core::OperationReturn performImpl(Core::VisitorDevice&) override { return Core::OperationReturn(); }
    std::string label = "u";
};

template <class T, class... Args>
shared_ptr<T> attach(const shared_ptr<Device>& parent, Args&&... args)
{
    shared_ptr<T> child(new T(std::forward<Args>(args)...));
    parent->receive(shared_ptr<Device>(child));
    return child;
}

// root > a > b > c, and x beside a.
struct KeyedTree {
    shared_ptr<Device> root = (new Schema::ModRoot())->getDevicePtr();
    shared_ptr<Keyed> a = attach<Keyed>(root, "a");
    shared_ptr<Keyed> b = attach<Keyed>(a, "b");
    shared_ptr<Keyed> c = attach<Keyed>(b, "c");
    shared_ptr<Keyed> x = attach<Keyed>(root, "x");
};

TEST(KeptKeyText, FollowsEveryChangeItRestsOn)
{
    struct Case {
        const char* what;
        std::function<void(KeyedTree&)> change;
        const char* expected;
    };
    const Case cases[] = {
        {"an attribute it does not read", [](KeyedTree& t) { t.b->Receive(Attribute("ATTR_NAME_OTHER", "1")); },
         "(ATTR_VALUE_TYPE_MOD_ROOT)/a(KEYED)/b(KEYED)/c"},
        {"the parent's key attribute", [](KeyedTree& t) { t.b->Receive(Attribute(NameAttribute, "b2")); },
         "(ATTR_VALUE_TYPE_MOD_ROOT)/a(KEYED)/b2(KEYED)/c"},
        {"a key attribute two levels up", [](KeyedTree& t) { t.a->Receive(Attribute(NameAttribute, "a2")); },
         "(ATTR_VALUE_TYPE_MOD_ROOT)/a2(KEYED)/b(KEYED)/c"},
        {"a type two levels up", [](KeyedTree& t) { t.a->Receive(Attribute(ATTR_NAME_TYPE, "OTHER")); },
         "(ATTR_VALUE_TYPE_MOD_ROOT)/a(OTHER)/b(KEYED)/c"},
        {"its own key attribute", [](KeyedTree& t) { t.c->Receive(Attribute(NameAttribute, "c2")); },
         "(ATTR_VALUE_TYPE_MOD_ROOT)/a(KEYED)/b(KEYED)/c2"},
        {"a key attribute removed", [](KeyedTree& t) { t.a->Clear(NameAttribute); },
         "(KEYED)/b(KEYED)/c"},
        {"a bag emptied", [](KeyedTree& t) { t.a->Clear(); }, "()/b(KEYED)/c"},
        {"a bag assigned", [](KeyedTree& t) { static_cast<Core::AttributeSource&>(*t.b) = *t.x; },
         "(ATTR_VALUE_TYPE_MOD_ROOT)/a(KEYED)/x(KEYED)/c"},
        {"the parent hung below another device", [](KeyedTree& t) { t.x->receive(t.b); },
         "(ATTR_VALUE_TYPE_MOD_ROOT)/x(KEYED)/b(KEYED)/c"},
    };
    for (const Case& test : cases) {
        KeyedTree tree;
        ASSERT_EQ("(ATTR_VALUE_TYPE_MOD_ROOT)/a(KEYED)/b(KEYED)/c", tree.c->toString()) << test.what;
        test.change(tree);
        EXPECT_EQ(test.expected, tree.c->toString()) << test.what;
        EXPECT_EQ(test.expected, tree.c->keyText().text()) << test.what;
    }
}

TEST(KeptKeyText, IsMadeOnceWhileNothingItRestsOnChanges)
{
    KeyedTree tree;
    tree.c->toString();
    const int made = tree.c->made;
    tree.c->Receive(Attribute("ATTR_NAME_OTHER", "1"));
    tree.b->Receive(Attribute(ATTR_NAME_UNIQUE_ID, "unrelated"));
    tree.root->receive(shared_ptr<Device>(new Keyed("y")));
    // What it reads set again to the values held.
    tree.b->Receive(Attribute(NameAttribute, "b"));
    tree.a->Receive(Attribute(ATTR_NAME_TYPE, "KEYED"));
    EXPECT_TRUE(tree.b->receiveAgain(tree.c));
    EXPECT_EQ("(ATTR_VALUE_TYPE_MOD_ROOT)/a(KEYED)/b(KEYED)/c", tree.c->toString());
    EXPECT_EQ("(ATTR_VALUE_TYPE_MOD_ROOT)/a(KEYED)/b(KEYED)/c", tree.c->keyText().text());
    EXPECT_EQ(made, tree.c->made);
    // A copy keeps the choice and makes its own text.
    const shared_ptr<Device> copy = tree.c->clone();
    EXPECT_EQ("c", copy->toString());
}

// A discovery that finds a device again empties its bag and fills it anew
// before it tells the parent: the texts kept below it hold when the type and
// key attribute end as they were, and follow every other outcome.
TEST(KeptKeyText, FollowsABagEmptiedAndFilledAgain)
{
    enum Found { InPlace, ByAMerge, Never };
    struct Case {
        const char* what;
        const char* type;
        const char* name;
        // Done while the bag is empty.
        std::function<void(KeyedTree&)> meanwhile;
        Found found;
        const char* expected;
        bool madeAgain;
    };
    const auto nothing = [](KeyedTree&) {};
    const Case cases[] = {
        {"as it was, in place", "KEYED", "b", nothing, InPlace, "(ATTR_VALUE_TYPE_MOD_ROOT)/a(KEYED)/b(KEYED)/c", false},
        {"as it was, by a merge", "KEYED", "b", nothing, ByAMerge, "(ATTR_VALUE_TYPE_MOD_ROOT)/a(KEYED)/b(KEYED)/c",
         false},
        {"as it was, a text read while empty", "KEYED", "b", [](KeyedTree& t) { t.c->toString(); }, InPlace,
         "(ATTR_VALUE_TYPE_MOD_ROOT)/a(KEYED)/b(KEYED)/c", true},
        {"as it was, hung below another device", "KEYED", "b", [](KeyedTree& t) { t.x->receive(t.b); }, InPlace,
         "(ATTR_VALUE_TYPE_MOD_ROOT)/x(KEYED)/b(KEYED)/c", true},
        {"as it was, never found again", "KEYED", "b", nothing, Never, "(ATTR_VALUE_TYPE_MOD_ROOT)/a(KEYED)/b(KEYED)/c",
         true},
        {"another key attribute", "KEYED", "b2", nothing, InPlace, "(ATTR_VALUE_TYPE_MOD_ROOT)/a(KEYED)/b2(KEYED)/c",
         true},
        {"another type", "OTHER", "b", nothing, InPlace, "(ATTR_VALUE_TYPE_MOD_ROOT)/a(KEYED)/b(OTHER)/c", true},
    };
    for (const Case& test : cases) {
        KeyedTree tree;
        ASSERT_EQ("(ATTR_VALUE_TYPE_MOD_ROOT)/a(KEYED)/b(KEYED)/c", tree.c->toString()) << test.what;
        const int made = tree.c->made;
        // The newcomer a merge takes is made before the bag is emptied, as
        // a discovery makes it.
        const shared_ptr<Device> newcomer(new Keyed("b"));
        tree.b->Clear();
        test.meanwhile(tree);
        tree.b->Receive(Attribute(ATTR_NAME_TYPE, test.type));
        tree.b->Receive(Attribute(NameAttribute, test.name));
        const shared_ptr<Device> parent = tree.b->pParent();
        if (test.found == InPlace) {
            EXPECT_TRUE(parent->receiveAgain(tree.b)) << test.what;
        } else if (test.found == ByAMerge) {
            EXPECT_FALSE(parent->receive(newcomer)) << test.what;
        }
        EXPECT_EQ(test.expected, tree.c->toString()) << test.what;
        EXPECT_EQ(test.madeAgain, tree.c->made != made) << test.what;
    }
}

TEST(KeptKeyText, ATextMadeFromOneThatIsNotKeptIsNotKept)
{
    const shared_ptr<Device> root = (new Schema::ModRoot())->getDevicePtr();
    const shared_ptr<Unkept> top = attach<Unkept>(root);
    const shared_ptr<Keyed> child = attach<Keyed>(top, "k");
    const shared_ptr<Keyed> grandchild = attach<Keyed>(child, "g");
    EXPECT_EQ("u(UNKEPT)/k(KEYED)/g", grandchild->toString());
    top->label = "v";
    EXPECT_EQ("v(UNKEPT)/k(KEYED)/g", grandchild->toString());
    EXPECT_EQ("v(UNKEPT)/k", child->toString());
}

// The unique id published when a device is attached or found again is its
// key text; finding it again with nothing changed leaves the value held.
TEST(KeptKeyText, IsTheUniqueIdPublishedOnAttachAndRediscovery)
{
    KeyedTree tree;
    EXPECT_EQ("(ATTR_VALUE_TYPE_MOD_ROOT)/a(KEYED)/b(KEYED)/c", tree.c->getValueFor(ATTR_NAME_UNIQUE_ID));
    const Core::AttributeValue* held = tree.c->heldValue(ATTR_NAME_UNIQUE_ID);
    EXPECT_TRUE(tree.b->receiveAgain(tree.c));
    EXPECT_EQ(held, tree.c->heldValue(ATTR_NAME_UNIQUE_ID));
    tree.a->Receive(Attribute(NameAttribute, "a2"));
    EXPECT_TRUE(tree.b->receiveAgain(tree.c));
    EXPECT_EQ("(ATTR_VALUE_TYPE_MOD_ROOT)/a2(KEYED)/b(KEYED)/c", tree.c->getValueFor(ATTR_NAME_UNIQUE_ID));
}

// A re-enumeration marks the children of the device it works on stale
// before discovering them again; a key text read meanwhile shows the mark.
class KeptKeyTextDuringReenumeration : public ::testing::Test {
protected:
    void SetUp() override { Schema::ModRoot::sm_operations.clear(); }
    void TearDown() override
    {
        tree.root->Reset();
        Schema::ModRoot::sm_operations.clear();
    }
    KeyedTree tree;
};

TEST_F(KeptKeyTextDuringReenumeration, FollowsTheMarkOfAStaleParent)
{
    std::vector<std::string> seen;
    Schema::ModRoot::sm_operations.push_back(TreeStubs::makeOperation(
        "OPERATION_DISCOVER_KEYED", Core::DeviceOperation::OPERATION_TYPE_DISCOVER, 7,
        [this, &seen](Device& root, TreeStubs::StubOperation&) {
            seen.push_back(tree.b->toString());
            root.receive(tree.a);
            seen.push_back(tree.b->toString());
            return Core::OperationReturn();
        }));
    EXPECT_EQ("(ATTR_VALUE_TYPE_MOD_ROOT)/a(KEYED)/b", tree.b->toString());
    tree.root->Reenumerate(Device::ReenumeratePredicate());
    EXPECT_EQ(std::vector<std::string>({"!(KEYED)/b", "(ATTR_VALUE_TYPE_MOD_ROOT)/a(KEYED)/b"}), seen);
}

} // namespace
