#include "tests/RaidModel/Interface/TestNodes.h"

#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "RaidModel/Interface/writers/XMLWriter.h"

#include <gtest/gtest.h>

namespace {

// A root that deletes whatever is left below it.
class ObjectTree : public ::testing::Test {
protected:
    void TearDown() override { root.deleteAllChildren(); }

    NamedNode* add(RaidObject& parent, const char* name, std::vector<std::string> also = {})
    {
        auto* node = new NamedNode(name, std::move(also));
        parent.addChild(node);
        return node;
    }

    NamedNode root{"Root"};
};

TEST_F(ObjectTree, ChildrenKeepInsertionOrderAndIndexInsertion)
{
    NamedNode* a = add(root, "A");
    NamedNode* b = add(root, "B");
    auto* last = new NamedNode("Last");
    root.addChild(last, 5);
    auto* first = new NamedNode("First");
    root.addChild(first, 0);
    root.addChild(nullptr);

    EXPECT_EQ(root.getChildren(), (RaidObjectList{first, a, b, last}));
    EXPECT_EQ(root.getChild(-1), nullptr);
    EXPECT_EQ(root.getChild(4), nullptr);
    EXPECT_EQ(first->getParent(), &root);
    EXPECT_EQ(last->getRoot(), &root);
    EXPECT_TRUE(last->hasAncestor(&root));
    EXPECT_FALSE(root.hasAncestor(&root));
    EXPECT_TRUE(root.isAncestorOf(last));
    EXPECT_FALSE(root.isAncestorOf(nullptr));
}

TEST_F(ObjectTree, AddingASubtreeReportsEveryNodeToEveryAncestorInPreOrder)
{
    NamedNode* parent = add(root, "Parent");
    root.added.clear();

    auto* top = new NamedNode("Top");
    NamedNode* left = add(*top, "Left");
    NamedNode* right = add(*top, "Right");
    top->added.clear();
    parent->addChild(top);

    const std::vector<RaidObject*> expected{top, left, right};
    EXPECT_EQ(parent->added, expected);
    EXPECT_EQ(root.added, expected);
    EXPECT_TRUE(top->added.empty()) << "nodes of the added subtree are not told about each other";
}

TEST_F(ObjectTree, LooksUpByAddressLevelByLevelAndInPreOrder)
{
    // root -> c0 (controller 0) -> deep (controller 0, device 1)
    //      -> c1 (controller 1) -> twin (also controller 0, device 1)
    NamedNode* c0 = add(root, "C0");
    c0->at(0);
    NamedNode* deep = add(*c0, "Deep");
    deep->at(0);
    deep->getAddr().setDeviceID(1);
    NamedNode* c1 = add(root, "C1");
    c1->at(1);
    NamedNode* twin = add(*c1, "Twin");
    twin->at(0);
    twin->getAddr().setDeviceID(1);
    NamedNode* sameAsC1 = add(root, "SameAsC1");
    sameAsC1->at(1);

    Addr device(0, Addr::Unset, Addr::Unset, Addr::Unset, 1, Addr::UnsetChunk, Addr::Unset,
                Addr::Unset);
    EXPECT_EQ(root.getChild(device, true), deep) << "first match in child order, depth first";
    EXPECT_EQ(root.getChild(device, false), nullptr);
    EXPECT_EQ(root.getChild(Addr(1), false), c1) << "the one added first wins";
    EXPECT_EQ(c1->getChild(Addr(1), true), nullptr) << "never the node itself";
    EXPECT_EQ(c1->getObject(Addr(1)), c1) << "getObject includes the node itself";
    EXPECT_EQ(root.getObject(device), deep);
    EXPECT_EQ(root.getObject(5, Addr::Unset, Addr::Unset, Addr::Unset, 1), nullptr);

    // The Addr2 forms compare the family too.
    Addr2 typed(static_cast<EnumNexlorType>(9), 1, Addr::Unset, Addr::Unset, Addr::Unset,
                Addr::Unset, Addr::UnsetChunk, Addr::Unset, Addr::Unset);
    EXPECT_EQ(root.getChild(typed, true), nullptr);
    sameAsC1->getAddr().setNexlorType(static_cast<EnumNexlorType>(9));
    EXPECT_EQ(root.getChild(typed, true), sameAsC1);
    EXPECT_EQ(root.getObject(typed), sameAsC1);
}

TEST_F(ObjectTree, LogicalDriveAddressesAreFoundTreeWideByTheirController)
{
    // Two controllers, each with logical drive 0; the second's hangs under
    // an array.
    auto* first = new Adapter();
    first->getAddr().setAdapterID(0);
    root.addChild(first);
    auto* second = new Adapter();
    second->getAddr().setAdapterID(1);
    root.addChild(second);
    auto* ldOfFirst = new LogicalDrive(first, 0);
    first->addChild(ldOfFirst);
    NamedNode* array = add(*second, "Arr");
    auto* ldOfSecond = new LogicalDrive(second, 0);
    array->addChild(ldOfSecond);
    auto* orphan = new LogicalDrive();  // no controller
    orphan->getAddr().setAdapterID(7);
    orphan->getAddr().setLogicalDriveID(0);
    root.addChild(orphan);

    Addr ldAddress(1, Addr::Unset, 0, Addr::Unset, Addr::Unset, Addr::UnsetChunk, Addr::Unset,
                   Addr::Unset);
    EXPECT_EQ(ldAddress.getType(), ADDR_TYPE_LOGICAL_DRIVE);
    EXPECT_EQ(ldOfFirst->getObject(ldAddress), ldOfSecond) << "found from anywhere in the tree";
    ldAddress.setAdapterID(0);
    EXPECT_EQ(root.getObject(ldAddress), ldOfFirst);
    ldAddress.setAdapterID(7);
    EXPECT_EQ(root.getObject(ldAddress), nullptr) << "a drive without a controller never matches";

    // With an array id as well it is no logical-drive address: all eight
    // ids must match.
    Addr withArray(1, 0, 0, Addr::Unset, Addr::Unset, Addr::UnsetChunk, Addr::Unset, Addr::Unset);
    EXPECT_EQ(root.getObject(withArray), nullptr);
    ldOfSecond->getAddr() = withArray;
    EXPECT_EQ(root.getObject(withArray), ldOfSecond);

    // Two drives of one controller with one ID: the first in pre-order
    // wins, even when a later one sits higher up.
    auto* third = new Adapter();
    third->getAddr().setAdapterID(2);
    root.addChild(third);
    NamedNode* deepArray = add(*third, "Arr");
    auto* deep = new LogicalDrive(third, 3);
    deepArray->addChild(deep);
    auto* shallow = new LogicalDrive(third, 3);
    third->addChild(shallow);
    Addr thirdAddress(2, Addr::Unset, 3, Addr::Unset, Addr::Unset, Addr::UnsetChunk, Addr::Unset,
                      Addr::Unset);
    EXPECT_EQ(shallow->getObject(thirdAddress), deep);
}

TEST_F(ObjectTree, CollectsByClassInPreOrderWithoutDuplicatesBelowTheTop)
{
    NamedNode* channel = add(root, "Channel");
    NamedNode* drive = add(*channel, "HardDrive", {"PhysicalDevice"});
    NamedNode* tape = add(*channel, "TapeDrive", {"PhysicalDevice"});
    NamedNode* enclosure = add(root, "Enclosure", {"PhysicalDevice"});
    NamedNode* slot = add(*enclosure, "Slot", {"PhysicalDevice"});

    RaidObjectList out;
    root.getChildren(out, "PhysicalDevice", true, false);
    EXPECT_EQ(out, (RaidObjectList{drive, tape, enclosure, slot}));
    root.getChildren(out, "PhysicalDevice", true, true);
    EXPECT_EQ(out.size(), 4u) << "a second unique call adds nothing";

    RaidObjectList everything;
    root.getChildren(everything, true, false);
    EXPECT_EQ(everything, (RaidObjectList{channel, drive, tape, enclosure, slot}));
    RaidObjectList direct;
    root.getChildren(direct, "RaidObject", false, false);
    EXPECT_EQ(direct, (RaidObjectList{channel, enclosure}));

    // Nodes already in the list: the first level is added again unless
    // `unique`, the levels below never are.
    RaidObjectList listed{channel, drive};
    root.getChildren(listed, nullptr, true, false);
    EXPECT_EQ(listed, (RaidObjectList{channel, drive, channel, tape, enclosure, slot}));
    RaidObjectList listedUnique{slot, channel};
    root.getChildren(listedUnique, nullptr, true, true);
    EXPECT_EQ(listedUnique, (RaidObjectList{slot, channel, drive, tape, enclosure}));
    RaidObjectList many(20, enclosure);
    root.getChildren(many, "PhysicalDevice", false, true);
    EXPECT_EQ(many, RaidObjectList(20, enclosure)) << "a long list is asked as well";
    many.clear();
    root.getChildren(many, "PhysicalDevice", false, false);
    root.getChildren(many, "PhysicalDevice", false, false);
    EXPECT_EQ(many, (RaidObjectList{enclosure, enclosure}));
}

TEST_F(ObjectTree, DeletesSubtreesDepthFirstAndTellsTheAncestors)
{
    std::vector<const RaidObject*> destroyed;
    NamedNode* keep = add(root, "Keep");
    NamedNode* doomed = add(root, "Doomed");
    NamedNode* inner = add(*doomed, "Inner");
    NamedNode* leaf = add(*inner, "Leaf");
    for (NamedNode* node : {keep, doomed, inner, leaf})
        node->destroyed = &destroyed;
    uint64_t before = globalRaidObjectCounter;

    root.deleteChild(leaf);  // not a direct child: nothing happens
    EXPECT_TRUE(destroyed.empty());

    root.deleteChild(doomed);
    EXPECT_EQ(destroyed, (std::vector<const RaidObject*>{leaf, inner, doomed}));
    EXPECT_EQ(root.removed, (std::vector<RaidObject*>{doomed, inner, leaf}));
    EXPECT_EQ(root.getChildren(), (RaidObjectList{keep}));
    EXPECT_EQ(globalRaidObjectCounter, before - 3);

    root.deleteAllChildren();
    EXPECT_EQ(destroyed.back(), keep);
    EXPECT_EQ(root.getChildCount(), 0u);
    EXPECT_EQ(globalRaidObjectCounter, before - 4);
}

TEST_F(ObjectTree, ReadsTheBaseAttributesThatArePresent)
{
    char n[] = "nexlorType", nv[] = "9", c[] = "controllerID", cv[] = "3", k[] = "chunkID",
         kv[] = "9223372036854775806", p[] = "phyID", pv[] = "12";
    NamedNode node("N");
    node.getAddr().setDeviceID(4);
    for (auto pair : {std::make_pair(n, nv), std::make_pair(c, cv), std::make_pair(k, kv),
                      std::make_pair(p, pv)})
        node.getAttributes().Append(pair.first, pair.second);
    node.initBaseAttributes();

    const Addr2& a = node.getAddr();
    EXPECT_EQ(a.getNexlorType(), 9);
    EXPECT_EQ(a.getAdapterID(), 3u);
    EXPECT_EQ(a.getChunkID(), 9223372036854775806u);
    EXPECT_EQ(a.getSASPhyID(), 12u);
    EXPECT_EQ(a.getDeviceID(), 4u) << "absent names leave the field";
    EXPECT_EQ(a.getArrayID(), Addr::Unset);
}

TEST_F(ObjectTree, AttachmentIsOwnedReplacedAndWrittenInTheFullTreeOnly)
{
    NamedNode* node = add(root, "Node");
    auto* record = new NamedNode("Record");
    record->at(5);
    node->attach(new NamedNode("Replaced"));
    node->attach(record);  // the first attachment is deleted here
    EXPECT_EQ(node->getAttachment(), record);

    char* text = nullptr;
    XMLWriter full(&text);
    full.writeObject(node);
    EXPECT_STREQ(text, "<Node typeName=\"Node\" attachmentType=\"Record\" typeName=\"Record\" "
                       "attachmentType=\"none\" controllerID=\"5\"/>");
    char* userText = nullptr;
    XMLWriter user(&userText);
    node->writeToXML(&user);
    EXPECT_STREQ(userText, " typeName=\"Node\"");
}

TEST(RaidObjectCopy, SharesTheChildPointersButNotTheAddress)
{
    NamedNode parent("Parent");
    auto* child = new NamedNode("Child");
    parent.addChild(child);
    parent.at(2);
    RaidObject copy(parent);
    EXPECT_EQ(copy.getChildren(), parent.getChildren());
    EXPECT_EQ(copy.getAddr().getAdapterID(), Addr::Unset);
    RaidObject assigned;
    assigned = parent;
    EXPECT_EQ(assigned.getChild(0), child);
    EXPECT_TRUE(copy == assigned) << "both unset";
    EXPECT_TRUE(copy != parent);
    parent.deleteAllChildren();
}

}  // namespace
