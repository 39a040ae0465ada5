#include "RaidModel/Interface/tree/NodeLists.h"

#include "RaidLib/library/FilterCollection.h"

RaidObjectList breadthFirst(const RaidObject* root, const char* typeName)
{
    RaidObjectList found;
    if (root == nullptr)
        return found;
    FilterCollection collection(const_cast<RaidObject*>(root));
    collection.apply(typeName, false);
    for (int i = 0; i < collection.size(); ++i)
        if (auto* node = dynamic_cast<RaidObject*>(collection.elementAt(i)))
            found.push_back(node);
    return found;
}
