/*
 * Walks the tree level by level from the root, itself included, and lists the nodes of the asked
 * class; the queue puts parents before children and keeps siblings in order.
 */
#include "RaidModel/Interface/NodeLists.h"

#include <deque>

RaidObjectList breadthFirst(const RaidObject* root, const char* typeName)
{
    RaidObjectList found;
    if (root == nullptr)
        return found;
    std::deque<const RaidObject*> pending{root};
    while (!pending.empty()) {
        const RaidObject* node = pending.front();
        pending.pop_front();
        if (node->isInstanceOf(typeName))
            found.push_back(const_cast<RaidObject*>(node));
        for (unsigned long i = 0; i < node->getChildCount(); ++i)
            pending.push_back(node->getChild(static_cast<int>(i)));
    }
    return found;
}
