// The drive index answers every look-up exactly as the controller's
// recursive child search does, while the tree below the controller changes
// in each of the ways a controller build changes it.
#include "RaidModel/Implementation/Qor/objects/physical/QorDriveIndex.h"

#include "RaidModel/Implementation/Qor/system/QorSystem.h"
#include "RaidModel/Interface/tree/RaidObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A node of the tree with the address it is given.
class Node : public RaidObject {
public:
    explicit Node(const Addr& at) { address = at; }
};

Addr device(uint64_t channel, uint64_t id)
{
    return Addr(3, Addr::Unset, Addr::Unset, channel, id, Addr::UnsetChunk, Addr::Unset, Addr::Unset);
}

Addr chunk(uint64_t channel, uint64_t id, uint64_t start)
{
    return Addr(3, Addr::Unset, Addr::Unset, channel, id, start, Addr::Unset, Addr::Unset);
}

Addr logicalDrive(uint64_t id)
{
    return Addr(3, Addr::Unset, id, Addr::Unset, Addr::Unset, Addr::UnsetChunk, Addr::Unset, Addr::Unset);
}

Node* add(RaidObject* parent, const Addr& at)
{
    Node* node = new Node(at);
    parent->addChild(node);
    return node;
}

// A controller with two channels of drives; each drive has a chunk, and
// the first drive of channel 0 has a node below it at the address of the
// first drive of channel 1 (met before that drive by the search).
struct Tree {
    QorSystem system;
    Node* controller = nullptr;
    std::vector<Node*> channels;
    std::vector<Node*> drives;

    Tree()
    {
        controller = new Node(Addr(3, Addr::Unset, Addr::Unset, Addr::Unset, Addr::Unset, Addr::UnsetChunk,
                                   Addr::Unset, Addr::Unset));
        system.addChild(controller);
        for (uint64_t c = 0; c < 2; ++c) {
            channels.push_back(add(controller, device(c, Addr::Unset)));
            for (uint64_t d = 0; d < 3; ++d) {
                drives.push_back(add(channels.back(), device(c, d)));
                add(drives.back(), chunk(c, d, 0));
            }
        }
        add(drives[0], device(1, 0));
    }
};

// Every address the tree holds and one it does not.
std::vector<Addr> probes(const RaidObject& root)
{
    std::vector<Addr> all{device(9, 9)};
    std::function<void(const RaidObject&)> collect = [&](const RaidObject& node) {
        for (unsigned long i = 0; i < node.getChildCount(); ++i) {
            all.push_back(node.getChild(static_cast<int>(i))->getAddr());
            collect(*node.getChild(static_cast<int>(i)));
        }
    };
    collect(root);
    return all;
}

void expectSameAnswers(Node* root, const std::string& step)
{
    for (const Addr& at : probes(*root))
        EXPECT_EQ(root->getChild(at, true), QorDriveIndex::childAt(root, at))
            << step << ": channel " << at.getChannelID() << " device " << at.getDeviceID() << " logical drive "
            << at.getLogicalDriveID() << " chunk " << at.getChunkID();
}

struct Change {
    const char* name;
    std::function<void(Tree&)> apply;
};

TEST(QorDriveIndex, answersAsTheChildSearchThroughEveryChangeOfTheTree)
{
    const Change changes[] = {
        {"nothing changed", [](Tree&) {}},
        {"a chunk added below a drive", [](Tree& t) { add(t.drives[4], chunk(1, 1, 2048)); }},
        {"a logical drive appended with a chunk below it",
         [](Tree& t) { add(add(t.controller, logicalDrive(0)), chunk(0, 1, 0)); }},
        {"an appended node at the address of a deeper one comes first",
         [](Tree& t) { add(t.controller, device(1, 0)); }},
        {"a drive added to a channel before the last",
         [](Tree& t) { add(t.channels[0], device(0, 7)); }},
        {"an appended channel whose drive repeats a drive of an earlier channel",
         [](Tree& t) {
             Node* channel = new Node(device(5, Addr::Unset));
             add(channel, device(0, 2));
             add(channel, device(5, 0));
             t.controller->addChild(channel);
         }},
        {"below the last child, a node at the address of a deeper one of the same branch",
         [](Tree& t) {
             Node* last = add(t.controller, device(6, Addr::Unset));
             add(add(last, device(6, 0)), device(6, 1));
             add(last, device(6, 1));
         }},
        {"a drive deleted", [](Tree& t) { t.channels[1]->deleteChild(t.drives[3]); }},
        {"a node inserted before the first child", [](Tree& t) { t.controller->addChild(new Node(device(1, 1)), 0); }},
        {"the controller's children deleted", [](Tree& t) { t.controller->deleteAllChildren(); }},
        {"a drive added again", [](Tree& t) { add(add(t.controller, device(0, Addr::Unset)), device(0, 0)); }},
    };
    Tree tree;
    const QorDriveIndex::Scope scope(tree.controller);
    for (const Change& change : changes) {
        change.apply(tree);
        expectSameAnswers(tree.controller, change.name);
    }
}

TEST(QorDriveIndex, aControllerTakenOutOfTheSystemIsSearched)
{
    Tree tree;
    const QorDriveIndex::Scope scope(tree.controller);
    expectSameAnswers(tree.controller, "in the system");
    tree.system.deleteChild(tree.controller);
    Tree other;
    // The index of the deleted controller does not answer for another one.
    expectSameAnswers(other.controller, "another controller");
}

TEST(QorDriveIndex, opensOnlyForAControllerOfASystem)
{
    // Without a system no notices of changes come: the index must not open.
    Node controller(Addr(3, Addr::Unset, Addr::Unset, Addr::Unset, Addr::Unset, Addr::UnsetChunk, Addr::Unset,
                         Addr::Unset));
    Node* drive = add(add(&controller, device(0, Addr::Unset)), device(0, 0));
    const QorDriveIndex::Scope scope(&controller);
    EXPECT_EQ(drive, QorDriveIndex::childAt(&controller, device(0, 0)));
    add(&controller, device(0, 0));
    expectSameAnswers(&controller, "a node added without notice");
    controller.deleteAllChildren();
}

} // namespace
