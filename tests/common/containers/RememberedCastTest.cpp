// The remembered cast answers what dynamic_cast answers, for every class
// and every subobject, however many classes pass through it.
#include "common/containers/RememberedCast.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct Transport {
    virtual ~Transport() = default;
    int transportMark = 1;
};
struct Node {
    virtual ~Node() = default;
    int nodeMark = 2;
};
struct Leaf : Node, Transport {};
struct Padded : Node {
    char padding[24] = {};
};
struct Wide : Padded, Transport {};
// Two Node subobjects, each reached through its own path: a cast from
// either lands on the one Transport.
struct Left : Node {};
struct Right : Node {};
struct Twin : Left, Right, Transport {};
struct Lone : Node {};
template <int N>
struct Many : Node, Transport {
    char padding[N] = {};
};

TEST(RememberedCast, AnswersAsDynamicCastForEveryClassAndSubobject)
{
    std::vector<std::unique_ptr<Node>> owned;
    std::vector<Node*> nodes;
    for (int round = 0; round < 3; ++round) {
        owned.emplace_back(new Leaf());
        owned.emplace_back(new Wide());
        owned.emplace_back(new Lone());
        owned.emplace_back(new Many<1>());
        owned.emplace_back(new Many<7>());
        owned.emplace_back(new Many<13>());
        owned.emplace_back(new Many<31>());
        owned.emplace_back(new Many<57>());
        owned.emplace_back(new Many<99>());
        for (const std::unique_ptr<Node>& node : owned)
            nodes.push_back(node.get());
    }
    std::vector<std::unique_ptr<Twin>> twins;
    for (int i = 0; i < 3; ++i) {
        twins.emplace_back(new Twin());
        nodes.push_back(static_cast<Left*>(twins.back().get()));
        nodes.push_back(static_cast<Right*>(twins.back().get()));
    }
    nodes.push_back(nullptr);
    // Twice over: the second pass is answered from what the first kept,
    // where it was kept.
    for (int pass = 0; pass < 2; ++pass) {
        for (Node* node : nodes) {
            Transport* expected = dynamic_cast<Transport*>(node);
            EXPECT_EQ(expected, Common::rememberedCast<Transport>(node));
            const Node* constant = node;
            EXPECT_EQ(expected, Common::rememberedCast<const Transport>(constant));
            if (expected != nullptr) {
                EXPECT_EQ(1, Common::rememberedCast<Transport>(node)->transportMark);
            }
        }
    }
    for (const std::unique_ptr<Twin>& twin : twins) {
        Transport* transport = twin.get();
        EXPECT_EQ(static_cast<Left*>(twin.get()), Common::rememberedCast<Left>(transport));
        EXPECT_EQ(static_cast<Right*>(twin.get()), Common::rememberedCast<Right>(transport));
    }
}

} // namespace
